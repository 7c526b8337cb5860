// The shipped game's screens at the shapes players bring (tall and standard phones, a 4:3
// tablet, landscape windows), played through every level by the bot on the null device: in
// every UI state, once its panel has settled, the named elements stay on the screen and apart,
// and in the states that show the whole character its projected box stays on the screen and out
// from under them; and every painting step's view shows what it paints (the bot's report).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/rig/virtual_camera_brain.h"
#include "engine/render/sprite_mask.h"
#include "engine/ui/rect_transform.h"
#include "game/autoplay/screen_rect.h"
#include "game/base/ui_panel.h"
#include "game/base/ui_transition.h"
#include "game/frame/character_bounds.h"
#include "game/frame/character.h"
#include "game/frame/level_master.h"
#include "game/ui/ui_target_image.h"
#include "tests/e2e/autoplay_run.h"

namespace dabble::e2e {
namespace {

struct LayoutElement {
  const char* path;    // from the scene root, '/'-separated
  const char* partOf;  // an element it may overlap (it sits on it), or nullptr
};

struct StateLayout {
  UIState state;
  std::vector<LayoutElement> elements;
  bool wholeCharacter;  // the view shows the character whole (not a close-up of a step)
};

const std::vector<StateLayout>& Layouts() {
  static const std::vector<StateLayout> layouts = {
      {UIState::Start,
       {{"UI/Start/Title", nullptr},
        {"UI/Start/Money", nullptr},
        {"UI/Start/Target", nullptr},
        {"UI/Start/Play", nullptr},
        {"UI/Start/Skip", nullptr}},
       true},
      {UIState::Select,
       {{"UI/Tray Root/Brushes/Tray", nullptr}, {"UI/Tray Root/Brushes/Prompt", nullptr}},
       true},
      {UIState::Process,
       {{"UI/Process/Buttons/Restart", nullptr},
        {"UI/Process/Buttons/Finish", nullptr},
        {"UI/Process/Target Slot/Target", nullptr}},
       false},
      {UIState::Win,
       {{"UI/Win/Title", nullptr},
        {"UI/Win/Card", nullptr},
        {"UI/Win/Progress", nullptr},
        {"UI/Win/Progress/Bubble", "UI/Win/Progress"},
        {"UI/Win/Next", nullptr}},
       true},
  };
  return layouts;
}

constexpr float kEdgeSlack = 1.0f;        // pixels an element may reach past the screen
constexpr float kCharacterCover = 0.04f;  // share of the character's box a panel may cover

SceneObject* FindPath(Scene& scene, const std::string& path) {
  SceneObject* o = nullptr;
  size_t from = 0;
  while (from <= path.size()) {
    const size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    o = o ? o->FindChild(name) : scene.FindRoot(name);
    if (!o) return nullptr;
    from = slash + 1;
  }
  return o;
}

ScreenBox RectOf(const RectTransform& rt) {
  ScreenBox box{Vec2(INFINITY), Vec2(-INFINITY)};
  for (const Vec3& c : rt.WorldCorners()) {
    box.min = glm::min(box.min, Vec2(c));
    box.max = glm::max(box.max, Vec2(c));
  }
  return box;
}

float OverlapArea(const ScreenBox& a, const ScreenBox& b) {
  const Vec2 size = glm::min(a.max, b.max) - glm::max(a.min, b.min);
  return size.x > 0.0f && size.y > 0.0f ? size.x * size.y : 0.0f;
}

std::string Describe(const ScreenBox& b) {
  char text[96];
  std::snprintf(text, sizeof text, "[%.0f,%.0f]-[%.0f,%.0f]", b.min.x, b.min.y, b.max.x, b.max.y);
  return text;
}

// Looks at the screen after every frame and keeps the first finding of each kind.
class LayoutWatch final : public Component {
 public:
  std::map<std::string, std::string>* findings = nullptr;
  std::map<UIState, int>* checkedFrames = nullptr;

 protected:
  // The first frames come before the first layout pass has fitted the canvases.
  void OnLateFrame() override {
    if (++frames_ > 3) Look();
  }

 private:
  int frames_ = 0;

  void Note(const std::string& key, const std::string& text) { findings->emplace(key, text); }

  void Look() {
    Scene& scene = GetScene();
    const UIManager* ui = UIManager::Default();
    const LevelManager* levels = LevelManager::Default();
    const LevelMaster* level = levels ? levels->CurrentLevel() : nullptr;
    if (!ui || !level) return;
    const UIPanel* panel = ui->Current();
    if (!panel || !panel->IsShown() || SeenOpacity(panel->Owner()) < 0.999f) return;
    if (const UITransition* t = ui->Transition()) {
      const SpriteMask* mask = t->mask.Get();
      if (mask && mask->GetTransform().LocalScale().x < 0.999f) return;  // the iris is moving
    }
    const auto layout = std::find_if(Layouts().begin(), Layouts().end(), [&](const StateLayout& l) {
      return l.state == ui->CurentState();
    });
    if (layout == Layouts().end()) return;
    const Screen& screen = scene.GetScreen();
    const std::string where = std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                              " " + level->Owner().Name() + " " +
                              std::string(UIStateName(layout->state)) + ": ";

    struct Seen {
      const LayoutElement* element;
      ScreenBox box;
    };
    std::vector<Seen> seen;
    for (const LayoutElement& e : layout->elements) {
      SceneObject* o = FindPath(scene, e.path);
      if (!o) {
        Note(where + e.path, where + e.path + " is missing");
        continue;
      }
      const RectTransform* rt = o->GetComponent<RectTransform>();
      if (!rt || SeenOpacity(*o) < 0.999f) continue;  // not shown, or still fading
      // A card still sliding in is checked where it comes to rest.
      if (o->GetComponent<UITargetImage>() &&
          std::fabs(o->GetTransform().LocalPosition().x) > 0.5f) {
        continue;
      }
      seen.push_back({&e, RectOf(*rt)});
    }
    if (seen.empty()) return;
    ++(*checkedFrames)[layout->state];

    const ScreenBox whole{Vec2(-kEdgeSlack), Vec2(screen.width, screen.height) + kEdgeSlack};
    for (size_t i = 0; i < seen.size(); ++i) {
      const ScreenBox& b = seen[i].box;
      if (b.min.x < whole.min.x || b.min.y < whole.min.y || b.max.x > whole.max.x ||
          b.max.y > whole.max.y) {
        Note(where + seen[i].element->path + " off",
             where + seen[i].element->path + " " + Describe(b) + " leaves the screen");
      }
      for (size_t j = i + 1; j < seen.size(); ++j) {
        const LayoutElement& a = *seen[i].element;
        const LayoutElement& c = *seen[j].element;
        const bool sitsOn = (a.partOf && std::string(a.partOf) == c.path) ||
                            (c.partOf && std::string(c.partOf) == a.path);
        if (!sitsOn && OverlapArea(b, seen[j].box) > 0.0f) {
          Note(where + a.path + " x " + c.path, where + a.path + " " + Describe(b) + " overlaps " +
                                                    c.path + " " + Describe(seen[j].box));
        }
      }
    }

    if (!layout->wholeCharacter) return;
    const CameraBrain* brain = CameraBrain::Default();
    const Camera* camera = brain ? brain->Camera() : nullptr;
    const VirtualCameraBrain* blender = brain ? brain->Brain() : nullptr;
    const Character* character = level->Character();
    if (!camera || !character || (blender && blender->IsBlending())) return;
    const WorldBox box = CharacterBounds(*character);
    if (!box.valid) return;
    const ScreenBox shown = ProjectBox(*camera, box);
    const Vec2 size = shown.max - shown.min;
    const Vec2 slack = size * 0.02f;  // the box's corners are looser than the figure
    if (shown.min.x < -slack.x || shown.min.y < -slack.y || shown.max.x > screen.width + slack.x ||
        shown.max.y > screen.height + slack.y) {
      Note(where + "character off",
           where + "the character " + Describe(shown) + " leaves the screen");
    }
    const float area = std::max(size.x * size.y, 1.0f);
    for (const Seen& s : seen) {
      const float covered = OverlapArea(shown, s.box) / area;
      if (covered > kCharacterCover) {
        Note(where + "character under " + s.element->path,
             where + s.element->path + " " + Describe(s.box) + " covers " +
                 std::to_string(static_cast<int>(covered * 100)) + "% of the character " +
                 Describe(shown));
      }
    }
  }
};

class LayoutE2E : public ::testing::TestWithParam<Screen> {};

constexpr float kLeastPaintInView = 0.95f;

TEST_P(LayoutE2E, EveryLevelKeepsItsLayoutAndEveryStepShowsWhatItPaints) {
  const Screen screen = GetParam();
  std::map<std::string, std::string> findings;
  std::map<UIState, int> checked;
  AutoplaySettings settings;
  settings.levels = static_cast<int>(AuthoredLevels());
  settings.width = screen.width;
  settings.height = screen.height;
  settings.setup = [&](Scene& scene) {
    LayoutWatch& watch = scene.CreateObject("Layout Watch").AddComponent<LayoutWatch>();
    watch.findings = &findings;
    watch.checkedFrames = &checked;
  };
  const auto dir =
      FreshFolder("layout-" + std::to_string(screen.width) + "x" + std::to_string(screen.height));
  const AutoplayRun run = PlayGame(dir / "store.db", settings);
  ASSERT_EQ(run.exitCode, 0) << run.Errors();
  for (const UIState s : {UIState::Start, UIState::Select, UIState::Process, UIState::Win}) {
    EXPECT_GT(checked[s], 0) << "never saw " << UIStateName(s) << " settled";
  }
  std::string all;
  for (const auto& [key, text] : findings) all += text + "\n";
  EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;

  int paintSteps = 0;
  for (const auto& level : run.report["levels"]) {
    for (const auto& step : level["steps"]) {
      const auto& painted = step["painted"];
      if (!painted.is_object() ||
          painted["inside"].get<int>() + painted["outside"].get<int>() == 0) {
        continue;  // not a painting step, or one left before it painted
      }
      ++paintSteps;
      const std::string what =
          level["template"].get<std::string>() + " / " + step["name"].get<std::string>();
      ASSERT_TRUE(painted["inView"].is_number()) << what;
      EXPECT_GE(painted["inView"].get<float>(), kLeastPaintInView) << what;
      if (painted["regionInView"].is_number()) {
        EXPECT_GE(painted["regionInView"].get<float>(), kLeastPaintInView) << what;
      }
    }
  }
  EXPECT_GE(paintSteps, settings.levels) << "every level paints";
}

std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutE2E,
                         ::testing::Values(Screen{540, 960}, Screen{1080, 2400}, Screen{1024, 768},
                                           Screen{960, 540}, Screen{1920, 1080}),
                         ScreenName);

}  // namespace
}  // namespace dabble::e2e
