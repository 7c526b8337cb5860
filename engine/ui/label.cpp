/*
 * Draws text by fetching a layout through the cache and emitting one quad per layout entry.
 * Layout() and PopulateAt both go through LayoutIn, which picks the font and hands the current
 * text settings to the cache.
 */
#include "engine/ui/label.h"

#include <glm/mat4x4.hpp>

#include "engine/core/scene.h"
#include "engine/render/quad_batch_2d.h"
#include "engine/ui/font_library.h"
#include "engine/ui/rect_transform.h"

namespace dabble {

void Label::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("text", text);
  r.Field("font", font);
  r.Field("fontSize", fontSize);
  r.Field("alignment", alignment);
  r.Field("wordWrap", wordWrap);
  r.Field("spriteSheet", spriteSheet);
}

const TextLayout& Label::Layout() {
  const RectTransform* rt = GetRectTransform();
  // A label without a rect transform is laid out in a default UIRect.
  return LayoutIn(rt ? rt->Rect() : UIRect{});
}

const TextLayout& Label::LayoutIn(const UIRect& rect) {
  const std::shared_ptr<FontAtlas>& f =
      font ? font : GetScene().Service<FontLibrary>().DefaultFont();
  return cache_.Get(text, f, spriteSheet, {fontSize, alignment, wordWrap}, rect);
}

void Label::PopulateAt(QuadBatch2D& batch, float groupAlpha, const UIPlacement& placement) {
  const RgbaF c = DrawColor(groupAlpha);
  // Tested before the layout is requested, so an invisible label costs no layout work.
  if (!(c.a > 0.0f)) return;
  const TextLayout& layout = LayoutIn(placement.rect);
  const glm::mat4& m = placement.toWorld;
  const auto at = [&](float x, float y) {
    const glm::vec4 w = m * glm::vec4(x, y, 0.0f, 1.0f);
    return glm::vec2(w.x, w.y);
  };
  // White leaves a sprite's own colours unchanged, while c.a still carries the tint and group
  // fades.
  const RgbaF spriteColor{1, 1, 1, c.a};
  for (const TextQuad& q : layout.quads) {
    const RgbaF& col = q.isSprite ? spriteColor : c;
    // Corners and uvs run in the same order, (min, min), (max, min), (max, max), (min, max);
    // changing one list alone would distort the image.
    batch.AddQuad(
        q.texture,
        {at(q.min.x, q.min.y), at(q.max.x, q.min.y), at(q.max.x, q.max.y), at(q.min.x, q.max.y)},
        {glm::vec2(q.uv.x, q.uv.y), {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}, {q.uv.x, q.uv.w}},
        {col, col, col, col});
  }
}

}  // namespace dabble
