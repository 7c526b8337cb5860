/*
 * Checks how sounds are chosen, started and ended: single effects from named packs, alternating
 * background music, and a sound tied to a step's event. Tests fill the holder's packs with silent
 * clips, request a sound or raise an event, then advance the scene by ticks of 1/60 s. Effects
 * show up as "AudioPlayer" children of the camera's object, which the fixture collects. Music and
 * the step hook are not handed a holder, so tests that use them call the holder's Init first, and
 * the fixture resets the default afterwards.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/audio/music.h"
#include "game/audio/sound_holder.h"
#include "game/steps/controller_base.h"
#include "game/steps/controller_on_action_sound.h"

namespace dabble {
namespace {

// One channel at 1000 samples a second, so 0.5 s gives 500 zero samples. The length is what
// matters to these tests.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
  return AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f),
                                1000, 1);
}

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    scene.GetLog().ClearSinks();
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    holder = std::make_shared<SoundHolder>();
  }
  // The default holder outlives a single fixture, so it is reset here to keep one test's packs out
  // of the next.
  ~SoundTest() override { SoundHolder::ResetDefault(); }

  // Looks at direct children of the camera's object, so a player that has been destroyed no longer
  // counts.
  std::vector<SceneObject*> Players() const {
    std::vector<SceneObject*> out;
    SceneObject& cam = camera->Owner();
    for (size_t i = 0; i < cam.ChildCount(); ++i) {
      if (cam.Child(i).Name() == "AudioPlayer") out.push_back(&cam.Child(i));
    }
    return out;
  }

  Scene scene;
  Camera* camera;
  std::shared_ptr<SoundHolder> holder;
};

// Two packs share the name "UIClick" to show that the earlier one wins, and a third differs from
// them just in case.
TEST_F(SoundTest, PackLookupIsExactAndCaseSensitive) {
  holder->soundPacks = {{"UIClick", {{Clip("a", 0.1f), 1}}},
                        {"uiclick", {{Clip("b", 0.1f), 1}}},
                        {"UIClick", {{Clip("c", 0.1f), 1}}}};
  ASSERT_NE(holder->GetSoundPack("UIClick"), nullptr);
  EXPECT_EQ(holder->GetSoundPack("UIClick")->sounds[0].clip->Name(), "a");  // the first match
  EXPECT_EQ(holder->GetSoundPack("uiclick")->sounds[0].clip->Name(), "b");
  EXPECT_EQ(holder->GetSoundPack("UICLICK"), nullptr);
}

TEST_F(SoundTest, MissingPackEmptyPackOrMissingClipPlaysNothing) {
  holder->soundPacks = {{"Empty", {}}, {"NoClip", {{nullptr, 1}}}};
  EXPECT_EQ(holder->PlayFromSoundPack(scene, "Nope", false), nullptr);
  EXPECT_EQ(holder->PlayFromSoundPack(scene, "Empty", false), nullptr);
  EXPECT_EQ(holder->PlayFromSoundPack(scene, "NoClip", false), nullptr);
  // The call with a number picks that variant; the one without leaves the choice to the holder.
  // Both must cope with a null clip, and below with an index beyond an empty pack.
  EXPECT_EQ(holder->PlayFromSoundPack(scene, "NoClip", 0, false), nullptr);
  EXPECT_EQ(holder->PlayFromSoundPack(scene, "Empty", 3, false), nullptr);
  EXPECT_TRUE(Players().empty());
}

TEST_F(SoundTest, OneVariantPlaysEveryTime) {
  auto clip = Clip("only", 0.2f);
  holder->soundPacks = {{"Clean", {{clip, 0.7f}}}};
  for (int i = 0; i < 5; ++i) {
    AudioSource* s = holder->PlayFromSoundPack(scene, "Clean", false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, clip);
    EXPECT_FLOAT_EQ(s->volume, 0.7f);
  }
}

TEST_F(SoundTest, QuickRequestsMakeSeparatePlayersEachGoneAfterTheClipLength) {
  holder->soundPacks = {{"UIClick", {{Clip("click", 0.5f), 1}}}};
  AudioSource* a = holder->PlayFromSoundPack(scene, "UIClick", false);
  scene.Tick();
  AudioSource* b = holder->PlayFromSoundPack(scene, "UIClick", false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(&a->Owner(), &b->Owner());
  for (AudioSource* s : {a, b}) {
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(s->loop);
    EXPECT_GE(s->pitch, 0.9f);
    EXPECT_LE(s->pitch, 1.1f);
    EXPECT_EQ(s->GetTransform().LocalPosition(), Vec3(0.0f));
  }
  EXPECT_NE(a->pitch, b->pitch);
  // The players are destroyed while the test runs, so from here on they are followed through Ref,
  // which turns false, and not through the raw pointers.
  Ref<AudioSource> ra(a), rb(b);
  scene.Tick(28);  // a was requested at t = 0, now t = 29/60 < 0.5
  EXPECT_TRUE(ra);
  scene.Tick();  // t = 0.5: a's length has passed (not corrected for pitch)
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb);
  // b was requested one tick after a, at t = 1/60, so its 0.5 s are over one tick later, at t =
  // 31/60.
  scene.Tick();
  EXPECT_FALSE(rb);
  EXPECT_TRUE(Players().empty());
}

TEST_F(SoundTest, LoopingRequestKeepsPlayingAfterTheClipLength) {
  holder->soundPacks = {{"Wash", {{Clip("wash", 0.25f), 1}}}};
  AudioSource* s = holder->PlayFromSoundPack(scene, "Wash", true);
  ASSERT_NE(s, nullptr);
  Ref<AudioSource> ref(s);
  // 60 ticks are one second, four times the clip's length, so a player that was not looping would
  // be long gone.
  scene.Tick(60);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(s->loop);
}

TEST_F(SoundTest, IndexedVariant) {
  auto win0 = Clip("win0", 0.1f), win1 = Clip("win1", 0.1f);
  holder->soundPacks = {{"Win", {{win0, 1}, {win1, 0.5f}}}};
  AudioSource* s = holder->PlayFromSoundPack(scene, "Win", 1, false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->clip, win1);
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
}

class MusicTest : public SoundTest {
 protected:
  Music& MakeMusic() {
    holder->Init();
    SceneObject& o = scene.CreateObject("Music");
    // The object stays inactive until both components are on it, so that Music finds its
    // AudioSource when it is activated.
    o.SetActive(false);
    o.AddComponent<AudioSource>();
    Music& m = o.AddComponent<Music>();
    o.SetActive(true);
    return m;
  }
};

TEST_F(MusicTest, TwoTracksAlternateAndFadeAfterTheirShare) {
  auto t0 = Clip("t0", 1.0f), t1 = Clip("t1", 1.0f);
  holder->soundPacks = {{"Music", {{t0, 1}, {t1, 1}}}};
  Music& music = MakeMusic();
  AudioSource& source = *music.Owner().GetComponent<AudioSource>();
  scene.Tick();  // first frame: the first track starts
  const int first = music.Current();
  // Current() is -1 while no track has been chosen, and the index is used below to work out the
  // other track.
  ASSERT_GE(first, 0);
  EXPECT_TRUE(source.IsPlaying());
  // Full volume until 80 % of the track, then fading.
  while (source.PlaybackTime() < 0.8f - 1e-4f) {
    EXPECT_FLOAT_EQ(source.volume, 1.0f) << source.PlaybackTime();
    scene.Tick();
  }
  // The loop ends as the playback time reaches 0.8 s, give or take 0.0001 for summed frame times.
  // One more frame takes it clearly into the fade.
  scene.Tick();
  EXPECT_LT(source.volume, 1.0f);
  EXPECT_EQ(music.Current(), first);
  // The fade hands over to the other track: here, where the track is short, when it ends
  // (1 s, 12 frames after the fade began).
  for (int i = 0; i < 13 && music.Current() == first; ++i) scene.Tick();
  // With two tracks, 1 - first is the other index: 0 gives 1 and 1 gives 0.
  EXPECT_EQ(music.Current(), 1 - first);
  EXPECT_FLOAT_EQ(source.volume, 1.0f);
  EXPECT_TRUE(source.IsPlaying());
  // A full track lasts 60 frames, so 70 are enough for the change back, and the limit keeps a
  // failure from looping forever.
  for (int i = 0; i < 70 && music.Current() != first; ++i) scene.Tick();
  EXPECT_EQ(music.Current(), first);
}

// With three tracks a repeat is not drawn again: it becomes the next index, wrapping after the
// last, so the track after k is k + 1 twice as often as any other.
TEST_F(MusicTest, RepeatedDrawTakesTheNextIndexWrappingAfterTheLast) {
  holder->soundPacks = {{"Music", {{Clip("t0", 1), 1}, {Clip("t1", 1), 1}, {Clip("t2", 1), 1}}}};
  Music& music = MakeMusic();
  scene.Tick();  // the first track
  // Seeded after the first track was chosen, so that the draw made for it does not count. From
  // here both generators start from the same state.
  scene.GetRandom().Seed(2024);
  Random draws(2024);  // the same draws the music makes
  int replaced = 0, wrapped = 0;
  for (int i = 0; i < 300; ++i) {
    const int previous = music.Current();
    // Must match the draws Play makes, one Range(0, 3) for a call. A further draw from the scene's
    // generator inside Play would put the two out of step.
    const int drawn = draws.Range(0, 3);
    music.Play();
    // If track 2 was playing and 2 is drawn, (2 + 1) % 3 gives 0. If 0 was playing and 1 is drawn,
    // 1 stands.
    const int expected = drawn != previous ? drawn : (drawn + 1) % 3;
    ASSERT_EQ(music.Current(), expected) << "play " << i;
    replaced += drawn == previous;
    wrapped += drawn == previous && drawn == 2;
  }
  // With even draws about 100 of the 300 are repeats and about 33 of them wrap. The low limits
  // just make sure that both cases were really met.
  EXPECT_GT(replaced, 50);
  EXPECT_GT(wrapped, 10);
}

TEST_F(MusicTest, LongTrackHandsOverWhenTheFadeReachesOnePercent) {
  // With 10 s tracks the last fifth lasts 2 s, or 120 frames, so the volume gets down to one
  // percent well before the track ends. In the 1 s tracks above the end comes first.
  auto t0 = Clip("t0", 10.0f), t1 = Clip("t1", 10.0f);
  holder->soundPacks = {{"Music", {{t0, 0.5f}, {t1, 0.5f}}}};
  Music& music = MakeMusic();
  AudioSource& source = *music.Owner().GetComponent<AudioSource>();
  scene.Tick();
  const int first = music.Current();
  int frames = 0;
  while (music.Current() == first && frames < 1000) {
    scene.Tick();
    ++frames;
  }
  // 8 s at full volume, then 0.5 falls by f = 5/60 a frame to 0.01 in 46 frames.
  EXPECT_NEAR(frames, 8 * 60 + 46, 2);
  // The new track starts at its own pack volume, not at the faded one, and near its beginning: 0.1
  // s is 6 frames.
  EXPECT_FLOAT_EQ(source.volume, 0.5f);
  EXPECT_LT(source.PlaybackTime(), 0.1f);
}

TEST_F(MusicTest, MissingOrEmptyMusicPackStaysSilent) {
  // Both rounds use the same scene, so the second adds another Music object beside the first, and
  // the log check at the end covers both cases.
  for (bool withEmptyPack : {false, true}) {
    holder->soundPacks.clear();
    if (withEmptyPack) holder->soundPacks.push_back({"Music", {}});
    Music& music = MakeMusic();
    scene.Tick(5);
    EXPECT_EQ(music.Current(), -1);
    EXPECT_FALSE(music.Owner().GetComponent<AudioSource>()->IsPlaying());
  }
  // Having no music is accepted as normal: it must not leave a line in the log either.
  EXPECT_TRUE(scene.GetLog().Lines().empty());
}

}  // namespace
}  // namespace dabble

namespace dabble {
namespace {

class StepSoundTest : public SoundTest {};

TEST_F(StepSoundTest, StepEventPlaysOneOptionOfItsPackOnce) {
  auto clip = Clip("whoosh", 0.3f);
  holder->soundPacks = {{"Whoosh", {{clip, 0.8f}}}};
  holder->Init();
  SceneObject& stepObject = scene.CreateObject("Step");
  // Kept inactive until the hook's controller, action and sound are set, so that they are in place
  // when it is activated.
  stepObject.SetActive(false);
  class Step final : public ControllerBase {
   public:
    // Left empty because the test raises the base class's events directly.
    void Init(LevelMaster&) override {}
  };
  Step& step = stepObject.AddComponent<Step>();
  ControllerOnActionSound& hook = stepObject.AddComponent<ControllerOnActionSound>();
  hook.controller = &step;
  hook.action = OnActionEnum::OnHide;
  hook.sound = "Whoosh";
  stepObject.SetActive(true);
  step.OnAppear.Raise();  // another event: nothing
  EXPECT_TRUE(Players().empty());
  step.OnHide.Raise();
  // An ASSERT, since the next line takes the first player. The count also shows that one raise
  // makes one player.
  ASSERT_EQ(Players().size(), 1u);
  AudioSource* source = Players()[0]->GetComponent<AudioSource>();
  EXPECT_EQ(source->clip, clip);
  EXPECT_FALSE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.8f);
}

}  // namespace
}  // namespace dabble
