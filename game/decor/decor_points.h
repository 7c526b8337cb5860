#pragma once
// DecorPoints: marks the object that groups a decor step's authored spots. It has no settings
// and does nothing; scene files may carry it.
#include "engine/core/component.h"

namespace dabble {

class DecorPoints final : public Component {};

}  // namespace dabble
