/*
 * Checks how money is shown: MoneyCounter's label text and the coin flights of MoneyAnimation. The
 * counter test changes a MoneyService balance and reads the label, with the counter enabled and
 * disabled. The flight tests step a scene frame by frame and compare the coin with values
 * recomputed from the easing, the curves, the noise and the flight's seed. A flight lasts 60
 * frames, followed by about 15 more before the coin lands, is switched off and joins the queue
 * that later flights draw from. MoneyService and SoundHolder register a default instance outside
 * the scene, so it is reset after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/math/noise.h"
#include "engine/render/camera.h"
#include "engine/tween/ease.h"
#include "engine/ui/label.h"
#include "game/audio/sound_holder.h"
#include "game/economy/money_animation.h"
#include "game/economy/money_counter.h"
#include "game/economy/money_service.h"

namespace dabble {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(MoneyCounterTest, ShowsTheBalanceBesideTheCoinAndFollowsItWhileEnabled) {
  for (const bool coinRight : {false, true}) {
    SCOPED_TRACE(coinRight ? "coin right" : "coin left");
    Scene scene;
    scene.GetLog().ClearSinks();
    MoneyService& money = scene.CreateObject("Money").AddComponent<MoneyService>();
    money.AddMoney(250);
    MoneyCounter* counter = nullptr;
    Label* label = nullptr;
    {
      // The inner scope closes the batch before the label is first read, by which time the label
      // exists and _coinRight is set.
      Scene::CreationBatch batch(scene);
      SceneObject& object = scene.CreateObject("Counter");
      label = &object.AddComponent<Label>();
      counter = &object.AddComponent<MoneyCounter>();
      counter->_coinRight = coinRight;
    }
    const auto text = [coinRight](const char* n) {
      return coinRight ? std::string(n) + "<sprite index=0>" : "<sprite index=0>" + std::string(n);
    };
    EXPECT_EQ(label->GetText(), text("250"));
    money.AddMoney(1000000);
    EXPECT_EQ(label->GetText(), text("1000250"));  // plain digits, no short form
    counter->SetEnabled(false);
    money.SpendMoney(50);
    // A disabled counter keeps its old text; the spend goes unseen until enabling reads the
    // balance afresh, with no new event needed.
    EXPECT_EQ(label->GetText(), text("1000250"));
    counter->SetEnabled(true);
    EXPECT_EQ(label->GetText(), text("1000200"));
    money.AddBank(5);
    money.SpendMoney(1000200);
    EXPECT_EQ(label->GetText(), text("0"));
    // One listener after being disabled and enabled again: the counter dropped its subscription
    // and did not add a second.
    EXPECT_EQ(money.OnMoneyChanged.Count(), 1u);
    MoneyService::ResetDefault();
  }
}

// An overlay UI without a canvas: world positions are screen pixels. The target sits at
// (900, 1700), the arc anchor at (300, 1500); the coin template is an image; the scale curve
// goes 0.5 -> 1.5 and the opacity 1 -> 0 over the flight; "CoinDing" is a long clip so its
// players stay countable.
class MoneyAnimationTest : public ::testing::Test {
 protected:
  MoneyAnimationTest() {
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {1080, 1920};
    camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
    sounds = std::make_shared<SoundHolder>();
    // 10000 samples at 1000 per second last 10 s, while the longest test runs 352 frames, under 6
    // s. No player ends before it is counted.
    const auto ding = AudioClip::FromSamples("ding", std::vector<float>(10000, 0.0f), 1000, 1);
    sounds->soundPacks = {{"CoinDing", {{ding, 1}}}};
    sounds->Init();

    SceneObject& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition({900, 1700, 0});
    SceneObject& anchor = scene.CreateObject("Anchor");
    anchor.GetTransform().SetPosition({300, 1500, 0});
    SceneObject& coin = scene.CreateTemplate("Coin");
    coin.AddComponent<RectTransform>();
    coin.AddComponent<Image>().color = {1.0f, 0.8f, 0.1f, 1.0f};

    anim = &scene.CreateObject("Money Animation").AddComponent<MoneyAnimation>();
    anim->_moneyTarget = target.AddComponent<RectTransform>();
    anim->_arcAnchor = anchor.AddComponent<RectTransform>();
    anim->_moneyImage = *coin.GetComponent<Image>();
    // The value at progress v is 0.5 + v, and the opacity below is 1 - v; the flight test relies
    // on both formulas.
    anim->_scaleOverLifetime = std::make_shared<Curve>(Curve::Linear(0, 0.5f, 1, 1.5f));
    anim->_alphaOverLifetime = std::make_shared<Curve>(Curve::Linear(0, 1, 1, 0));
    // Counts the shared completion event, apart from the callback given to a single flight.
    anim->onAnimCompleted.Add([this] { ++landed; });
  }
  ~MoneyAnimationTest() override { SoundHolder::ResetDefault(); }

  Transform& Target() { return anim->MoneyTarget()->GetTransform(); }
  // The coins under the target, in creation order.
  std::vector<Image*> Coins() {
    std::vector<Image*> out;
    for (size_t i = 0; i < Target().ChildCount(); ++i) {
      out.push_back(Target().GetChild(i).Owner().GetComponent<Image>());
    }
    return out;
  }
  size_t Dings() {
    size_t n = 0;
    SceneObject& cam = camera->Owner();
    // The sound players are found as children of the camera object, by name.
    for (size_t i = 0; i < cam.ChildCount(); ++i) n += cam.Child(i).Name() == "AudioPlayer";
    return n;
  }
  // The seed the next flight will draw.
  int NextSeed() {
    // Draws from a copy, so peeking does not advance the scene's generator. The result holds as
    // long as nothing else draws before the flight starts.
    Random copy = scene.GetRandom();
    return copy.Range(0, MoneyAnimation::kSeedRange);
  }

  Scene scene;
  Camera* camera = nullptr;
  std::shared_ptr<SoundHolder> sounds;
  MoneyAnimation* anim = nullptr;
  int landed = 0;
};

TEST(MoneyAnimationMathTest, ArcAndWobbleEnvelope) {
  const Vec2 a(100, 0), b(0, 200), c(0, 0);
  EXPECT_EQ(MoneyAnimation::QuadraticLerp(a, b, c, 0), a);
  EXPECT_EQ(MoneyAnimation::QuadraticLerp(a, b, c, 1), c);
  // The weights at 0.5 are 1/4, 1/2 and 1/4: x = 100 / 4 = 25 and y = 200 / 2 = 100. The two
  // checks after this show progress being clamped to 0..1.
  EXPECT_EQ(MoneyAnimation::QuadraticLerp(a, b, c, 0.5f), Vec2(25, 100));
  EXPECT_EQ(MoneyAnimation::QuadraticLerp(a, b, c, -1), a);
  EXPECT_EQ(MoneyAnimation::QuadraticLerp(a, b, c, 2), c);

  struct Case {
    float v, envelope;
  };
  // A triangle that rises to 1 at halfway and falls back to 0, so the sideways motion is strongest
  // in mid-flight.
  for (const Case e :
       {Case{0, 0}, Case{0.25f, 0.5f}, Case{0.5f, 1}, Case{0.75f, 0.5f}, Case{1, 0}}) {
    EXPECT_EQ(MoneyAnimation::WobbleEnvelope(e.v), e.envelope) << e.v;
  }
  // The wobble vanishes at both ends and stands at right angles to the start vector.
  const Vec2 start(-600, -200), anchor(-300, 100);
  for (const bool arc : {false, true}) {
    EXPECT_EQ(MoneyAnimation::FlightPosition(start, anchor, arc, 0, 0.9f), start);
    EXPECT_EQ(MoneyAnimation::FlightPosition(start, anchor, arc, 1, 0.9f), Vec2(0, 0));
    // Noise 0.5 is the baseline, and progress 0.5 puts the envelope at 1. Raising the noise by 0.2
    // must shift x by 0.2 * -200 = -40, and the right angle to the start then gives y = 120.
    const Vec2 still = MoneyAnimation::FlightPosition(start, anchor, arc, 0.5f, 0.5f);
    const Vec2 offset = MoneyAnimation::FlightPosition(start, anchor, arc, 0.5f, 0.7f) - still;
    EXPECT_NEAR(offset.x * start.x + offset.y * start.y, 0.0f, 1e-2f);
    EXPECT_NEAR(offset.x, start.y * 0.2f, 1e-3f);
  }
  // A start at the origin never wobbles.
  EXPECT_EQ(MoneyAnimation::FlightPosition({0, 0}, anchor, false, 0.5f, 1.0f), Vec2(0, 0));
}

TEST_F(MoneyAnimationTest, ACoinPopsUpFliesWithItsCurvesAndLandsIntoTheQueue) {
  for (const bool arc : {false, true}) {
    SCOPED_TRACE(arc ? "arc" : "straight");
    const float scale = 2.0f;
    // Has to be read before the flight starts, because starting it draws this number.
    const int seed = NextSeed();
    int completed = 0;
    landed = 0;
    const size_t dingsBefore = Dings();
    anim->PlayMoneyUpAnim(
        {300, 400, 0}, scale, [&completed] { ++completed; }, false, arc);
    const std::vector<Image*> coins = Coins();
    // Holds on the arc pass too, since the coin left in the queue by the straight pass is taken
    // again.
    ASSERT_EQ(coins.size(), 1u);
    Image* coin = coins[0];
    // Both points are relative to the target: (300, 400) - (900, 1700) for the start and (300,
    // 1500) - (900, 1700) for the anchor.
    const Vec2 start(-600, -1300);
    const Vec2 anchor(-600, -200);
    EXPECT_EQ(Vec2(coin->GetTransform().LocalPosition()), start);
    EXPECT_EQ(coin->GetTransform().LocalScale(), Vec3(0.0f));

    for (int frame = 1; frame <= 60; ++frame) {
      scene.Tick();
      const float elapsed = static_cast<float>(frame * kFrame);
      // Progress is the square of the elapsed second. At frame 30 it is 0.25, which gives opacity
      // 0.75 and scale (0.5 + 0.25) * 2 = 1.5.
      const float v = EaseValue(Ease::InQuad, elapsed);
      const float noise = PerlinNoise(scene.GetTime().now * 1.2f, static_cast<float>(seed));
      const Vec2 expected = MoneyAnimation::FlightPosition(start, anchor, arc, v, noise);
      const Vec3 p = coin->GetTransform().LocalPosition();
      ASSERT_NEAR(p.x, expected.x, 0.05f) << frame;
      ASSERT_NEAR(p.y, expected.y, 0.05f) << frame;
      ASSERT_NEAR(coin->GetAlpha(), 1 - v, 1e-4f) << frame;
      // The fade changes the opacity and leaves the template's colour alone.
      EXPECT_EQ(coin->GetColor().g, 0.8f);
      const float s = coin->GetTransform().LocalScale().x;
      // The slack sends frame 15, at 0.25 s, to the curve branch despite rounding; there the scale
      // is (0.5 + 0.0625) * 2 = 1.125.
      if (elapsed < 0.25f - 1e-4f) {
        // The pop-up alone sets the scale while it runs.
        ASSERT_NEAR(s, scale * EaseValue(Ease::OutBack, elapsed / 0.25f), 1e-3f) << frame;
      } else {
        ASSERT_NEAR(s, (0.5f + v) * scale, 1e-3f) << frame;
      }
    }
    EXPECT_EQ(Vec2(coin->GetTransform().LocalPosition()), Vec2(0, 0));
    EXPECT_EQ(landed, 0);

    // The coin has arrived but has not landed. It is still active after 74 frames and done by 76,
    // which brackets a wait of 0.25 s after the flight.
    scene.Tick(14);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(coin->Owner().ActiveSelf());
    scene.Tick(2);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(completed, 1);
    // The scale ends at 0.5, down from 3 at the end of the flight.
    EXPECT_EQ(coin->GetTransform().LocalScale(), Vec3(scale * 0.25f));
    EXPECT_FALSE(coin->Owner().ActiveSelf());
    ASSERT_EQ(anim->Moneys().size(), 1u);
    EXPECT_EQ(anim->Moneys().front().Get(), coin);
    EXPECT_EQ(Dings(), dingsBefore + 1);
    // Another second must not raise the completion a second time.
    scene.Tick(60);
    EXPECT_EQ(landed, 1);

    // The next flight takes the landed coin again.
    if (!arc) {
      anim->PlayMoneyUpAnim({300, 400, 0}, scale, nullptr, false, false);
      EXPECT_EQ(Coins().size(), 1u);
      EXPECT_TRUE(coin->Owner().ActiveSelf());
      EXPECT_TRUE(anim->Moneys().empty());
      scene.Tick(80);
      EXPECT_EQ(landed, 2);
      EXPECT_EQ(anim->Moneys().size(), 1u);
    }
  }
}

TEST_F(MoneyAnimationTest, AStartAtTheTargetStaysThereAndWorldPositionsAreProjected) {
  anim->PlayMoneyUpAnim({900, 1700, 0}, 1, nullptr, false, false);
  Image* coin = Coins().at(0);
  for (int frame = 0; frame < 60; ++frame) {
    scene.Tick();
    ASSERT_EQ(coin->GetTransform().LocalPosition(), Vec3(0.0f)) << frame;
  }
  // Together with the loop this makes 80 frames, enough for the coin to land. The next flight then
  // reuses it, so the coin pointer stays the right one to check.
  scene.Tick(20);

  const Vec3 world(0.5f, -1.0f, 8.0f);
  // With the fourth argument true the start is a world point that goes through the camera. The
  // position is compared before a tick can move the coin.
  anim->PlayMoneyUpAnim(world, 1, nullptr, true, false);
  const Vec3 screen = camera->WorldToScreenPoint(world);
  const Vec3 at = coin->GetTransform().Position();
  EXPECT_NEAR(at.x, screen.x, 1e-3f);
  EXPECT_NEAR(at.y, screen.y, 1e-3f);
}

TEST_F(MoneyAnimationTest, FlightsStartedTogetherReuseTheQueueAndCreateTheRest) {
  anim->PlayMoneyUpAnim({100, 100, 0}, 1, nullptr, false, true);
  scene.Tick(80);
  ASSERT_EQ(anim->Moneys().size(), 1u);
  Image* reused = anim->Moneys().front().Get();
  landed = 0;
  // The first of the three flights empties the queue and the other two need new coins. Odd ones
  // fly in an arc, so both paths run side by side.
  for (int i = 0; i < 3; ++i) anim->PlayMoneyUpAnim({100.0f * i, 200, 0}, 1, nullptr, false, i % 2);
  const std::vector<Image*> coins = Coins();
  ASSERT_EQ(coins.size(), 3u);
  EXPECT_TRUE(anim->Moneys().empty());
  EXPECT_EQ(coins[0], reused);
  EXPECT_TRUE(reused->Owner().ActiveSelf());
  scene.Tick(80);
  EXPECT_EQ(landed, 3);
  EXPECT_EQ(anim->Moneys().size(), 3u);
}

TEST_F(MoneyAnimationTest, AFlightWhoseAnimationIsDestroyedStopsQuietly) {
  int completed = 0;
  anim->PlayMoneyUpAnim(
      {100, 100, 0}, 1, [&completed] { ++completed; }, false, false);
  scene.Tick(30);
  // Frame 30 is mid-flight. The coin hangs under the separate target object and is not destroyed
  // along with the animation, yet neither completion may fire later.
  scene.DestroyNow(&anim->Owner());
  scene.Tick(120);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(landed, 0);
}

}  // namespace
}  // namespace dabble
