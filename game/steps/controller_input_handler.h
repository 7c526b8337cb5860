#pragma once
#include "engine/core/component.h"

namespace dabble {

// A marker component of level content: no settings, no behaviour.
class ControllerInputHandler final : public Component {};

}  // namespace dabble
