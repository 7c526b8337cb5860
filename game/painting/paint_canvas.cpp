/*
 * Moves pixels between a working buffer and the texture that a material shows. OnFirstFrame gives
 * the material its texture, Init loads that texture into pixels_, and brushes then change only
 * pixels_. Two paths lead back: UploadAll after whole-canvas changes, and UploadChanged for the
 * rectangles touched since the last upload. The overlay runs beside this as a material texture and
 * alpha, with hasOver telling whether one is up and a single tween handle driving its fades.
 */
#include "game/painting/paint_canvas.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/validation_report.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_manager.h"
#include "game/base/game_data.h"

namespace dabble {

namespace {

// A canvas is drawn much smaller than its texels on a phone's screen: without a mip chain its
// edges and thin lines shimmer and stair-step. The chain is regenerated at each upload, so at
// most once a frame and only when the canvas changed.
bool MipChain() {
  const GameData* data = GameData::Default();
  // Without game data the mip chain is on.
  return !data || data->canvasMipmaps;
}

bool IsSquare(const Texture2D& texture, int size) {
  return texture.Width() == size && texture.Height() == size;
}

}  // namespace

void PaintCanvas::Reflect(Reflector& r) {
  r.Field("targetCollider", targetCollider, FieldFlags::Required);
  r.Field("targetRenderer", targetRenderer, FieldFlags::Required);
  r.Field("materialId", materialId);
  r.Field("canvasPropertyName", canvasPropertyName);
  // Pixels on a side: the canvas holds canvasSize squared of them, several times over.
  r.Field("canvasSize", canvasSize, FieldRange{16, 4096});
  r.Field("intColor", intColor);
  r.Field("color", color);
}

void PaintCanvas::Validate(ValidationReport& report) const {
  if (canvasSize <= 0) report.Error(*this, "canvasSize", "must be positive");
  const Renderer* renderer = targetRenderer.Get();
  if (!renderer) return;
  if (materialId < 0 || static_cast<size_t>(materialId) >= renderer->MaterialCount()) {
    report.Error(*this, "materialId", "no such material on targetRenderer");
    return;
  }
  // Checks the shared material, because the component's own instance is taken only in
  // OnFirstFrame.
  const auto& shared = renderer->sharedMaterials[static_cast<size_t>(materialId)];
  const auto texture = shared ? shared->GetTexture(canvasPropertyName) : nullptr;
  // A material without a canvas texture passes, since OnFirstFrame then creates one.
  if (texture && !IsSquare(*texture, canvasSize)) {
    report.Error(*this, "canvasPropertyName",
                 "the material's canvas texture is not canvasSize square");
  }
}

void PaintCanvas::OnFirstFrame() {
  if (Renderer* renderer = targetRenderer.Get()) {
    // A negative index leaves material null. The canvas is still created and painted, and the
    // later material writes are skipped.
    material = materialId < 0 ? nullptr : renderer->GetMaterial(static_cast<size_t>(materialId));
  }
  if (material) {
    if (auto found = material->GetTexture(canvasPropertyName)) {
      if (IsSquare(*found, canvasSize)) {
        // Every copy of a level paints its own texture: the authored one is a shared asset
        // that the next copy, and a replay, must find untouched.
        canvas = CopyTexture(*found);
        material->SetTexture(canvasPropertyName, canvas);
        // FitsOrLog compares against this size, so it has to be known even before Init loads any
        // pixels.
        pixels_.SetCanvasSize(canvasSize);
        return;
      }
      GetScene().GetLog().Debug(Owner().Path() + ": canvas texture is not " +
                                std::to_string(canvasSize) + " square; a new canvas replaces it");
    }
  }
  // Reached when the renderer, the material or its texture is absent, or when the texture has the
  // wrong size.
  canvas = CreateTexture(canvasSize, ToRgbaF(intColor));
  if (material) material->SetTexture(canvasPropertyName, canvas);
}

std::shared_ptr<Texture2D> PaintCanvas::CopyTexture(const Texture2D& authored) const {
  auto texture = std::make_shared<Texture2D>(authored.Width(), authored.Height(), MipChain());
  texture->name = authored.name;
  texture->filter = authored.filter;
  texture->wrap = authored.wrap;
  texture->Write(authored.Pixels());
  texture->Upload();
  return texture;
}

std::shared_ptr<Texture2D> PaintCanvas::CreateTexture(int size, RgbaF fill) {
  auto texture = std::make_shared<Texture2D>(size, size, MipChain());
  texture->name = Owner().Name() + " canvas";
  pixels_.SetCanvasSize(size);
  pixels_.Fill(ToRgba32(fill));
  texture->Write(pixels_.Pixels());
  texture->Upload();
  return texture;
}

void PaintCanvas::Init() {
  SetCollider(true);
  pixels_.SetColor(color);
  if (!canvas) return;  // before start-up there is nothing to read
  // The size comes from the texture itself, so the buffer and the texture share one row width,
  // which UploadChanged relies on.
  pixels_.SetCanvasSize(canvas->Width());
  const bool baked = pixels_.Begin(
      canvas->Pixels(), overTexture_ ? overTexture_->Pixels() : std::span<const Rgba32>{});
  if (baked) {
    // A baked overlay is now part of the canvas pixels, so the material's own layer goes to zero
    // alpha; otherwise the picture would be blended in twice. Resetting hasOver lets ShowOver
    // accept another one.
    SetMaterialFloat("_OverAlpha", 0.0f);
    hasOver = false;
  }
  // Dropped whether or not it was baked, so an overlay gets one chance at baking. This must follow
  // Begin, which reads its pixels.
  overTexture_.reset();
  UploadAll();
  SetMaterialFloat("_ShowOnlyMain", 0.0f);
}

void PaintCanvas::Restore() {
  if (pixels_.Restore()) UploadAll();
}

void PaintCanvas::Clear() {
  SetCollider(false);
  // Writes of this frame would otherwise never reach the texture.
  UploadChanged();
  pixels_.Clear();
  overTexture_.reset();
  // With no overlay up there is nothing to fade, so the alpha is set at once.
  if (!hasOver) {
    SetMaterialFloat("_OverAlpha", 0.0f);
    return;
  }
  StartFade(1.0f, 0.0f);
  // Reset while the fade is still running, so ShowOver can already bring in a new picture; its
  // StartFade then replaces this one.
  hasOver = false;
}

void PaintCanvas::SetPattern(const std::shared_ptr<Texture2D>& pattern) {
  if (!FitsOrLog(pattern, "pattern")) {
    // A texture of the wrong size switches the pattern off instead of leaving the previous brush's
    // pattern in force.
    pixels_.SetPattern({});
    return;
  }
  pixels_.SetPattern(pattern ? pattern->Pixels() : std::span<const Rgba32>{});
}

void PaintCanvas::SetStencil(const std::shared_ptr<Texture2D>& stencil) {
  if (!FitsOrLog(stencil, "stencil")) {
    pixels_.SetStencil({});
    return;
  }
  pixels_.SetStencil(stencil ? stencil->Pixels() : std::span<const Rgba32>{});
}

// Truncates towards zero: with canvasSize 1024, (0.5, 0.25) gives (512, 256), while 1.0 gives
// 1024, one past the last pixel index.
Vec2i PaintCanvas::GetCanvasPixelCoord(Vec2 textureCoord) const {
  const float size = static_cast<float>(canvasSize);
  return {static_cast<int>(textureCoord.x * size), static_cast<int>(textureCoord.y * size)};
}

// The argument is a fraction of the canvas side, not a number out of 100: 0.05 of 1024 is 51.2,
// which becomes 51.
int PaintCanvas::ConvertPercentToPixel(float percent) const {
  return static_cast<int>(static_cast<float>(canvasSize) * percent);
}

void PaintCanvas::SetCanvasPixel(int x, int y, float alpha) { pixels_.SetCanvasPixel(x, y, alpha); }

void PaintCanvas::SetAllCanvasPixels() {
  if (pixels_.SetAllCanvasPixels()) UploadAll();
}

void PaintCanvas::ShowOver(const std::shared_ptr<Texture2D>& over, bool appendToCanvas) {
  if (hasOver || !over) return;
  hasOver = true;
  // The size check decides only about baking; a picture of another size is still shown through the
  // material.
  if (appendToCanvas && FitsOrLog(over, "overlay")) overTexture_ = over;
  if (material) material->SetTexture("_OverTexture", over);
  StartFade(0.0f, 1.0f);
}

void PaintCanvas::OnLateFrame() {
  if (pixels_.HasCanvas()) UploadChanged();
}

void PaintCanvas::SetCollider(bool enabled) {
  if (Collider* collider = targetCollider.Get()) collider->SetEnabled(enabled);
}

void PaintCanvas::SetMaterialFloat(const char* property, float value) {
  if (material) material->SetFloat(property, value);
}

void PaintCanvas::StartFade(float from, float to) {
  // Ends the previous fade first, so that two tweens never write _OverAlpha in turn.
  tween.Kill();
  // The callback holds its own reference to the material instead of using this component, so the
  // material stays alive as long as the callback does.
  std::shared_ptr<Material> target = material;
  tween = GetScene().Service<TweenManager>().To(
      [target](float alpha) {
        if (target) target->SetFloat("_OverAlpha", alpha);
      },
      from, to, kFadeSeconds);
  tween.SetTarget(*this);
}

// Needs a non-null canvas. The list of changed rectangles is taken and discarded, because the full
// write already covers them and they would otherwise be uploaded again late in the frame.
void PaintCanvas::UploadAll() {
  pixels_.TakeDirty();
  canvas->Write(pixels_.Pixels());
  canvas->Upload();
}

void PaintCanvas::UploadChanged() {
  if (!pixels_.HasPixelChange() || !canvas) return;
  const RectList changed = pixels_.TakeDirty();
  const std::span<const Rgba32> from = pixels_.Pixels();
  const std::span<Rgba32> to = canvas->MutablePixels();
  const size_t width = static_cast<size_t>(canvas->Width());
  for (const RectInt& r : changed.Rects()) {
    for (int y = r.y; y < r.YMax(); ++y) {
      // Rows lie one after another, so with width 1024 the pixel at x 10, y 3 has index 3082. The
      // same index serves both buffers.
      const size_t row = static_cast<size_t>(r.x) + static_cast<size_t>(y) * width;
      std::memcpy(&to[row], &from[row], static_cast<size_t>(r.width) * sizeof(Rgba32));
    }
    canvas->MarkDirty(r);
  }
  // One upload after the loop covers all the rectangles marked above.
  canvas->Upload();
}

bool PaintCanvas::FitsOrLog(const std::shared_ptr<Texture2D>& texture, const char* what) {
  // An empty texture counts as fitting, so callers have to handle null themselves after a true
  // result.
  if (!texture || IsSquare(*texture, pixels_.CanvasSize())) return true;
  GetScene().GetLog().Debug(Owner().Path() + ": " + what + " texture is " +
                            std::to_string(texture->Width()) + "x" +
                            std::to_string(texture->Height()) + ", not the canvas's " +
                            std::to_string(pixels_.CanvasSize()) + " square; not used");
  return false;
}

}  // namespace dabble
