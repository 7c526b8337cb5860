/*
 * Maps a camera state to its report name; a value outside the enum passes the switch and reads as
 * "Start".
 */
#include "game/steps/camera_state.h"

namespace dabble {

std::string_view CameraStateName(CameraState state) {
  switch (state) {
    case CameraState::Start: return "Start";
    case CameraState::Process: return "Process";
    case CameraState::Win: return "Win";
    case CameraState::Fail: return "Fail";
  }
  return "Start";
}

}  // namespace dabble
