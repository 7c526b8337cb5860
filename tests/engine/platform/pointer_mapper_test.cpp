/*
 * Feeds window mouse positions and normalised touches to a PointerMapper and checks the events
 * that come out. Each result is in drawable pixels with y growing upwards, or is empty when the
 * input changes no pointer. The mapper remembers which pointers are down, so the calls within a
 * test depend on their order.
 */
#include "engine/platform/pointer_mapper.h"

#include <gtest/gtest.h>

namespace dabble {
namespace {

void ExpectEvent(const std::optional<PointerEvent>& e, PointerAction action, int id,
                 glm::vec2 pos) {
  // Leaves only this helper when there is no event, which keeps the lines below from reading an
  // empty optional.
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->action, action);
  EXPECT_EQ(e->pointerId, id);
  EXPECT_EQ(e->position, pos);
}

TEST(PointerMapperTest, MouseIsPointerZeroWithTheOriginFlippedToTheBottomLeft) {
  PointerMapper m;
  m.SetSizes(540, 960, 540, 960);
  EXPECT_FALSE(m.MouseMotion(10, 10)) << "hover makes no pointer";
  // The position is the middle of the mouse pixel: x = 0 + 0.5 and y = 960 - 0.5 = 959.5.
  ExpectEvent(m.MouseButton(true, 0, 0), PointerAction::Down, 0, {0.5f, 959.5f});
  ExpectEvent(m.MouseMotion(539, 959), PointerAction::Move, 0, {539.5f, 0.5f});
  EXPECT_FALSE(m.MouseButton(true, 1, 1)) << "already down";
  ExpectEvent(m.MouseButton(false, 100, 200), PointerAction::Up, 0, {100.5f, 759.5f});
  EXPECT_FALSE(m.MouseMotion(10, 10));
  EXPECT_FALSE(m.MouseButton(false, 1, 1));
}

TEST(PointerMapperTest, MouseIsScaledToDrawablePixels) {
  PointerMapper m;
  m.SetSizes(540, 960, 1080, 1920);
  // The half pixel is scaled too: 0.5 * 2 = 1 from the left and 1920 - 1 = 1919 from the bottom.
  ExpectEvent(m.MouseButton(true, 0, 0), PointerAction::Down, 0, {1.0f, 1919.0f});
}

TEST(PointerMapperTest, TouchesAreScaledByThePixelSizeAndGetTheirOwnIds) {
  PointerMapper m;
  m.SetSizes(540, 960, 1080, 1920);
  // Touch positions are fractions of the size, with no half pixel added: 0.25 * 1080 = 270 and (1
  // - 0.25) * 1920 = 1440.
  ExpectEvent(m.Touch(PointerAction::Down, 77, 0.25f, 0.25f), PointerAction::Down, 1, {270, 1440});
  ExpectEvent(m.Touch(PointerAction::Down, 12, 1.0f, 1.0f), PointerAction::Down, 2, {1080, 0});
  ExpectEvent(m.Touch(PointerAction::Move, 77, 0.5f, 0.0f), PointerAction::Move, 1, {540, 1920});
  ExpectEvent(m.Touch(PointerAction::Up, 77, 0.5f, 0.5f), PointerAction::Up, 1, {540, 960});
  // The freed id is reused by the next finger; the held one keeps its id.
  ExpectEvent(m.Touch(PointerAction::Down, 5, 0, 0), PointerAction::Down, 1, {0, 1920});
  ExpectEvent(m.Touch(PointerAction::Move, 12, 0, 1), PointerAction::Move, 2, {0, 0});
  // The mouse stays pointer 0 alongside touches.
  ExpectEvent(m.MouseButton(true, 0, 0), PointerAction::Down, 0, {1.0f, 1919.0f});
}

TEST(PointerMapperTest, UnknownFingersAndRepeatedDownsAreDropped) {
  PointerMapper m;
  m.SetSizes(100, 100, 100, 100);
  EXPECT_FALSE(m.Touch(PointerAction::Move, 1, 0.5f, 0.5f));
  EXPECT_FALSE(m.Touch(PointerAction::Up, 1, 0.5f, 0.5f));
  ASSERT_TRUE(m.Touch(PointerAction::Down, 1, 0.5f, 0.5f));
  EXPECT_FALSE(m.Touch(PointerAction::Down, 1, 0.5f, 0.5f));
  ASSERT_TRUE(m.Touch(PointerAction::Up, 1, 0.5f, 0.5f));
  EXPECT_FALSE(m.Touch(PointerAction::Up, 1, 0.5f, 0.5f));
}

}  // namespace
}  // namespace dabble
