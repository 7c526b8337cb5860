// The shipped level templates: each loads and validates without a problem, builds its character
// only when a copy of it runs, and together they use every kind and mode of step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/registry/component_types.h"
#include "game/characters/level_character_cache.h"
#include "game/characters/level_character_spawner.h"
#include "game/characters/level_types.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/scene/encoded_image.h"
#include "engine/scene/gltf_model.h"
#include "engine/scene/scene_loader.h"
#include "engine/core/transform.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/audio/sound_holder.h"
#include "game/casting/path_follower.h"
#include "game/casting/point_path.h"
#include "game/casting/tool_hit.h"
#include "game/casting/tool_ray.h"
#include "game/decor/controller_decor_placer.h"
#include "game/decor/holder_decor.h"
#include "game/frame/character.h"
#include "game/frame/level_master.h"
#include "game/painting/controller_paint.h"
#include "game/painting/controller_selector.h"
#include "game/painting/paint_action_circle_spilling.h"
#include "game/painting/paint_canvas.h"
#include "game/steps/controller_on_action_sound.h"
#include "game/steps/controller_on_action_ui_change.h"
#include "game/steps/controller_state_machine.h"

namespace dabble {
namespace {

// Runs the level JSON files through the scene loader, registered with the game's component types.
// Each file is loaded as a template and then copied, and the checks on characters and steps read
// the copy, because the character is spawned only there. One parameterised suite takes the files
// one at a time in a fresh scene, while a second fixture walks the whole list inside a single test
// to judge the set together. The spawner's error messages are checked apart from the files, on
// small templates built in code and passed through scene validation.
const std::filesystem::path kContentFolder =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "game";

// Returns paths relative to the content folder, the form the loader is given. Directory iteration
// has no defined order, so the sort keeps test order and listings the same from one machine to the
// next. GoogleTest also calls this while registering the parameterised tests, before a test body
// runs.
std::vector<std::string> LevelFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kContentFolder / "levels")) {
    if (entry.path().extension() == ".json")
      files.push_back("levels/" + entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

SceneTypes LevelTypes() {
  SceneTypes types = ContentSceneTypes();
  RegisterGameLevelTypes(types);
  return types;
}

class LevelTemplateTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The loader is built from `types`, so `types` has to be declared before it: members are
  // initialised in declaration order, whatever the order of the initialiser list.
  LevelTemplateTest() : loader(types, kContentFolder) {
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {540, 960};
    // Each tick advances by the same 1/60 s, so results don't depend on how fast the machine runs.
    scene.SetClock(std::make_unique<FixedClock>(1.0 / 60.0));
  }

  SceneTypes types = LevelTypes();
  Scene scene;
  SceneLoader loader;
};

TEST_P(LevelTemplateTest, LoadsAndValidatesWithoutProblems) {
  SceneObject* level = loader.LoadTemplate(scene, GetParam());
  ASSERT_NE(level, nullptr) << loader.Problems().Format();
  // A non-null template isn't enough: the loader can hand back an object and still have recorded
  // problems, so the count is checked as well.
  EXPECT_EQ(loader.Problems().Count(), 0u) << loader.Problems().Format();
  const ValidationReport report = ValidateScene(scene);
  EXPECT_TRUE(report.Issues().empty()) << report.Text();
}

// The character exists only in a running copy: the template names the stand-in, the copy's
// spawner builds the real one under itself once, and a second copy reuses the cached tree.
TEST_P(LevelTemplateTest, BuildsItsCharacterOnlyInTheRunningCopy) {
  SceneObject* level = loader.LoadTemplate(scene, GetParam());
  ASSERT_NE(level, nullptr) << loader.Problems().Format();
  const LevelMaster* authored = level->GetComponent<LevelMaster>();
  ASSERT_NE(authored, nullptr);
  ASSERT_NE(authored->Character(), nullptr);
  EXPECT_EQ(authored->Character()->Owner().Name(), "Stand-in Character");
  EXPECT_EQ(level->GetComponentInChildren<Character>(true), nullptr);

  // The reference is taken before the first copy and read after each pass. The count must be 1
  // both times: the first pass builds, the second adds nothing.
  const auto& cache = scene.Service<LevelCharacterCache>();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    SceneObject* copy = scene.Copy(level);
    ASSERT_NE(copy, nullptr);
    const LevelMaster* master = copy->GetComponent<LevelMaster>();
    const auto* spawner = copy->GetComponent<LevelCharacterSpawner>();
    ASSERT_NE(spawner, nullptr);
    const Character* character = master->Character();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character, spawner->Spawned());
    EXPECT_EQ(character->Owner().Parent(), &spawner->Owner());
    ASSERT_NE(character->PaintCanvas(), nullptr);
    EXPECT_NE(character->Collider(), nullptr);
    EXPECT_NE(character->HeadBone(), nullptr);
    EXPECT_NE(character->Animation(), nullptr);
    // The canvas has no texture until its first frame, so the check below needs this tick.
    scene.TickWith(1.0 / 60.0);
    EXPECT_TRUE(character->PaintCanvas()->Canvas()) << "the canvas makes its texture";
    EXPECT_EQ(cache.Builds(), 1) << "a replay copies the cached character";
    // Destroying the copy before the next pass also proves that the cached character doesn't
    // depend on the copy it was first built for.
    scene.DestroyNow(copy);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTemplateTest, ::testing::ValuesIn(LevelFiles()),
                         [](const auto& info) {
                           // The stem becomes the test's name: "levels/abc.json" gives "abc".
                           // GoogleTest accepts only letters, digits and underscores here and
                           // requires unique names, so a level file with a hyphen or a space in
                           // its name stops the test program.
                           std::string name = std::filesystem::path(info.param).stem().string();
                           return name;
                         });

// The spawner's own content errors: a model that makes no character with the settings, a size
// or layer out of range, and more patterns than the selector has brushes.
TEST(LevelCharacterSpawnerTest, ReportsItsContentErrors) {
  std::vector<std::string> problems;
  const std::shared_ptr<GltfModel> cat =
      GltfModel::Load(kContentFolder / "characters/cat.glb", problems);
  ASSERT_TRUE(cat) << problems[0];
  std::string error;
  const auto stripes = EncodedImage::FromFile(kContentFolder / "characters/cat_pattern.png", error);
  ASSERT_TRUE(stripes) << error;
  // One row of the table: the spawner's settings, then the field and the message text expected in
  // the report. A null `field` marks a row that must give no spawner issue.
  struct Case {
    const char* what;
    std::shared_ptr<GltfModel> model;
    std::string body;
    std::shared_ptr<EncodedImage> pattern;
    int canvasSize;
    int layer;
    size_t patterns;
    const char* field;
    const char* message;
  };
  // The first row is valid, and each later row changes one setting from it, so the reported issue
  // can be traced to that setting.
  const Case cases[] = {
      {"a model with its textures", cat, "Body", stripes, 1024, 8, 1, nullptr, nullptr},
      {"no model", nullptr, "Body", stripes, 1024, 8, 1, "model", "names no model"},
      {"no such body", cat, "Belly", stripes, 1024, 8, 1, "model", "no node \"Belly\""},
      {"a texture the selectors use is not named", cat, "Body", nullptr, 1024, 8, 1, "model",
       "is not named"},
      {"a skin of another size", cat, "Body", stripes, 512, 8, 1, "model", "512 x 512"},
      {"no canvas", cat, "Body", stripes, 0, 8, 1, "canvasSize", "positive"},
      {"a layer past 31", cat, "Body", stripes, 1024, 32, 1, "layer", "0..31"},
      {"more patterns than brushes", cat, "Body", stripes, 1024, 8, 2, "selectors[0].patterns",
       "more entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each row keeps one row's issues out of the next row's report.
    Scene scene;
    SceneObject& root = scene.CreateTemplate("Level");
    auto& selector = root.AddComponent<ControllerSelector>();
    // The selector gets a single brush. One pattern entry therefore fits, and the last row's two
    // entries are one too many.
    selector.paints.push_back(std::make_shared<PaintTool>());
    auto& spawner = root.AddComponent<LevelCharacterSpawner>();
    spawner.model = c.model;
    spawner.body = c.body;
    spawner.pattern = c.pattern;
    spawner.level = root.AddComponent<LevelMaster>();
    spawner.canvasSize = c.canvasSize;
    spawner.layer = c.layer;
    spawner.selectors.push_back(
        {&selector, LevelPaintLayer::none, LevelPaintLayer::none,
         std::vector<LevelPaintLayer>(c.patterns, LevelPaintLayer::pattern)});
    ValidationReport report = ValidateScene(scene);
    std::string mine;
    // The bare selector and level master may raise issues of their own, so only those located at
    // the spawner are collected.
    for (const ValidationIssue& issue : report.Issues())
      if (issue.where.find("LevelCharacterSpawner") != std::string::npos)
        mine += issue.where + ": " + issue.message + "\n";
    if (!c.field) {
      EXPECT_EQ(mine, "");
    } else {
      // Field and message are searched for separately in the joined text, so further spawner
      // issues in the same row don't fail it.
      EXPECT_NE(mine.find(std::string("LevelCharacterSpawner.") + c.field), std::string::npos)
          << mine;
      EXPECT_NE(mine.find(c.message), std::string::npos) << mine;
    }
  }
}

// What one running level uses, by kind and mode of step.
std::set<std::string> Uses(const LevelMaster& level) {
  // The labels are matched by exact text against the `wanted` list in the test below, so a label
  // changed here must be changed there too. Being a set, it records a use once, however many steps
  // share it.
  std::set<std::string> uses;
  if (!level.IsWin()) uses.insert("fail stamp");
  // 0.75 is exact in binary floating point, so the comparison needs no tolerance.
  if (level.TargetPercent() != 0.75f) uses.insert("target percent other than 0.75");
  const auto tool = [&](const ControllerToolMover& step) {
    if (dynamic_cast<const ToolHit*>(step.Tool())) uses.insert("tool hit");
    if (dynamic_cast<const ToolRay*>(step.Tool())) uses.insert("tool ray");
  };
  // Path mode is tested first, because the follower and its path are read only then. Up to three
  // points count as one segment and four or more as several. Without a path, the step is either
  // touch or drag.
  const auto mode = [](const ControllerCast& step) -> std::string {
    if (step.PathMode()) {
      const size_t points = step.follower->Path()->points.size();
      return points > 3 ? "path, several segments" : "path, one segment";
    }
    return step.TouchMove() ? "touch" : "drag";
  };
  for (const auto& ref : level.Controllers()->controllers) {
    const ControllerBase* step = ref.Get();
    // `typeid` matches the exact type only, so a step type derived from `ControllerCamera` goes on
    // to the tests below instead of being counted as a camera step.
    if (typeid(*step) == typeid(ControllerCamera)) {
      const auto& camera = static_cast<const ControllerCamera&>(*step);
      uses.insert(camera.teleport ? "camera step, teleport" : "camera step, blend");
    } else if (const auto* selector = dynamic_cast<const ControllerSelector*>(step)) {
      uses.insert(selector->teleport ? "selector, teleport" : "selector, blend");
      // Alpha is left out of the key: {230, 57, 70, 255} and {230, 57, 70, 160} count as one
      // colour, though the second also counts as a glass brush. The set is made anew for each
      // selector, so two different colours must be offered by the same one.
      std::set<std::vector<uint8_t>> colours;
      for (const auto& brush : selector->Paints()) {
        const Rgba32 c = brush->Color();
        colours.insert({c.r, c.g, c.b});
        if (c.a < 255) uses.insert("glass brush");
        if (brush->Pattern()) uses.insert("brush with a pattern");
      }
      if (colours.size() >= 2) uses.insert("brushes of different colours");
      if (selector->stencil) uses.insert("selector with a stencil");
      if (selector->over) uses.insert("selector with an overlay");
    } else if (const auto* paint = dynamic_cast<const ControllerPaint*>(step)) {
      uses.insert("paint, " + mode(*paint));
      const PaintAction* action = paint->Action();
      // Any action that isn't exactly the spilling one is counted as a soft brush, so a new kind
      // of paint action needs its own label here.
      uses.insert(typeid(*action) == typeid(PaintActionCircleSpilling) ? "spilling brush"
                                                                       : "soft brush");
      tool(*paint);
    } else if (const auto* decor = dynamic_cast<const ControllerDecorPlacer*>(step)) {
      uses.insert(decor->PathMode() ? "decor, path" : "decor, free");
      tool(*decor);
    }
  }
  return uses;
}

// The hooks of one step: the UI state it switches to when it appears, and whether it sounds.
struct StepHooks {
  // `state` means something only when `hasState` is true; `Start` is just a filler value.
  bool hasState = false;
  UIState state = UIState::Start;
  bool sounds = false;
};

// Hooks are found by comparing the address of the step they refer to, so `step` must belong to the
// same copy as `level`. If several UI changes fire on appearing, the last one found wins.
StepHooks HooksOf(const ControllerBase& step, const SceneObject& level, const SoundHolder& sounds) {
  StepHooks hooks;
  for (const auto* change : level.GetComponentsInChildren<ControllerOnActionUIChange>()) {
    if (change->controller.Get() == &step && change->action == OnActionEnum::OnAppear) {
      hooks.hasState = true;
      hooks.state = change->toState;
    }
  }
  for (const auto* sound : level.GetComponentsInChildren<ControllerOnActionSound>()) {
    if (sound->controller.Get() != &step) continue;
    // An unknown sound pack fails the test here, but the step still counts as having a sound.
    // `EXPECT` is needed because GoogleTest's `ASSERT` macros can't be used in a function that
    // returns a value.
    EXPECT_NE(sounds.GetSoundPack(sound->sound), nullptr)
        << sound->Owner().Path() << " names no sound pack \"" << sound->sound << "\"";
    hooks.sounds = true;
  }
  return hooks;
}

class ShippedLevels : public ::testing::Test {
 protected:
  ShippedLevels() : loader(types, kContentFolder) {
    scene.GetLog().ClearSinks();
    scene.SetClock(std::make_unique<FixedClock>(1.0 / 60.0));
  }

  // A running copy of the level file.
  SceneObject* Run(const std::string& file) {
    SceneObject* level = loader.LoadTemplate(scene, file);
    EXPECT_NE(level, nullptr) << loader.Problems().Format();
    // Callers must check for null. The copy stays in the shared scene until the test ends, unless
    // the caller destroys it.
    return level ? scene.Copy(level) : nullptr;
  }

  SceneTypes types = LevelTypes();
  Scene scene;
  SceneLoader loader;
};

TEST_F(ShippedLevels, TogetherUseEveryKindAndModeOfStep) {
  // These are all the labels `Uses` can give. A label added there but not here appears in the
  // listing without being required.
  const std::vector<std::string> wanted = {"camera step, blend",
                                           "camera step, teleport",
                                           "selector, blend",
                                           "selector, teleport",
                                           "brushes of different colours",
                                           "brush with a pattern",
                                           "glass brush",
                                           "selector with a stencil",
                                           "selector with an overlay",
                                           "paint, path, one segment",
                                           "paint, path, several segments",
                                           "paint, touch",
                                           "paint, drag",
                                           "soft brush",
                                           "spilling brush",
                                           "tool hit",
                                           "tool ray",
                                           "decor, path",
                                           "decor, free",
                                           "fail stamp",
                                           "target percent other than 0.75"};
  const std::vector<std::string> files = LevelFiles();
  EXPECT_GE(files.size(), 8u);
  std::map<std::string, std::set<std::string>> table;  // use -> levels
  // Models are compared by address, so two levels sharing one loaded model leave this set smaller
  // than the file list, and the size check after the loop fails.
  std::set<const GltfModel*> characters;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    SceneObject* copy = Run(file);
    ASSERT_NE(copy, nullptr);
    const LevelMaster* level = copy->GetComponent<LevelMaster>();
    characters.insert(copy->GetComponent<LevelCharacterSpawner>()->model.get());
    for (const std::string& use : Uses(*level)) table[use].insert(file);
  }
  EXPECT_EQ(characters.size(), files.size()) << "each level has its own character";
  // The listing shows which levels cover each use, and is printed when a wanted use has no level.
  std::string listing;
  for (const auto& [use, levels] : table) {
    listing += use + ":";
    for (const auto& l : levels) listing += " " + l;
    listing += "\n";
  }
  for (const std::string& use : wanted) EXPECT_TRUE(table.count(use)) << use << "\n" << listing;
}

TEST_F(ShippedLevels, SelectorsSwitchToSelectAndOtherStepsToProcessWithASound) {
  // The game's sound packs, from its shared asset files.
  loader.LoadAssetFiles();
  const SoundHolder* sounds = nullptr;
  for (const auto& entry : loader.Assets().All()) {
    // `Get` gives null for assets of other types, and the last sound holder found is kept. The raw
    // pointer relies on the loader's assets keeping that holder alive for the rest of the test.
    if (auto holder = loader.Assets().Get<SoundHolder>(entry.name)) sounds = holder.get();
  }
  ASSERT_NE(sounds, nullptr) << loader.Problems().Format();
  for (const std::string& file : LevelFiles()) {
    SCOPED_TRACE(file);
    SceneObject* copy = Run(file);
    ASSERT_NE(copy, nullptr);
    for (const auto& ref : copy->GetComponent<LevelMaster>()->Controllers()->controllers) {
      const ControllerBase& step = *ref;
      SCOPED_TRACE(step.Owner().Name());
      const StepHooks hooks = HooksOf(step, *copy, *sounds);
      EXPECT_TRUE(hooks.sounds);
      // This stops the test where the sound check above only records a failure, since without a UI
      // hook the state compared below is just the default.
      ASSERT_TRUE(hooks.hasState);
      const bool selects = dynamic_cast<const ControllerSelector*>(&step) != nullptr;
      EXPECT_EQ(hooks.state, selects ? UIState::Select : UIState::Process);
    }
  }
}

// Decor spots are reached by the steps' rays, which run along +Z: each spot lies within the
// step's radius of where a ray through it meets the character.
TEST_F(ShippedLevels, DecorSpotsLieOnTheCharacterWithinReach) {
  for (const std::string& file : LevelFiles()) {
    SCOPED_TRACE(file);
    SceneObject* copy = Run(file);
    ASSERT_NE(copy, nullptr);
    const LevelMaster* level = copy->GetComponent<LevelMaster>();
    Collider* body = level->Character()->Collider();
    // No frame runs in this test, so the collider is switched on by hand for the rays to meet it.
    body->SetEnabled(true);
    for (const auto* decor : copy->GetComponentsInChildren<ControllerDecorPlacer>()) {
      for (const auto& spot : decor->Decor()->points) {
        const Vec3 at = spot->Position();
        // The ray starts 5 units in front of the spot and is 10 long, so the spot sits at its
        // middle: for a spot at z = -0.4 it runs from -5.4 to 4.6. The mask holds only the body's
        // layer, so layer 8 gives 1 << 8 = 256 and colliders on other layers are ignored.
        const auto hit = scene.Service<Physics>().CastRay(Ray({at.x, at.y, at.z - 5.0f}, {0, 0, 1}),
                                                          10.0f, 1u << body->Owner().Layer());
        ASSERT_TRUE(hit.has_value()) << spot->Owner().Path();
        // The ray keeps the spot's x and y, so the distance is purely the gap in z: a spot at z =
        // -0.50 with a hit at -0.42 is 0.08 away, which must be below the step's radius.
        EXPECT_LT(glm::distance(hit->point, at), decor->radius)
            << spot->Owner().Path() << " meets the surface at " << hit->point.x << ", "
            << hit->point.y << ", " << hit->point.z;
      }
    }
    // The copy goes before the next level is loaded, or its enabled body could stop the next
    // level's rays.
    scene.DestroyNow(copy);
  }
}

}  // namespace
}  // namespace dabble
