// The shipped game drawn on the GLES device and played by the bot through its first levels (every
// kind of transition and panel, at a software renderer's pace): at the
// middle and at the end of every covering transition and every panel fade, the frame behind
// each label a player can see is sampled, and the label's colour stands out from it by at least
// 4.5:1 (the contrast ratio of relative luminances).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_mask.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/autoplay/screen_rect.h"
#include "game/base/ui_panel.h"
#include "game/base/ui_transition.h"
#include "game/frame/level_master.h"
#include "tests/e2e/autoplay_run.h"

namespace dabble::e2e {
namespace {

constexpr float kLeastContrast = 4.5f;

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(float r, float g, float b) {
  return 0.2126f * Linear(r) + 0.7152f * Linear(g) + 0.0722f * Linear(b);
}

float ContrastRatio(float a, float b) {
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

struct Sample {
  std::string what;  // the moment and the label
  float luminance;   // of the label's colour
  int x0, y0, x1, y1;
};

// Marks the moments and, a frame later (when that frame has been drawn), reads the frame.
class ContrastWatch final : public Component {
 public:
  std::map<std::string, std::string>* findings = nullptr;
  int* sampled = nullptr;

 protected:
  void OnLateFrame() override {
    if (!pending_.empty()) Read();
    const std::string moment = Moment();
    if (!moment.empty()) Mark(moment);
  }

 private:
  std::string Moment() {
    const UIManager* ui = UIManager::Default();
    if (!ui) return {};
    std::string moment;
    if (const UITransition* t = ui->Transition(); t && t->mask.Get()) {
      const float scale = t->mask->GetTransform().LocalScale().x;
      if (scale > lastScale_ && lastScale_ < 0.2f && !opening_) moment = "iris middle";
      if (scale >= 0.999f && lastScale_ < 0.999f) moment = "iris end";
      opening_ = scale > lastScale_ && scale < 0.999f;
      lastScale_ = scale;
    }
    const UIPanel* panel = ui->Current();
    const float alpha = panel && panel->IsShown() ? SeenOpacity(panel->Owner()) : 0.0f;
    if (panel == lastPanel_) {
      if (alpha >= 0.5f && lastAlpha_ < 0.5f) moment = "fade middle";
      if (alpha >= 0.999f && lastAlpha_ < 0.999f) moment = "fade end";
    }
    lastPanel_ = panel;
    lastAlpha_ = alpha;
    return moment;
  }

  void Mark(const std::string& moment) {
    Scene& scene = GetScene();
    SceneObject* root = scene.FindRoot("UI");
    const LevelManager* levels = LevelManager::Default();
    const LevelMaster* level = levels ? levels->CurrentLevel() : nullptr;
    if (!root || !level) return;
    const Screen& screen = scene.GetScreen();
    for (const Label* label : root->GetComponentsInChildren<Label>()) {
      if (!label->IsEnabled() || label->GetText().empty()) continue;
      if (SeenOpacity(label->Owner()) < 0.05f) continue;
      const RectTransform* rt = label->Owner().GetComponent<RectTransform>();
      if (!rt) continue;
      Vec2 lo(INFINITY), hi(-INFINITY);
      for (const Vec3& c : rt->WorldCorners()) {
        lo = glm::min(lo, Vec2(c));
        hi = glm::max(hi, Vec2(c));
      }
      Sample s;
      s.x0 = std::max(0, static_cast<int>(lo.x));
      s.y0 = std::max(0, static_cast<int>(lo.y));
      s.x1 = std::min(screen.width, static_cast<int>(hi.x));
      s.y1 = std::min(screen.height, static_cast<int>(hi.y));
      if (s.x1 - s.x0 < 4 || s.y1 - s.y0 < 4) continue;
      const RgbaF c = label->GetColor();
      s.luminance = Luminance(c.r, c.g, c.b);
      s.what = level->Owner().Name() + " " + moment + ": \"" + label->GetText() + "\" (" +
               label->Owner().Parent()->Name() + "/" + label->Owner().Name() + ")";
      pending_.push_back(s);
    }
  }

  void Read() {
    std::vector<Rgba32> pixels;
    int width = 0, height = 0;
    const bool ok = GetScene().Service<RenderDevice>().ReadFrame(pixels, width, height);
    for (const Sample& s : pending_) {
      if (!ok || s.x1 > width || s.y1 > height) continue;
      // What is behind the words: the median brightness over the label's rectangle, where the
      // glyphs take the smaller part.
      std::vector<float> behind;
      for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
          const Rgba32 p = pixels[static_cast<size_t>(y) * width + x];
          behind.push_back(Luminance(ByteToFloat(p.r), ByteToFloat(p.g), ByteToFloat(p.b)));
        }
      }
      std::nth_element(behind.begin(), behind.begin() + behind.size() / 2, behind.end());
      const float ratio = ContrastRatio(s.luminance, behind[behind.size() / 2]);
      ++*sampled;
      if (ratio < kLeastContrast) {
        char text[32];
        std::snprintf(text, sizeof text, " %.2f:1", ratio);
        findings->emplace(s.what, s.what + text);
      }
    }
    pending_.clear();
  }

  std::vector<Sample> pending_;
  float lastScale_ = 1.0f;
  bool opening_ = false;
  const UIPanel* lastPanel_ = nullptr;
  float lastAlpha_ = 0.0f;
};

class ContrastE2E : public ::testing::TestWithParam<Screen> {};

TEST_P(ContrastE2E, EveryLabelStandsOutFromWhatIsBehindItThroughTransitionsAndFades) {
  const Screen screen = GetParam();
  std::map<std::string, std::string> findings;
  int sampled = 0;
  AutoplaySettings settings;
  settings.levels = 1;  // its transitions in and out and every panel's fade; five shapes
  settings.width = screen.width;
  settings.height = screen.height;
  settings.gles = true;
  settings.setup = [&](Scene& scene) {
    ContrastWatch& watch = scene.CreateObject("Contrast Watch").AddComponent<ContrastWatch>();
    watch.findings = &findings;
    watch.sampled = &sampled;
  };
  const auto dir =
      FreshFolder("contrast-" + std::to_string(screen.width) + "x" + std::to_string(screen.height));
  const AutoplayRun run = PlayGame(dir / "store.db", settings);
  if (run.exitCode != 0 && run.reportText.empty()) GTEST_SKIP() << "no GLES surface or device";
  ASSERT_EQ(run.exitCode, 0) << run.Errors();
  EXPECT_GT(sampled, 8) << "a few labels at a few moments of the level";
  std::string all;
  for (const auto& [key, text] : findings) all += text + "\n";
  EXPECT_TRUE(findings.empty()) << findings.size() << " labels too faint:\n" << all;
}

std::string ContrastScreenName(const ::testing::TestParamInfo<Screen>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ContrastE2E,
                         ::testing::Values(Screen{540, 960}, Screen{1080, 2400}, Screen{1024, 768},
                                           Screen{960, 540}, Screen{1920, 1080}),
                         ContrastScreenName);

}  // namespace
}  // namespace dabble::e2e
