// The transition drawn by the real GLES device offscreen: fully covered at its covered moment,
// an iris on the way, and clear again after it. Skipped where no GLES context can be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/ui_transition.h"
#include "tests/game/base/ui_transition_rig.h"
#include "tests/support/offscreen_rig_test.h"

namespace dabble {
namespace {

using testing::TransitionRig;

constexpr Rgba32 kCover{0, 0, 0, 255};
constexpr Rgba32 kClear{0, 0, 255, 255};  // the camera's background

struct Shot {
  std::vector<Rgba32> pixels;
  int width = 0, height = 0;
  Rgba32 At(int x, int y) const { return pixels[x + y * width]; }
  // How many pixels differ from `c`.
  size_t CountOtherThan(Rgba32 c) const {
    size_t n = 0;
    for (const Rgba32& p : pixels) n += !(p.r == c.r && p.g == c.g && p.b == c.b);
    return n;
  }
};

class UITransitionRenderTest : public test::OffscreenRigTest<TransitionRig> {
 protected:
  UITransitionRenderTest() : OffscreenRigTest(270, 480) {}
  Shot Read(const std::string& png) { return ReadShot<Shot>(png); }
};

TEST_F(UITransitionRenderTest, CoversTheWholeViewAtItsCoveredMomentAndClearsAfter) {
  Scene& scene = rig->scene;
  scene.Tick();  // placement
  EXPECT_EQ(Read("ui_transition_before.png").CountOtherThan(kClear), 0u);

  bool covered = false;
  rig->transition->Execute([&] { covered = true; });
  scene.Tick(20);
  const Shot closing = Read("ui_transition_closing.png");
  // An iris: the centre still open, the corners already covered.
  const Rgba32 centre = closing.At(closing.width / 2, closing.height / 2);
  const Rgba32 corner = closing.At(0, 0);
  EXPECT_EQ(centre.b, 255);
  EXPECT_EQ(corner.b, 0);

  scene.Tick(10);
  ASSERT_TRUE(covered);
  const Shot full = Read("ui_transition_covered.png");
  EXPECT_EQ(full.CountOtherThan(kCover), 0u);

  scene.Tick(31);
  EXPECT_EQ(Read("ui_transition_after.png").CountOtherThan(kClear), 0u);
}

}  // namespace
}  // namespace dabble
