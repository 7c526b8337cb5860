#pragma once
#include "engine/math/ray.h"
