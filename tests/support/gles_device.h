#pragma once
// Puts the real GLES device on a scene that draws on an offscreen surface. The surface must be
// made before the device and outlive it: drop the scene (or its device) first.
#include <string>

#include "engine/core/scene.h"
#include "engine/render/gl_surface.h"

namespace dabble::test {

// False, with the reason in `error`, where the context cannot carry the device.
bool InstallGlesDevice(Scene& scene, const GlSurface& surface, std::string& error);

}  // namespace dabble::test
