/*
 * Checks the widgets that write a label or tint images, each test in its own WidgetRig scene. The
 * plain text joins its parts when SetText is called, while the level text fetches its number
 * itself: on its first frame, on a showing of its panel and on a level load. The frame counter and
 * the image tint work during a tick, so their tests set the fields first, tick, then read the
 * result. The last test runs no tick and searches the validation report for null references.
 */
#include "game/ui/ui_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/validation_report.h"
#include "engine/store/store.h"
#include "engine/ui/label.h"
#include "game/ui/ui_counter_fps.h"
#include "game/ui/ui_image_color.h"
#include "game/ui/ui_text_level.h"
#include "tests/game/ui/widget_rig.h"

namespace dabble {
namespace {

using testing::WidgetRig;

// A label with a component of type T that writes it.
template <class T>
T& AddLabelled(WidgetRig& rig, const std::string& name) {
  SceneObject& o = rig.AddRect(name, {540, 960}, {600, 100});
  Label& label = o.AddComponent<Label>();
  T& text = o.AddComponent<T>();
  text.info = &label;
  return text;
}

TEST(UITextTest, TheLabelIsPreTextValueAfterTextWithUnsetPartsEmpty) {
  struct Case {
    const char* pre;
    const char* after;
    const char* value;
    const char* shown;
  };
  // One component serves the whole table, so the rows also show that SetText rebuilds the string:
  // the " coins" of the third row must be gone when the fourth gives "<>".
  const Case cases[] = {
      {"", "", "42", "42"},
      {"LEVEL ", "", "3", "LEVEL 3"},
      {"", " coins", "10", "10 coins"},
      {"<", ">", "", "<>"},
  };
  WidgetRig rig;
  UIText& text = AddLabelled<UIText>(rig, "Text");
  EXPECT_TRUE(text.preText.empty());
  EXPECT_TRUE(text.afterText.empty());
  for (const Case& c : cases) {
    text.preText = c.pre;
    text.afterText = c.after;
    text.SetText(c.value);
    EXPECT_EQ(text.info->GetText(), c.shown);
  }
}

class UITextLevelTest : public ::testing::Test {
 protected:
  UITextLevelTest() {
    levels = &rig.AddLevels(2);
    // The pre-text and panel are assigned while the batch is open; it closes with the constructor,
    // so the first Tick finds them set.
    Scene::CreationBatch batch(rig.scene);
    text = &AddLabelled<UITextLevel>(rig, "Level");
    text->preText = "LEVEL ";
    text->panel = &rig.Panel(UIState::Win);
  }

  WidgetRig rig;
  LevelManager* levels = nullptr;
  UITextLevel* text = nullptr;
};

TEST_F(UITextLevelTest, ShowsTheLevelNumberOnItsFirstFrameAndEveryShowingOfItsPanel) {
  EXPECT_EQ(text->info->GetText(), "");
  rig.scene.Tick();
  EXPECT_EQ(text->info->GetText(), "LEVEL 1");  // a fresh installation

  // The count starts from zero and is shown plus one, so 4 reads as 5; it may run past the two
  // levels of the fixture.
  levels->SetCurrentLevelCount(4);
  rig.scene.Tick();
  EXPECT_EQ(text->info->GetText(), "LEVEL 1");  // only a showing refreshes it
  rig.Panel(UIState::Win).Show(true);
  EXPECT_EQ(text->info->GetText(), "LEVEL 5");

  // A second Show on a shown panel raises nothing; hidden and shown again, it refreshes.
  levels->SetCurrentLevelCount(6);
  rig.Panel(UIState::Win).Show(true);
  EXPECT_EQ(text->info->GetText(), "LEVEL 5");
  rig.Panel(UIState::Win).Hide(false);
  rig.Panel(UIState::Win).Show(false);
  EXPECT_EQ(text->info->GetText(), "LEVEL 7");

  // Another panel's showing does nothing.
  levels->SetCurrentLevelCount(8);
  rig.Panel(UIState::Fail).Show(false);
  EXPECT_EQ(text->info->GetText(), "LEVEL 7");
}

TEST_F(UITextLevelTest, AGrumpyLevelTakesTheFailAfterTextWhenOneIsSet) {
  struct Case {
    bool isWin;
    const char* failAfter;
    const char* shown;
  };
  const Case cases[] = {
      {true, " oops", "LEVEL 1 done"},
      {false, " oops", "LEVEL 1 oops"},
      {false, "", "LEVEL 1 done"},  // unset: the plain after-text
  };
  text->afterText = " done";
  rig.scene.Tick();
  LevelMaster* level = levels->CurrentLevel();
  ASSERT_NE(level, nullptr);
  for (const Case& c : cases) {
    level->isWin = c.isWin;
    text->failAfterText = c.failAfter;
    // Hide comes first to make the Show count as a new showing; without it, from the second row
    // on, the label would keep the previous row's words.
    rig.Panel(UIState::Win).Hide(false);
    rig.Panel(UIState::Win).Show(false);
    EXPECT_EQ(text->info->GetText(), c.shown) << c.isWin << " '" << c.failAfter << "'";
  }
}

// Moving on while the panel stays shown (Skip keeps the start panel up) raises no showing: the
// load itself refreshes the number.
TEST_F(UITextLevelTest, ALevelLoadedWhileThePanelStaysShownShowsTheNewNumber) {
  rig.scene.Tick();
  rig.Panel(UIState::Win).Show(false);
  EXPECT_EQ(text->info->GetText(), "LEVEL 1");
  levels->NextLevel();
  EXPECT_EQ(text->info->GetText(), "LEVEL 2");
  levels->NextLevel();
  EXPECT_EQ(text->info->GetText(), "LEVEL 3");
  // Restarting does not advance the count, so the load alone has to bring the label from 3 to 9 +
  // 1 = 10.
  levels->SetCurrentLevelCount(9);
  levels->RestartLevel();
  EXPECT_EQ(text->info->GetText(), "LEVEL 10");
}

// A damaged or edited count: no overflow in the + 1 (the sanitizer build checks), negatives show
// level 1.
TEST(UITextLevelStoredCountTest, ShowsTheClampedCountPlusOne) {
  // The first two results need more than 32 signed bits: 2147483647 + 1 no longer fits in them.
  // The largest int64 is held down so that the number shown is 2^53 - 1, the end of the range in
  // which a double keeps every integer exact.
  const std::pair<int64_t, const char*> cases[] = {
      {int64_t{1} << 33, "LEVEL 8589934593"},
      {2147483647, "LEVEL 2147483648"},
      {-5, "LEVEL 1"},
      {std::numeric_limits<int64_t>::min(), "LEVEL 1"},
      {std::numeric_limits<int64_t>::max(), "LEVEL 9007199254740991"},
  };
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    // A new rig for each row, because the count has to be in the store before the levels are added
    // and the first frame shows it.
    WidgetRig rig;
    rig.scene.Service<Store>().SetInt("CurrentLevelCount", stored);
    rig.AddLevels(2);
    UITextLevel* text = nullptr;
    {
      Scene::CreationBatch batch(rig.scene);
      text = &AddLabelled<UITextLevel>(rig, "Level");
      text->preText = "LEVEL ";
      text->panel = &rig.Panel(UIState::Start);
    }
    rig.scene.Tick();
    EXPECT_EQ(text->info->GetText(), shown);
  }
}

TEST_F(UITextLevelTest, DestroyedItStopsListening) {
  rig.scene.Tick();
  // Compared with a count taken just before, as the panel may have other listeners. Had the text
  // never subscribed, destroying it would leave the count unchanged and the check would fail.
  const size_t listening = rig.Panel(UIState::Win).OnShow.Count();
  rig.scene.DestroyNow(text);
  EXPECT_EQ(rig.Panel(UIState::Win).OnShow.Count(), listening - 1);
}

TEST(UIImageColorTest, EveryImageTakesTheUIColourOnceOnTheFirstFrame) {
  WidgetRig rig;
  auto data = std::make_shared<GameData>();
  data->UIColor = {0.2f, 0.4f, 0.6f, 0.8f};
  data->Init();
  Image& a = rig.AddRect("A", {100, 100}, {50, 50}).AddComponent<Image>();
  Image& b = rig.AddRect("B", {200, 100}, {50, 50}).AddComponent<Image>();
  Image& other = rig.AddRect("Other", {300, 100}, {50, 50}).AddComponent<Image>();
  UIImageColor& colour = rig.scene.CreateObject("Colour").AddComponent<UIImageColor>();
  colour.images = {&a, nullptr, &b};  // an empty entry is passed over
  EXPECT_EQ(a.GetColor(), (RgbaF{1, 1, 1, 1}));
  rig.scene.Tick();
  EXPECT_EQ(a.GetColor(), data->UIColor);
  EXPECT_EQ(b.GetColor(), data->UIColor);
  EXPECT_EQ(other.GetColor(), (RgbaF{1, 1, 1, 1}));
  // Only once: a later change of the tuning data or of the image stays.
  data->UIColor = {1, 0, 0, 1};
  // Only a is changed by hand: it shows that an image's own change survives the next frame, while
  // b shows that the new tuning colour is not picked up.
  a.SetColor({0, 1, 0, 1});
  rig.scene.Tick();
  EXPECT_EQ(a.GetColor(), (RgbaF{0, 1, 0, 1}));
  EXPECT_EQ(b.GetColor(), (RgbaF{0.2f, 0.4f, 0.6f, 0.8f}));
}

TEST(UICounterFPSTest, ShowsOneOverTheFrameTimeInShortestFloatForm) {
  struct Case {
    double realDelta;
    float timeScale;
    const char* shown;
  };
  // The text is 1 / (realDelta * timeScale) in float: 0.05 * 0.5 = 0.025 gives 40. 0.015625 is
  // exactly 1/64 and prints whole, while 0.016 has no exact float and its rounding shows.
  const Case cases[] = {
      {0.05, 1, "20"},
      {0.015625, 1, "64"},
      {0.016, 1, "62.499996"},       // 1 / 0.016000001f
      {1.0 / 60.0, 1, "59.999996"},  // 1 / 0.016666668f
      {0.05, 0.5f, "40"},            // scaled frame time
      {2.0, 1, "3"},                 // the frame time is capped at a third of a second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    WidgetRig rig;
    UICounterFPS& fps = AddLabelled<UICounterFPS>(rig, "FPS");
    rig.scene.SetTimeScale(c.timeScale);
    rig.scene.TickWith(c.realDelta);
    EXPECT_EQ(fps.info->GetText(), c.shown);
  }
}

TEST(UITextValidationTest, MissingReferencesAreReported) {
  WidgetRig rig;
  // With no Tick the unset references are inspected but not used. The holder is a template, so
  // this also covers validation of templates.
  SceneObject& o = rig.scene.CreateTemplate("Texts");
  o.AddComponent<UIText>();
  o.AddComponent<UITextLevel>();
  o.AddComponent<UICounterFPS>();
  // A null entry is passed over when colours are applied, yet validation names it by its index.
  o.AddComponent<UIImageColor>().images.emplace_back(nullptr);
  const std::string text = ValidateScene(rig.scene).Text();
  for (const char* field :
       {"Texts: UIText.info", "Texts: UITextLevel.info", "Texts: UITextLevel.panel",
        "Texts: UICounterFPS.info", "Texts: UIImageColor.images[0]"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;
  }
}

}  // namespace
}  // namespace dabble
