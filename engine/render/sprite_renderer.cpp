/*
 * Queues one tinted quad per camera pass in the transparent list, with the stencil mode its mask
 * interaction asks for. The corners go into the frame's shared quad list, and the item refers to
 * them by quad index.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite_quad.h"

namespace dabble {

void SpriteRenderer::Collect(RenderFrame& frame, CameraPass& pass, const Camera&) {
  if (!sprite || sprite->rect.Empty()) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Quads;
  item.material = DrawMaterial(0);
  // The sorting order is read through this pointer further down, so it must be set by then.
  if (!item.material)
    item.material = GetScene().Service<RenderWorld>().DefaultSpriteMaterial().get();
  item.texture = sprite->texture;
  item.first = static_cast<uint32_t>(frame.quads.size() / 4);
  item.count = 1;
  AppendSpriteQuad(frame.quads, *sprite, GetTransform().LocalToWorld(), color, flipX, flipY);
  switch (maskInteraction) {
    case SpriteMaskInteraction::None: item.stencil = StencilMode::None; break;
    case SpriteMaskInteraction::VisibleInsideMask: item.stencil = StencilMode::InsideMask; break;
    case SpriteMaskInteraction::VisibleOutsideMask: item.stencil = StencilMode::OutsideMask; break;
  }
  // The two orders add up: 2 on the renderer and 3 on the material sort as 5.
  item.sortingOrder = sortingOrder + item.material->sortingOrder;
  item.sortDepth = (pass.view * glm::vec4(GetTransform().Position(), 1.0f)).z;
  pass.transparent.push_back(std::move(item));
}

void SpriteRenderer::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("sprite", sprite);
  r.Field("color", color);
  r.Field("sortingOrder", sortingOrder);
  r.Field("maskInteraction", maskInteraction);
  r.Field("flipX", flipX);
  r.Field("flipY", flipY);
}

}  // namespace dabble
