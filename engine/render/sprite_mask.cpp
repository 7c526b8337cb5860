/*
 * Turns a mask sprite into one stencil-writing quad per camera pass. Collect appends the corners
 * to the frame's shared quad list and queues an item in pass.masks that points at them.
 */
#include "engine/render/sprite_mask.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite_quad.h"

namespace dabble {

void SpriteMask::Collect(RenderFrame& frame, CameraPass& pass, const Camera&) {
  if (!sprite || sprite->rect.Empty()) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Quads;
  item.material = GetScene().Service<RenderWorld>().DefaultMaskMaterial().get();
  item.texture = sprite->texture;
  // Counted in quads of four vertices, so it must be read before the append: 12 vertices already
  // there give 3.
  item.first = static_cast<uint32_t>(frame.quads.size() / 4);
  item.count = 1;
  AppendSpriteQuad(frame.quads, *sprite, GetTransform().LocalToWorld(), {1, 1, 1, 1}, false, false);
  item.stencil = StencilMode::WriteMask;
  item.alphaCutoff = alphaCutoff;
  item.sortDepth = (pass.view * glm::vec4(GetTransform().Position(), 1.0f)).z;
  pass.masks.push_back(std::move(item));
}

void SpriteMask::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("sprite", sprite);
  r.Field("alphaCutoff", alphaCutoff);
}

}  // namespace dabble
