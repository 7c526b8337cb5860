/*
 * Renders one character alone into a new square target. The box around its meshes decides where
 * the camera stands, then a frame built from the character's object is drawn into the target,
 * which the caller owns.
 */
#include "game/frame/character_picture.h"

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_world.h"
#include "game/frame/character.h"
#include "game/frame/character_bounds.h"
#include "game/frame/character_framing.h"

namespace dabble {

std::unique_ptr<RenderTarget> CharacterPicture::Draw(Camera& camera, const Character& character,
                                                     const View& view, int size) {
  Scene& scene = character.GetScene();
  RenderDevice& device = scene.Service<RenderDevice>();
  const WorldBox box = CharacterBounds(character);
  // Tested before the camera is touched, so this null return leaves it as it was.
  if (!box.valid || !device.DrawsPixels()) return nullptr;

  camera.fieldOfView = view.fieldOfView;
  camera.minAspect = 0.0f;
  camera.clearMode = ClearMode::Color;
  camera.backgroundColor = view.background;
  // The band is 2 wide across the picture, so a share of its side counts double: margin 0.06 gives
  // 0.12, a band from -0.88 to 0.88.
  const float clear = view.margin * 2.0f;  // of the -1..1 range
  Transform& t = camera.GetTransform();
  t.SetRotation(view.rotation);
  t.SetPosition(CharacterFraming::FramePosition(box, view.rotation, view.fieldOfView, 1.0f,
                                                Vec2(-1.0f + clear), Vec2(1.0f - clear)));

  std::unique_ptr<RenderTarget> target = device.CreateRenderTarget(size, size);
  if (!target) return nullptr;
  RenderFrame frame;
  scene.Service<RenderWorld>().BuildView(frame, camera, character.Owner(), size, size);
  device.RenderTo(frame, *target);
  return target;
}

}  // namespace dabble
