/*
 * Turns the label's text into textured quads for the camera pass's transparent list. Collect takes
 * the quads from Layout, which goes through cache_, moves their corners to world space and appends
 * them to the frame's shared vertex list. Draw items only refer to ranges of that list, so the
 * vertices and each item's count must grow together.
 */
#include "engine/ui/world_label.h"

#include <glm/mat4x4.hpp>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/ui/font_library.h"

namespace dabble {

void WorldLabel::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("text", text);
  r.Field("font", font);
  r.Field("fontSize", fontSize);
  r.Field("color", color);
  r.Field("alignment", alignment);
  r.Field("wordWrap", wordWrap);
  r.Field("size", size);
  r.Field("spriteSheet", spriteSheet);
  r.Field("sortingOrder", sortingOrder);
}

const TextLayout& WorldLabel::Layout() {
  const std::shared_ptr<FontAtlas>& f =
      font ? font : GetScene().Service<FontLibrary>().DefaultFont();
  // The rectangle starts at minus half the size, which centres it on the object's origin: the
  // default 4 by 1 starts at (-2, -0.5).
  return cache_.Get(text, f, spriteSheet, {fontSize, alignment, wordWrap}, {-size * 0.5f, size});
}

void WorldLabel::Collect(RenderFrame& frame, CameraPass& pass, const Camera&) {
  if (!(color.a > 0.0f)) return;
  const TextLayout& layout = Layout();
  if (layout.quads.empty()) return;
  const glm::mat4 m = GetTransform().LocalToWorld();
  const Material* material = DrawMaterial(0);
  if (!material) material = GetScene().Service<RenderWorld>().DefaultSpriteMaterial().get();
  const float depth = (pass.view * glm::vec4(GetTransform().Position(), 1.0f)).z;
  const RgbaF spriteColor{1, 1, 1, color.a};
  DrawItem* run = nullptr;
  for (const TextQuad& q : layout.quads) {
    // A new item starts only where the texture changes, so quads keep their layout order. run
    // points into pass.transparent and must be taken again after each push_back, which can move
    // the items.
    if (!run || run->texture != q.texture) {
      DrawItem item;
      item.kind = DrawItem::Kind::Quads;
      item.material = material;
      item.texture = q.texture;
      item.first = static_cast<uint32_t>(frame.quads.size() / 4);
      item.sortingOrder = sortingOrder + material->sortingOrder;
      item.sortDepth = depth;
      pass.transparent.push_back(std::move(item));
      run = &pass.transparent.back();
    }
    const RgbaF& c = q.isSprite ? spriteColor : color;
    const auto corner = [&](float x, float y, float u, float v) {
      frame.quads.push_back({glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)), {u, v}, c});
    };
    corner(q.min.x, q.min.y, q.uv.x, q.uv.y);
    corner(q.max.x, q.min.y, q.uv.z, q.uv.y);
    corner(q.max.x, q.max.y, q.uv.z, q.uv.w);
    corner(q.min.x, q.max.y, q.uv.x, q.uv.w);
    ++run->count;
  }
}

}  // namespace dabble
