// The gallery's folder: pictures numbered newest last, listed newest first, at most the latest
// 200, other files left alone; the scaling of a canvas into a picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/frame/gallery.h"

namespace dabble {
namespace {

class GalleryFolderTest : public ::testing::Test {
 protected:
  GalleryFolderTest() {
    folder = std::filesystem::temp_directory_path() /
             ("dabble_gallery_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
             "gallery";
    std::filesystem::remove_all(folder.parent_path());
  }
  ~GalleryFolderTest() override { std::filesystem::remove_all(folder.parent_path()); }

  static std::vector<Rgba32> Picture(uint8_t shade) {
    std::vector<Rgba32> p(static_cast<size_t>(Gallery::kPictureSize) * Gallery::kPictureSize,
                          Rgba32{shade, 0, 0, 255});
    p[0] = {0, shade, 0, 255};  // the bottom-left pixel: rows keep their order
    return p;
  }
  static std::vector<std::string> Names(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.filename().string());
    return out;
  }

  std::filesystem::path folder;
};

TEST_F(GalleryFolderTest, PicturesAreWrittenWholeAndListedNewestFirst) {
  Gallery gallery(folder);
  EXPECT_TRUE(gallery.Pictures().empty());  // no folder yet
  std::string error;
  ASSERT_TRUE(gallery.Add(Picture(10), error)) << error;
  ASSERT_TRUE(gallery.Add(Picture(20), error)) << error;
  std::ofstream(folder / "notes.txt") << "kept";
  std::ofstream(folder / "painting-x.png") << "not ours";
  EXPECT_EQ(Names(gallery.Pictures()),
            (std::vector<std::string>{"painting-2.png", "painting-1.png"}));

  std::vector<Rgba32> pixels;
  ASSERT_TRUE(Gallery::Read(folder / "painting-2.png", pixels, error)) << error;
  EXPECT_EQ(pixels, Picture(20));
  EXPECT_FALSE(Gallery::Read(folder / "painting-x.png", pixels, error));
  EXPECT_FALSE(Gallery::Read(folder / "painting-9.png", pixels, error));
  // Nothing but the pictures and the files already there: no temporaries left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 4);

  EXPECT_FALSE(gallery.Add(std::vector<Rgba32>(16), error));
  EXPECT_EQ(gallery.Pictures().size(), 2u);
}

TEST_F(GalleryFolderTest, OnlyTheLatestTwoHundredAreKept) {
  std::filesystem::create_directories(folder);
  // Stand-ins for 200 earlier pictures, numbered from 5 on (numbers need not start at 1).
  for (int n = 5; n < 205; ++n) {
    std::ofstream(folder / ("painting-" + std::to_string(n) + ".png")) << "old";
  }
  Gallery gallery(folder);
  std::string error;
  ASSERT_TRUE(gallery.Add(Picture(1), error)) << error;
  const auto pictures = gallery.Pictures();
  ASSERT_EQ(pictures.size(), Gallery::kMaxPictures);
  EXPECT_EQ(pictures.front().filename(), "painting-205.png");
  EXPECT_EQ(pictures.back().filename(), "painting-6.png");
  EXPECT_FALSE(std::filesystem::exists(folder / "painting-5.png"));
}

TEST(GalleryScaleTest, AveragesWhenShrinkingAndRepeatsWhenGrowing) {
  // 4 x 4 in four 2 x 2 blocks, one of them mixed.
  std::vector<Rgba32> in(16, Rgba32{0, 0, 0, 255});
  for (int y = 0; y < 2; ++y) {
    for (int x = 2; x < 4; ++x) in[static_cast<size_t>(y) * 4 + x] = {200, 100, 0, 255};
  }
  in[2 * 4 + 0] = {255, 255, 255, 255};
  const auto half = Gallery::Scale(in, 4, 2);
  EXPECT_EQ(half, (std::vector<Rgba32>{
                      {0, 0, 0, 255}, {200, 100, 0, 255}, {64, 64, 64, 255}, {0, 0, 0, 255}}));
  const auto twice = Gallery::Scale(half, 2, 4);
  EXPECT_EQ(twice[0], half[0]);
  EXPECT_EQ(twice[3], half[1]);
  EXPECT_EQ(twice[15], half[3]);
  EXPECT_EQ(Gallery::Scale(in, 3, 2), std::vector<Rgba32>(4, Rgba32{0, 0, 0, 0}));  // wrong size
}

}  // namespace
}  // namespace dabble
