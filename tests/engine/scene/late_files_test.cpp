// Content files that arrive after start-up: assets made from them stand in (at the listed size)
// until they are here, are then filled in place, hold what is made from them, and a tree is
// ready once every asset its fields hold is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/encoded_image.h"
#include "engine/scene/gltf_model.h"
#include "engine/scene/late_assets.h"
#include "engine/scene/late_files.h"
#include "tests/engine/scene/gltf_fixture.h"
#include "tests/engine/scene/scene_file_fixture.h"

namespace dabble::test {
namespace {

// Loads a folder whose late_files.txt names files that are not there yet, then writes those files
// and checks what changed. A test that uses a list writes it before the load, since a missing file
// that is not listed is a load problem. The arrival tests load once and then only ask for
// readiness, so the assets made at load time are the ones checked afterwards. The last two tests
// cover a list or image entry that cannot be used and a folder with no list.
class LateFilesTest : public SceneFileTest {
 protected:
  void WriteLate(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The load does not need late/ to exist, so the first file to arrive there has to make the
    // folder.
    std::filesystem::create_directories((folder / name).parent_path());
    WriteBytes(folder / name, bytes);
  }
  static std::vector<uint8_t> Model() {
    GltfBuilder gltf;
    gltf.Scene({gltf.Node({{"name", "Root"}, {"mesh", gltf.Triangle()}})});
    return gltf.Glb();
  }
};

TEST_F(LateFilesTest, StandInsFillInPlaceWhenTheirFilesArrive) {
  Write("late_files.txt", "late/pic.png 4 2\nlate/model.glb\nlate/img.png 2 2\n");
  // The Gadget holds only "tex". The model and the image belong to no object, so Level must not
  // wait for them.
  Write("scene.json", R"({"assets": {
      "tex": {"type": "Texture2D", "file": "late/pic.png"},
      "card": {"type": "Sprite", "texture": "tex"},
      "model": {"type": "Model", "file": "late/model.glb"},
      "img": {"type": "Image", "file": "late/img.png"}},
    "objects": [{"name": "Level", "components": [{"component": "Gadget", "picture": "tex"}]}]})");
  const auto roots = Load();
  ASSERT_EQ(ProblemText(), "");
  ASSERT_EQ(roots.size(), 1u);
  const AssetRegistry& assets = Loader().Assets();
  const auto tex = assets.Get<Texture2D>("tex");
  const auto card = assets.Get<Sprite>("card");
  const auto model = assets.Get<GltfModel>("model");
  const auto img = assets.Get<EncodedImage>("img");
  ASSERT_TRUE(tex && card && model && img);
  // Stand-ins at the listed sizes, nothing ready.
  EXPECT_EQ(tex->Width(), 4);
  EXPECT_EQ(tex->Height(), 2);
  EXPECT_EQ(card->rect.width, 4);
  EXPECT_TRUE(model->nodes.empty());
  EXPECT_EQ(img->width, 2);
  // Readiness is asked by the asset's address, whatever its type, hence the casts to one pointer
  // type.
  for (const void* asset :
       {static_cast<const void*>(tex.get()), static_cast<const void*>(card.get()),
        static_cast<const void*>(model.get()), static_cast<const void*>(img.get())})
    EXPECT_FALSE(LateAssets::Ready(scene, asset));
  EXPECT_FALSE(LateAssets::TreeReady(scene, *roots[0]));

  // The texture arrives: it and the sprite made from it are ready, with the file's pixels.
  WriteLate("late/pic.png", TestPng(4, 2));
  // True while the model and the image are still missing, since no field under Level holds them.
  EXPECT_TRUE(LateAssets::TreeReady(scene, *roots[0]));
  EXPECT_TRUE(LateAssets::Ready(scene, card.get()));
  EXPECT_EQ(tex->Pixels()[0], (Rgba32{0, 40, 200, 255}));  // row 0 is the file's bottom row
  EXPECT_FALSE(LateAssets::Ready(scene, model.get()));

  WriteLate("late/model.glb", Model());
  WriteLate("late/img.png", TestPng(2, 2));
  EXPECT_TRUE(LateAssets::Ready(scene, model.get()));
  EXPECT_TRUE(LateAssets::Ready(scene, img.get()));
  ASSERT_EQ(model->nodes.size(), 1u);
  EXPECT_EQ(model->nodes[0].name, "Root");
  std::string error;
  EXPECT_TRUE(img->Decode(error)) << error;
}

// Each file fails in its own way: one cannot be parsed, the other is a good PNG of 2 x 2 where the
// list says 8 x 8.
TEST_F(LateFilesTest, AFileThatArrivesBrokenIsReportedAndLeavesTheStandIn) {
  Write("late_files.txt", "model.glb\npic.png 8 8\n");
  Write("scene.json", R"({"assets": {
      "model": {"type": "Model", "file": "model.glb"},
      "tex": {"type": "Texture2D", "file": "pic.png"}}, "objects": []})");
  Load();
  ASSERT_EQ(ProblemText(), "");
  std::vector<std::string> reported;
  Loader().Late().SetReporter(this,
                              [&](const std::string& problem) { reported.push_back(problem); });
  Write("model.glb", "not a model");
  WriteLate("pic.png", TestPng(2, 2));  // not the listed size
  const auto model = Loader().Assets().Get<GltfModel>("model");
  // Ready although the file is bad: the arrival is settled, so whatever waits for this asset is
  // not held up for good.
  EXPECT_TRUE(LateAssets::Ready(scene, model.get()));
  EXPECT_TRUE(model->nodes.empty());
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_NE(reported[0].find("model.glb: "), std::string::npos) << reported[0];
  EXPECT_NE(reported[1].find("not the size the list gives"), std::string::npos) << reported[1];
}

TEST_F(LateFilesTest, ABadListOrALateImageWithoutItsSizeIsAProblem) {
  struct Case {
    const char* list;
    const char* problem;
  };
  for (const Case& c : {Case{"a.png 3\n", "line 1: expected \"path width height\""},
                        Case{"ok.glb\na.png 0 4\n", "line 2: expected \"path width height\""},
                        Case{"../outside.png 2 2\n", "line 1: the path leaves the content folder"},
                        Case{"pic.png\n", "has no size in the list of late files"}}) {
    SCOPED_TRACE(c.list);
    Write("late_files.txt", c.list);
    Write("scene.json",
          R"({"assets": {"tex": {"type": "Texture2D", "file": "pic.png"}}, "objects": []})");
    // The fixture keeps the loader it makes first, so each list gets a new one, with its own
    // problems and scene.
    SceneLoader fresh(types, folder);
    Scene into;
    fresh.LoadScene(into, "scene.json");
    EXPECT_NE(fresh.Problems().Format().find(c.problem), std::string::npos)
        << fresh.Problems().Format();
  }
}

TEST_F(LateFilesTest, AFolderWithoutAListHasEverythingHere) {
  Write("scene.json", R"({"objects": [{"name": "Level"}]})");
  Load();
  EXPECT_EQ(scene.FindService<LateAssets>(), nullptr);
  EXPECT_TRUE(Loader().Late().Empty());
}

}  // namespace
}  // namespace dabble::test
