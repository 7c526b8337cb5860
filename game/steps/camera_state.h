#pragma once
// CameraState: the views the game switches between as a whole, mapped to camera objects by the
// camera system.
#include <string_view>

namespace dabble {

enum class CameraState { Start = 0, Process = 1, Win = 2, Fail = 3 };

// "Start", "Process", ... for reports.
std::string_view CameraStateName(CameraState state);

}  // namespace dabble
