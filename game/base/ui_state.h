#pragma once
#include <cstdint>

namespace dabble {

// The UI's states; each names the panel that shows in it.
enum class UIState : int32_t {
  Start = 0,    // level-start panel
  Select = 1,   // brush-selection panel
  Process = 2,  // in-level panel
  Win = 3,      // end-of-level panel
  Fail = 4,     // fail panel
};

}  // namespace dabble
