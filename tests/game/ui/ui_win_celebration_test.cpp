/*
 * Drives the win celebration through the bar's PlayBubble and judges it by two readings: the
 * active bursts under their pool's root and the height of the current level's character. The
 * fixture wires the bar, burst template and level first; each test then ticks once before reading
 * a height, which goes through the current level. From there time advances in whole frames, to
 * catch the hop in the air and after its landing.
 */
#include "game/ui/ui_win_celebration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "game/frame/character.h"
#include "game/pooling/effect_dynamic.h"
#include "game/pooling/pool_manager.h"
#include "game/ui/ui_progress_bar.h"
#include "tests/game/ui/widget_rig.h"
#include "tests/support/test_meshes.h"

namespace dabble {
namespace {

using testing::WidgetRig;

// One level whose character is a unit quad standing at height 1, a pool, a burst template and
// the celebration watching a bar.
class UIWinCelebrationTest : public ::testing::Test {
 protected:
  UIWinCelebrationTest() {
    rig.scene.CreateObject("Pools").AddComponent<PoolManager>();
    levels = &rig.AddLevels(1);
    SceneObject& body = rig.scene.CreateObject("Body", &rig.levelTemplates[0]->Owner());
    body.GetTransform().SetLocalPosition({0, 1, 0});
    body.AddComponent<MeshRenderer>().mesh = test::MakeUvQuad();
    rig.levelTemplates[0]->character = &body.AddComponent<Character>();
    EffectDynamic& burst = rig.scene.CreateTemplate("Burst").AddComponent<EffectDynamic>();
    burst.specifier = "Burst";
    Scene::CreationBatch batch(rig.scene);
    bar = &rig.AddRect("Bubble", {540, 1000}, {100, 60}).AddComponent<UIProgressBar>();
    bar->progress = &rig.AddRect("Fill", {540, 900}, {400, 40}).AddComponent<Image>();
    celebration = &rig.scene.CreateObject("Celebration").AddComponent<UIWinCelebration>();
    celebration->bar = bar;
    celebration->effect = &burst;
  }

  // Bursts handed out and not yet parked.
  int BurstsOut() {
    // The key is the type name followed by the specifier, "Burst". Finding no such pool counts as
    // no burst handed out.
    PoolManager::Pool* pool = PoolManager::Default()->FindPool("EffectDynamicBurst");
    if (!pool) return 0;
    int out = 0;
    const SceneObject& root = pool->Root()->Owner();
    for (size_t i = 0; i < root.ChildCount(); ++i) out += root.Child(i).ActiveInHierarchy();
    return out;
  }

  float BodyHeight() { return levels->CurrentLevel()->Character()->GetTransform().Position().y; }

  WidgetRig rig;
  LevelManager* levels = nullptr;
  UIProgressBar* bar = nullptr;
  UIWinCelebration* celebration = nullptr;
};

TEST_F(UIWinCelebrationTest, TheBubbleOfAWonLevelBurstsOverTheCharacterWhichHopsAndLands) {
  rig.scene.Tick();
  ASSERT_NE(levels->CurrentLevel(), nullptr);
  const float rest = BodyHeight();
  bar->PlayBubble();
  EXPECT_EQ(BurstsOut(), 1);
  const float dt = rig.scene.GetTime().deltaTime;
  // Half the hop in whole frames, to stop near its peak: a 0.4 s hop at 0.02 s a frame would give
  // 10. The next check asks for only 80% of the full rise, as a frame may miss the peak.
  rig.scene.Tick(static_cast<int>(std::lround(celebration->hopDuration * 0.5f / dt)));
  EXPECT_GT(BodyHeight(), rest + 2.0f * celebration->hopHeight * 0.8f);  // the quad is 2 high
  // A second pop during the hop lands the first: the hops do not add up.
  bar->PlayBubble();
  // No frame has run since the pop, so PlayBubble itself must have put the body back.
  EXPECT_FLOAT_EQ(BodyHeight(), rest);
  // Counted from the second pop: a whole hop rounded up to frames, plus one more.
  rig.scene.Tick(static_cast<int>(std::ceil(celebration->hopDuration / dt)) + 1);
  EXPECT_FLOAT_EQ(BodyHeight(), rest);
  EXPECT_EQ(BurstsOut(), 2);
}

TEST_F(UIWinCelebrationTest, AGrumpyLevelGetsNoCelebration) {
  // Set on the template before the first Tick, ahead of any reading of the current level.
  rig.levelTemplates[0]->isWin = false;
  rig.scene.Tick();
  const float rest = BodyHeight();
  bar->PlayBubble();
  rig.scene.Tick(13);
  EXPECT_EQ(BurstsOut(), 0);
  EXPECT_FLOAT_EQ(BodyHeight(), rest);
}

}  // namespace
}  // namespace dabble
