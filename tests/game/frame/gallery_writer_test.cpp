// Pictures kept off the frame: written as Gallery::Add writes them once anything reads the
// gallery, refused at once where the folder cannot take them, and said to have failed when the
// write fails after the file was opened.
#include "game/frame/gallery_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/store.h"

namespace dabble {
namespace {

// Checks the path of a picture from canvas to PNG through the scene's GalleryWriter: Add settles
// the file name at once, the write may come later, and Finish or a read through the scene's
// gallery waits for it. Tests that need a certain moment for the write put their own inline writer
// in the scene first; the others use the scene's default one. Each test works in its own folder,
// which is also the store's folder, so the gallery found through the scene is the "gallery" folder
// the tests name directly.
class GalleryWriterTest : public ::testing::Test {
 protected:
  static constexpr int kCanvas = 1024;

  GalleryWriterTest() {
    root = std::filesystem::temp_directory_path() /
           ("dabble_gallery_writer_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    scene.GetLog().ClearSinks();
    scene.Service<Store>().SetFolder(root);
  }
  ~GalleryWriterTest() override { std::filesystem::remove_all(root); }

  static std::vector<Rgba32> Canvas() {
    std::vector<Rgba32> canvas(static_cast<size_t>(kCanvas) * kCanvas);
    // Red repeats every 251 pixels, which does not divide the row of 1024, so each row starts 20
    // further on and swapped or shifted rows would show. Green reaches 1048575 / 4099 = 255 at the
    // last pixel, so it never wraps.
    for (size_t i = 0; i < canvas.size(); ++i) {
      canvas[i] = {static_cast<uint8_t>(i % 251), static_cast<uint8_t>(i / 4099), 40, 255};
    }
    return canvas;
  }
  static std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path root;
  Scene scene;
};

TEST_F(GalleryWriterTest, APictureIsWrittenAsAddWritesItBeforeTheGalleryIsRead) {
  // The inline worker writes only when waited for: reading the gallery must wait.
  scene.SetService(std::make_unique<GalleryWriter>(scene, Worker::Mode::kInline));
  const Gallery gallery(root / "gallery");
  std::filesystem::path file;
  std::string error;
  int failures = 0;
  ASSERT_TRUE(scene.Service<GalleryWriter>().Add(
      gallery, Canvas(), kCanvas, file, error,
      [&failures](const std::filesystem::path&, const std::string&) { ++failures; }))
      << error;
  EXPECT_EQ(file.filename(), "painting-1.png");
  // Reading the scene's gallery finds the picture whole, the bytes Add writes for it.
  const auto pictures = Gallery::Of(scene).Pictures();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0], file);
  // A second folder numbers from 1 as well, so both files are painting-1.png and can be compared
  // byte for byte.
  Gallery plain(root / "plain");
  ASSERT_TRUE(plain.Add(Gallery::Scale(Canvas(), kCanvas, Gallery::kPictureSize), error)) << error;
  EXPECT_EQ(Bytes(file), Bytes(root / "plain" / "painting-1.png"));
  EXPECT_EQ(failures, 0);
}

TEST_F(GalleryWriterTest, TheLatestPicturesWrittenStayInMemoryAsTheirFilesRead) {
  GalleryWriter& writer = scene.Service<GalleryWriter>();
  const Gallery gallery(root / "gallery");
  std::vector<std::filesystem::path> files;
  // Runs kKept + 1 times: nine pictures with room for eight, so just painting-1.png is pushed out.
  // Red holds i, which tells the pictures apart.
  for (size_t i = 0; i <= GalleryWriter::kKept; ++i) {
    std::vector<Rgba32> canvas(static_cast<size_t>(Gallery::kPictureSize) * Gallery::kPictureSize,
                               Rgba32{static_cast<uint8_t>(i), 7, 9, 255});
    canvas[5] = {1, 2, 3, 4};  // rows keep their order
    std::filesystem::path file;
    std::string error;
    ASSERT_TRUE(writer.Add(gallery, canvas, Gallery::kPictureSize, file, error, nullptr)) << error;
    files.push_back(file);
  }
  // Gallery::Read takes only a path and has no scene through which to wait, so the writes must be
  // finished before the files are read below.
  writer.Finish();
  EXPECT_EQ(files.back().filename(), "painting-9.png");
  EXPECT_EQ(writer.Picture(files.front()), nullptr) << "the oldest is let go";
  for (size_t i = 1; i < files.size(); ++i) {
    const std::vector<Rgba32>* kept = writer.Picture(files[i]);
    ASSERT_NE(kept, nullptr) << files[i];
    std::vector<Rgba32> read;
    std::string error;
    ASSERT_TRUE(Gallery::Read(files[i], read, error)) << error;
    EXPECT_TRUE(*kept == read) << files[i];
  }
  EXPECT_EQ(writer.Picture(root / "gallery" / "painting-99.png"), nullptr);
}

TEST_F(GalleryWriterTest, WithoutThreadsThePictureIsWrittenAsItIsHandedOver) {
  scene.SetService(std::make_unique<GalleryWriter>(scene, Worker::Mode::kInline, true));
  GalleryWriter& writer = scene.Service<GalleryWriter>();
  std::filesystem::path file;
  std::string error;
  ASSERT_TRUE(writer.Add(Gallery(root / "gallery"), Canvas(), kCanvas, file, error, nullptr))
      << error;
  // This gallery is built from the path alone, so finding the file shows that Add itself wrote it,
  // with no Finish in between.
  EXPECT_EQ(Gallery(root / "gallery").Pictures(), std::vector<std::filesystem::path>{file});
  EXPECT_NE(writer.Picture(file), nullptr);
}

TEST_F(GalleryWriterTest, AFolderThatCannotTakeThePictureRefusesItAtOnce) {
  std::filesystem::create_directories(root);
  // A plain file holds the folder's name, so the folder cannot be made and Add fails itself,
  // without leaving it to the callback.
  std::ofstream(root / "gallery") << "a file where the folder would be";
  std::filesystem::path file;
  std::string error;
  EXPECT_FALSE(scene.Service<GalleryWriter>().Add(Gallery(root / "gallery"), Canvas(), kCanvas,
                                                  file, error, nullptr));
  EXPECT_FALSE(error.empty());
}

TEST_F(GalleryWriterTest, AWriteThatFailsAfterTheFileWasOpenedSaysSoFromFinish) {
  scene.SetService(std::make_unique<GalleryWriter>(scene, Worker::Mode::kInline));
  GalleryWriter& writer = scene.Service<GalleryWriter>();
  std::filesystem::path file, lost;
  std::string error, why;
  ASSERT_TRUE(writer.Add(Gallery(root / "gallery"), Canvas(), kCanvas, file, error,
                         [&](const std::filesystem::path& f, const std::string& reason) {
                           lost = f;
                           why = reason;
                         }))
      << error;
  // Something takes the picture's place before the inline worker writes it.
  std::filesystem::create_directories(file / "in the way");
  writer.Finish();
  EXPECT_EQ(lost, file);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(writer.Picture(file), nullptr);
  // The directory still has the picture's name, yet it is not listed as a picture.
  EXPECT_TRUE(Gallery(root / "gallery").Pictures().empty());
}

}  // namespace
}  // namespace dabble
