/*
 * Creates a GLES device for the surface's window and hands its ownership to the scene; on failure
 * the scene keeps its services unchanged.
 */
#include "tests/support/gles_device.h"

#include <memory>

#include "engine/render/gles_render_device.h"

namespace dabble::test {

bool InstallGlesDevice(Scene& scene, const GlSurface& surface, std::string& error) {
  std::unique_ptr<RenderDevice> device = GlesRenderDevice::Create(surface.Window(), &error);
  if (!device) return false;
  scene.SetService<RenderDevice>(std::move(device));
  return true;
}

}  // namespace dabble::test
