/*
 * Checks how selecting a camera becomes a change of view. A selection gives the virtual camera the
 * next number from a rising counter, and the brain makes the highest priority live on the next
 * tick, so the tests tick before they read Live(). The camera system sits on top: a change of
 * state selects the camera mapped to the new state. The rig starts with A live at priority 1, so
 * the first selection yields 2.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/validation_report.h"
#include "tests/game/steps/camera_test_rig.h"

namespace dabble::test {
namespace {

using CameraSystemTest = CameraRig;

TEST_F(CameraSystemTest, RegistersAndCapturesTheAuthoredBlendTime) {
  EXPECT_EQ(CameraBrain::Default(), brain);
  EXPECT_EQ(CameraSystem::Default(), system);
  EXPECT_EQ(brain->AuthoredBlendTime(), kBlendTime);
  EXPECT_EQ(brain->Camera(), camera);
  EXPECT_EQ(brain->Brain(), vbrain);
  EXPECT_EQ(system->CurentState(), CameraState::Start);
  EXPECT_EQ(Live(), cams[0]->Virtual());
  EXPECT_EQ(ViewPosition(), Place(0));

  // On the CameraBrain both calls write to the virtual camera brain at once: SetBlendTime puts 0
  // there and DefaultBlendTime puts the authored 0.5 back. On `vbrain` the same name only reads
  // the current value.
  brain->SetBlendTime(0);
  EXPECT_EQ(vbrain->DefaultBlendTime(), 0.0f);
  brain->DefaultBlendTime();
  EXPECT_EQ(vbrain->DefaultBlendTime(), kBlendTime);
}

TEST_F(CameraSystemTest, EachSelectionTakesTheNextPriorityAndTheNewestWins) {
  cams[0]->Select();
  cams[1]->Select();
  cams[0]->Select();
  // The three selections hand out 2, 3 and 4. A was selected twice, so its 4 replaces the 2.
  EXPECT_EQ(cams[0]->Virtual()->Priority(), 4);
  EXPECT_EQ(cams[1]->Virtual()->Priority(), 3);
  scene.Tick();
  EXPECT_EQ(Live(), cams[0]->Virtual());

  // An authored priority above the counter outranks selections until the counter passes it.
  cams[2]->Virtual()->SetPriority(6);
  cams[1]->Select();  // 5
  scene.Tick();
  EXPECT_EQ(Live(), cams[2]->Virtual());
  cams[1]->Select();  // 6: ties go to the newest raise
  scene.Tick();
  EXPECT_EQ(Live(), cams[1]->Virtual());
}

TEST_F(CameraSystemTest, StateChangesSelectTheMappedCameraOnlyOnAChange) {
  std::vector<std::pair<CameraState, CameraState>> changes;
  system->OnStateChanged.Add(&system->Owner(), [&](CameraState from, CameraState to) {
    // Raised before the new state is stored.
    EXPECT_EQ(system->CurentState(), from);
    changes.emplace_back(from, to);
  });
  EXPECT_EQ(system->Item(CameraState::Win), cams[2]);
  EXPECT_EQ((*system)[CameraState::Fail], nullptr);

  system->SetCurentState(CameraState::Start);  // already current
  EXPECT_TRUE(changes.empty());
  // Still the priority set by the rig; a selection would have raised it to 2.
  EXPECT_EQ(cams[0]->Virtual()->Priority(), 1);

  system->SetCurentState(CameraState::Process);
  EXPECT_EQ(cams[1]->Virtual()->Priority(), 2);
  system->SetCurentState(CameraState::Process);  // again: nothing
  EXPECT_EQ(cams[1]->Virtual()->Priority(), 2);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::make_pair(CameraState::Start, CameraState::Process));
  scene.Tick();
  EXPECT_EQ(Live(), cams[1]->Virtual());

  // Fail has no camera: the state changes and the view stays.
  system->SetCurentState(CameraState::Fail);
  EXPECT_EQ(system->CurentState(), CameraState::Fail);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1], std::make_pair(CameraState::Process, CameraState::Fail));
  EXPECT_EQ(brain->GetPriority(), 3);  // no priority was drawn for Fail
  scene.Tick();
  EXPECT_EQ(Live(), cams[1]->Virtual());

  system->SetCurentState(CameraState::Win);
  scene.Tick();
  EXPECT_EQ(Live(), cams[2]->Virtual());
}

TEST_F(CameraSystemTest, ValidationWarnsOfEmptyCameraSettings) {
  // The rig leaves the Fail camera empty, which gives the first warning; this step without a
  // camera gives the second.
  AddStep("No camera", nullptr);
  const ValidationReport report = ValidateScene(scene);
  // (The rig's bare level reports its own errors.)
  std::vector<std::string> warnings;
  for (const auto& issue : report.Issues()) {
    if (issue.severity == Severity::Warning) warnings.push_back(issue.where);
  }
  // Must be an assertion that stops the test, because the lines below index both entries.
  ASSERT_EQ(warnings.size(), 2u) << report.Text();
  EXPECT_NE(warnings[0].find("CameraSystem._failCamera"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("No camera"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[1].find("ControllerCamera.cam"), std::string::npos) << warnings[1];
}

TEST_F(CameraSystemTest, ValidationReportsACameraObjectWithoutVirtualCamera) {
  // A camera object with its virtual camera unset is an error, while a step without a camera, as
  // in the test above, is only a warning.
  scene.CreateObject("Bare").AddComponent<CameraObject>();
  const ValidationReport report = ValidateScene(scene);
  EXPECT_TRUE(report.HasErrors());
  EXPECT_NE(report.Text().find("Bare: CameraObject.cam"), std::string::npos) << report.Text();
}

}  // namespace
}  // namespace dabble::test
