#pragma once
// A scene with the tuning asset registered and a frame time of the test's choice, for the tool
// tests.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "game/base/game_data.h"

namespace dabble::test {

class ToolFixture : public ::testing::Test {
 protected:
  ToolFixture() {
    scene.GetLog().ClearSinks();
    data = std::make_shared<GameData>();
    data->Init();
  }
  ~ToolFixture() override { GameData::ResetDefault(); }

  // Runs one frame whose frame time is `dt` seconds; the tool calls that follow read it. Frame
  // times above the engine's cap come from the time scale.
  void FrameTime(double dt) {
    const double real = dt > 0.25 ? 0.25 : dt;
    scene.SetTimeScale(static_cast<float>(dt / real));
    scene.TickWith(real);
  }

  Scene scene;
  std::shared_ptr<GameData> data;
};

}  // namespace dabble::test
