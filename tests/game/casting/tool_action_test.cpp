/*
 * Tests of the parts that react when a tool is used: Execute starts a sound or a pooled effect,
 * limited by a pause, and a part stops listening when it is destroyed. The fixture supplies the
 * tool, the pools and the sound packs, and advances frames of a chosen length, so pauses run on
 * simulated time. The last two tests leave references out, first to read the validation messages,
 * then to run such parts and see that they produce nothing.
 */
#include "game/casting/tool_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/validation_report.h"
#include "engine/math/rotation.h"
#include "game/casting/tool_effect_action.h"
#include "game/casting/tool_effect_active.h"
#include "game/casting/tool_part_rotator.h"
#include "game/casting/tool_part_shake.h"
#include "game/casting/tool_sound_action.h"
#include "game/casting/tool_sound_active.h"
#include "game/pooling/effect_dynamic.h"
#include "tests/game/casting/tool_parts_fixture.h"

namespace dabble {
namespace {

class ToolActionTest : public test::ToolPartsFixture {};

TEST_F(ToolActionTest, SoundActionsPlayAtMostOncePerPause) {
  struct Case {
    const char* what;
    float pause;
    std::vector<double> gaps;  // frame times between the actions; 0 is the same frame
    size_t sounds;
  };
  // One Execute comes before the gaps. With 0.05 and 0.07 the calls fall at 0, 0.05 and 0.12: the
  // second is refused and does not restart the 0.1 s pause, so the third plays, giving two sounds.
  const Case cases[] = {
      {"0.05 s apart", 0.1f, {0.05}, 1},
      {"a third at 0.12 s", 0.1f, {0.05, 0.07}, 2},
      {"many in one frame", 0.1f, {0, 0, 0, 0}, 1},
      {"no pause", 0, {0, 0.001, 0.001}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& part =
        Part<ToolSoundAction>("Sound", [&](ToolSoundAction& p) { p.pauseBetweenAction = c.pause; });
    EXPECT_EQ(part.soundPackName, "Clean");
    FrameTime(k60);
    // Players from earlier cases may still exist, so the sounds are counted as a difference.
    const size_t before = Players();
    tool->Execute();
    for (const double gap : c.gaps) {
      if (gap > 0) FrameTime(gap);
      tool->Execute();
    }
    EXPECT_EQ(Players() - before, c.sounds);
    // A part left alive would keep listening to the shared tool and add its sounds to the next
    // case.
    scene.DestroyNow(&part.Owner());
  }
}

TEST_F(ToolActionTest, ADestroyedActionNoLongerListens) {
  auto& part = Part<ToolSoundAction>("Sound");
  EXPECT_EQ(tool->OnAction.Count(), 1u);
  // Just the component goes, not its object; a subscription left behind would let the next Execute
  // call into a destroyed part.
  scene.DestroyNow(&part);
  EXPECT_EQ(tool->OnAction.Count(), 0u);
}

TEST_F(ToolActionTest, EffectActionsTakeAPooledEffectAtTheSpawnPointOncePerPause) {
  auto& effect = scene.CreateTemplate("Splash").AddComponent<EffectDynamic>();
  // Long enough for the first effect to be still out when the second is requested 0.1 s later, so
  // the pool has to provide another instance.
  effect.timeToPush = 1;
  tool->GetTransform().SetPosition({2, 0, 0});
  tool->GetTransform().SetRotation(AngleAxis(90, {0, 0, 1}));
  SceneObject& spawn = scene.CreateObject("Spawn", &tool->Owner());
  // The tool's quarter turn about z maps local (1, 0, 0) to (0, 1, 0), and its position adds (2,
  // 0, 0), so the effect belongs at (2, 1, 0). The turn is not passed on: the effect has the
  // identity rotation.
  spawn.GetTransform().SetLocalPosition({1, 0, 0});
  Part<ToolEffectAction>("Effects", [&](ToolEffectAction& p) {
    p.effect = effect;
    p.spawnPoint = spawn.GetTransform();
  });
  FrameTime(k60);
  tool->Execute();
  tool->Execute();
  PoolManager::Pool* pool = pools->FindPool("EffectDynamicbase");
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->Root()->ChildCount(), 1u);
  const Transform& first = pool->Root()->GetChild(0);
  EXPECT_NEAR(first.Position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(first.Position().y, 1.0f, 1e-5f);
  EXPECT_EQ(first.Rotation(), IdentityRotation());
  EXPECT_TRUE(first.Owner().ActiveSelf());

  FrameTime(0.1);
  tool->Execute();
  EXPECT_EQ(pool->Root()->ChildCount(), 2u);  // the first is still out
}

TEST_F(ToolActionTest, ValidationNamesMissingReferencesAndSoundPacks) {
  Scene::CreationBatch batch(scene);
  SceneObject& parts = scene.CreateObject("Parts");
  parts.AddComponent<ToolSoundAction>().soundPackName = "Nope";
  parts.AddComponent<ToolSoundAction>().soundPackName = "Empty";
  parts.AddComponent<ToolEffectAction>();
  parts.AddComponent<ToolEffectActive>();
  parts.AddComponent<ToolSoundActive>();
  parts.AddComponent<ToolPartRotator>();
  parts.AddComponent<ToolPartShake>();
  const ValidationReport report = ValidateScene(scene);
  std::vector<std::string> lines;
  for (const ValidationIssue& issue : report.Issues()) {
    // Keeps the issues whose location starts with "Parts:", so those of other objects in the scene
    // do not matter.
    if (issue.where.rfind("Parts:", 0) == 0) lines.push_back(issue.where + " " + issue.message);
  }
  // The whole list is compared, so order counts: components as they were added, then the issues
  // within one component. An unknown pack and a known pack without sounds give different messages.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Parts: ToolSoundAction.tool is not set",
                       "Parts: ToolSoundAction.soundPackName names no sound pack \"Nope\"",
                       "Parts: ToolSoundAction.tool is not set",
                       "Parts: ToolSoundAction.soundPackName names the empty sound pack \"Empty\"",
                       "Parts: ToolEffectAction.tool is not set",
                       "Parts: ToolEffectAction.effect is not set",
                       "Parts: ToolEffectAction.spawnPoint is not set",
                       "Parts: ToolEffectActive.tool is not set",
                       "Parts: ToolEffectActive.effect is not set",
                       "Parts: ToolSoundActive.tool is not set",
                       "Parts: ToolSoundActive.source is not set",
                       "Parts: ToolPartRotator.tool is not set",
                       "Parts: ToolPartRotator.target is not set",
                       "Parts: ToolPartShake.tool is not set",
                       "Parts: ToolPartShake.target is not set",
                   }));
}

TEST_F(ToolActionTest, PartsWithoutTheirReferencesOrSoundsDoNothing) {
  Part<ToolSoundAction>("NoPack", [](ToolSoundAction& p) { p.soundPackName = "Nope"; });
  Part<ToolSoundAction>("EmptyPack", [](ToolSoundAction& p) { p.soundPackName = "Empty"; });
  Part<ToolEffectAction>("NoEffect");
  Part<ToolEffectActive>("NoParticles");
  auto& silent = Part<ToolSoundActive>("NoSource");
  auto& emptyLoop = Part<ToolSoundActive>("EmptyLoop", [&](ToolSoundActive& p) {
    p.soundPackName = "Empty";
    p.source = scene.CreateObject("Loop", &tool->Owner()).AddComponent<AudioSource>();
  });
  auto& rotator = Part<ToolPartRotator>("NoTarget");
  Part<ToolPartShake>("NoShakeTarget");
  const size_t before = Players();
  for (int i = 0; i < 3; ++i) {
    tool->Select();
    for (int f = 0; f < 10; ++f) {
      tool->Execute();
      FrameTime(k60);
    }
    tool->Deselect();
    FrameTime(k60);
  }
  EXPECT_EQ(Players(), before);
  EXPECT_TRUE(pools->pools.empty());
  EXPECT_FALSE(silent.IsEnabled());
  // Without a sound to pick there is no volume to rise to, so holding the tool leaves the source
  // at 0.
  EXPECT_EQ(emptyLoop.MaxVolume(), 0.0f);
  EXPECT_EQ(emptyLoop.source->volume, 0.0f);
  EXPECT_GT(rotator.Momentum(), 0.0f);  // the spin itself runs on; there is just nothing to turn
}

}  // namespace
}  // namespace dabble
