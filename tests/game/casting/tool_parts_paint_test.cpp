// The tool's parts driven by a real paint step: the finger selects the tool, every stamp makes
// it act, and lifting the finger deselects it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/audio/sound_holder.h"
#include "game/casting/tool_part_rotator.h"
#include "game/casting/tool_sound_action.h"
#include "game/casting/tool_sound_active.h"
#include "game/painting/controller_paint.h"
#include "game/painting/paint_action_circle.h"
#include "tests/game/casting/tool_mover_fixture.h"
#include "tests/game/casting/tool_parts_fixture.h"

namespace dabble {
namespace {

class ToolPartsPaintTest : public test::ToolStepFixture<ControllerPaint> {
 protected:
  // The sounds are registered before a test body can call Build or AddParts, and the destructor
  // resets the default so that later tests do not inherit it.
  ToolPartsPaintTest() {
    sounds = std::make_shared<SoundHolder>();
    // Ten-second clips outlast the 0.6 s stroke, so a one-shot started during it is still playing
    // when Players() counts.
    sounds->soundPacks = {{"Clean", {{test::SilentClip("clean", 10), 1}}},
                          {"Wash", {{test::SilentClip("wash", 10), 0.5f}}}};
    sounds->Init();
  }
  ~ToolPartsPaintTest() override { SoundHolder::ResetDefault(); }

  void ConfigureStep(ControllerPaint& s) override {
    s.action = s.Owner().AddComponent<PaintActionCircle>();
    s.radius = 2.0f / kCanvasSize;  // small stamps: one nearly every frame
  }
  // Adds the parts to the tool as content would, before their creation handlers run.
  void AddParts() {
    // The batch has to stay open until the last assignment below, because the handlers run with
    // whatever references are set when it closes.
    Scene::CreationBatch batch(scene);
    SceneObject& parts = scene.CreateObject("Parts", &tool->Owner());
    SceneObject& blade = scene.CreateObject("Blade", &parts);
    soundAction = &parts.AddComponent<ToolSoundAction>();
    soundAction->tool = *tool;
    loop = &parts.AddComponent<ToolSoundActive>();
    loop->tool = *tool;
    loop->source = parts.AddComponent<AudioSource>();
    rotator = &parts.AddComponent<ToolPartRotator>();
    rotator->tool = *tool;
    rotator->target = blade.GetTransform();
  }
  size_t Players() const {
    size_t n = 0;
    SceneObject& view = camera->Owner();
    for (size_t i = 0; i < view.ChildCount(); ++i) n += view.Child(i).Name() == "AudioPlayer";
    return n;
  }

  std::shared_ptr<SoundHolder> sounds;
  ToolSoundAction* soundAction = nullptr;
  ToolSoundActive* loop = nullptr;
  ToolPartRotator* rotator = nullptr;
};

TEST_F(ToolPartsPaintTest, APaintStrokeSoundsSpinsAndFadesThroughTheToolsEvents) {
  Build({{-0.5f, 0, -1}, {0, 0.1f, -1}, {0.5f, 0, -1}});
  follower->speed = 1;
  AddParts();
  StartStep();
  std::vector<float> actionTimes;
  // Records when each action happened, so that the expected number of sounds can be worked out
  // from the real stamps instead of a fixed count.
  tool->OnAction.Add([&] { actionTimes.push_back(scene.GetTime().now); });

  Press({10, 10});
  EXPECT_EQ(selects, 1);
  for (int i = 0; i < 36; ++i) HeldFrame();  // 0.6 s of painting
  EXPECT_GT(rotator->Momentum(), 0.0f);
  EXPECT_GT(loop->source->volume, 0.0f);
  EXPECT_TRUE(loop->source->IsPlaying());

  // One sound per pause however many stamps came in between.
  ASSERT_GT(actionTimes.size(), 12u);
  // Replays the pause rule: an action counts if the pause since the last counted one is over, and
  // the first always counts. With a pause of 0.1, actions at 1.00, 1.05 and 1.12 give two sounds,
  // the first and the third.
  size_t expected = 0;
  float next = 0;
  for (const float t : actionTimes) {
    if (t >= next) {
      ++expected;
      next = t + soundAction->pauseBetweenAction;
    }
  }
  EXPECT_EQ(Players(), expected);
  // Keeps the comparison above meaningful: some actions must have fallen inside a pause, and
  // several sounds must have played.
  EXPECT_LT(expected, actionTimes.size());
  EXPECT_GE(expected, 5u);

  Release();
  EXPECT_EQ(deselects, 1);
  // The fade and the spin-down take many frames, and each part disables itself when done. The
  // limit of 200 turns a part that never stops into a failed check instead of an endless loop.
  for (int i = 0; i < 200 && (loop->IsEnabled() || rotator->IsEnabled()); ++i) scene.Tick();
  EXPECT_FALSE(loop->IsEnabled());
  EXPECT_EQ(loop->source->volume, 0.0f);
  EXPECT_FALSE(loop->source->IsPlaying());
  EXPECT_FALSE(rotator->IsEnabled());
  EXPECT_EQ(rotator->Momentum(), 0.0f);
}

}  // namespace
}  // namespace dabble
