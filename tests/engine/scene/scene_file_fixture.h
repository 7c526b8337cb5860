/*
 * Gives each test its own folder on disk, a scene, and a loader that is made on first use. A test
 * writes its files, calls Load, and then looks at the returned roots or at ProblemText; Save and
 * Reload take the roots back to text and through a second, separate scene. The component types
 * double as test data: their ranges, enum names and field order show up word for word in the
 * messages the tests expect.
 */
#pragma once
// A content folder in a fresh temporary directory, the engine's scene types plus two small
// components that hold every kind of field, and helpers to load and save through them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_writer.h"

namespace dabble::test {

enum class Mood : uint8_t { Calm, Cheerful, Grumpy };

// Reflected like a component but held by value, so a problem inside it gets a nested path such as
// Gadget.spots[1].at.
struct Spot {
  std::string label;
  Vec2 at{0.0f};
  void Reflect(Reflector& r) {
    r.Field("label", label);
    r.Field("at", at);
  }
};

// Every kind of setting a scene file holds.
class Gadget : public Component {
 public:
  bool flag = false;
  int count = 3;
  // Its Field call gives no range, so the type sets the limit: 300 is reported as outside 0..255.
  uint8_t small = 7;
  uint64_t big = 0;
  float speed = 0.1f;
  double precise = 0.25;
  std::string title = "gadget";
  Mood mood = Mood::Calm;
  Vec3 offset{0.0f};
  Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  RgbaF tint{1, 1, 1, 1};
  Rgba32 paint{0, 0, 0, 255};
  glm::ivec2 cell{0, 0};
  std::vector<float> weights;
  std::vector<Spot> spots;
  Spot home;
  Ref<Gadget> partner;
  Ref<Transform> anchor;
  Ref<SceneObject> spawn;
  std::vector<Ref<Component>> listeners;
  std::shared_ptr<Texture2D> picture;

  // Fields are visited in this order, not in the order of the JSON keys: a test with "picture"
  // written before "mood" expects the mood problem first.
  void Reflect(Reflector& r) override {
    r.Field("flag", flag);
    r.Field("count", count, FieldRange{-10, 1000});
    r.Field("small", small);
    r.Field("big", big);
    r.Field("speed", speed, FieldRange{0, 100});
    r.Field("precise", precise);
    r.Field("title", title);
    r.Field("mood", mood);
    // The range holds for each number of the vector, and a problem names the element, as in
    // Gadget.offset[1].
    r.Field("offset", offset, FieldRange{-1000, 1000});
    r.Field("turn", turn);
    r.Field("tint", tint);
    r.Field("paint", paint);
    r.Field("cell", cell);
    // The flag does not widen the float range: 1e39 is still refused as too large for a float.
    r.Field("weights", weights, FieldFlags::NonFinite);
    r.Field("spots", spots);
    r.Field("home", home);
    r.Field("partner", partner);
    r.Field("anchor", anchor);
    r.Field("spawn", spawn);
    r.Field("listeners", listeners);
    r.Field("picture", picture);
  }
};

class Widget : public Component {
 public:
  int size = 1;
  void Reflect(Reflector& r) override { r.Field("size", size); }
};

inline SceneTypes TestTypes() {
  SceneTypes types = SceneTypes::WithEngineTypes();
  types.components.Register<Gadget>("Gadget");
  types.components.Register<Widget>("Widget");
  // The message for an unknown mood lists these names in this order.
  types.enums.Register<Mood>(
      {{"Calm", Mood::Calm}, {"Cheerful", Mood::Cheerful}, {"Grumpy", Mood::Grumpy}});
  types.assets.AddGenerator<Texture2D>("test.checker", [](AssetParams& p) {
    // Value's second argument is used when the scene gives no such parameter, so a bare generator
    // makes a 4 x 4 texture with red 128.
    const int size = p.Value("size", 4);
    auto texture = std::make_shared<Texture2D>(size, size);
    texture->Fill({p.Value<uint8_t>("shade", 128), 0, 0, 255});
    return texture;
  });
  return types;
}

class SceneFileTest : public ::testing::Test {
 protected:
  SceneFileTest() {
    // The process id keeps parallel test processes apart and the counter keeps tests within one
    // process apart. Ids can come round again, so a leftover folder of the same name is removed
    // first.
    static int counter = 0;
    folder = std::filesystem::temp_directory_path() /
             ("dabble_scene_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    scene.GetLog().ClearSinks();
  }
  ~SceneFileTest() override { std::filesystem::remove_all(folder); }

  void Write(const std::string& name, const std::string& text) {
    // Parents are made from the name, so "scene.json/inside" turns scene.json into a directory;
    // one broken case relies on that.
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  // A loader of the folder; LoadScene on it fills `scene`.
  SceneLoader& Loader() {
    // Made late so that a test can write its files first, then kept, so Assets() and Problems()
    // belong to the same load.
    if (!loader) loader = std::make_unique<SceneLoader>(types, folder);
    return *loader;
  }
  std::vector<SceneObject*> Load(const std::string& file = "scene.json", bool asTemplates = false) {
    // Asset files come first so that the scene can refer to what they define.
    Loader().LoadAssetFiles();
    return Loader().LoadScene(scene, file, asTemplates);
  }
  std::string Save(const std::vector<SceneObject*>& roots, const std::string& file = "scene.json") {
    SceneProblems problems;
    std::string text = WriteScene(roots, Loader(), file, problems);
    EXPECT_TRUE(problems.Empty()) << problems.Format();
    return text;
  }
  // Saved text read back as "saved.json" into a scene of its own, and saved from there again
  // when it read without problems: a round trip gives the text it started from.
  struct Reloaded {
    Reloaded(const SceneTypes& types, const std::filesystem::path& folder)
        : loader(types, folder) {}
    Scene scene;
    SceneLoader loader;
    // Pointers into the scene above, valid only as long as this Reloaded lives.
    std::vector<SceneObject*> roots;
    std::string savedAgain;
  };
  std::unique_ptr<Reloaded> Reload(const std::string& text) {
    Write("saved.json", text);
    auto out = std::make_unique<Reloaded>(types, folder);
    out->roots = out->loader.LoadScene(out->scene, "saved.json", true);
    // With problems, savedAgain stays empty and the caller finds the reasons in loader.Problems().
    if (out->loader.Problems().Empty()) {
      SceneProblems problems;
      out->savedAgain = WriteScene(out->roots, out->loader, "saved.json", problems);
      EXPECT_TRUE(problems.Empty()) << problems.Format();
    }
    return out;
  }
  std::string ProblemText() const { return loader ? loader->Problems().Format() : std::string(); }

  // Members are destroyed from the bottom up, so the loader goes before the scene, folder and
  // types it worked with.
  SceneTypes types = TestTypes();
  std::filesystem::path folder;
  Scene scene;
  std::unique_ptr<SceneLoader> loader;
};

}  // namespace dabble::test
