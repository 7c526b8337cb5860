#pragma once
// PaintCanvas: the paintable skin of a character. It owns the canvas texture shown by one of the
// target renderer's material instances, a working copy of its pixels that brushes write one
// pixel at a time, the undo copy taken when a paint step begins, the brush colour with optional
// pattern and stencil, and the overlay picture the material fades in over the canvas.
//
// A paint step runs Init, pixel writes (SetCanvasPixel or the stamps of the paint actions,
// which work on MutablePixels()), optionally Restore or SetAllCanvasPixels, then Clear. Pixel
// writes reach the texture late in the frame, as one upload of the rectangle they changed.
//
// Pattern, stencil and overlay textures must be canvasSize x canvasSize; one of another size is
// not used (the feature is off, a debug line is logged).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/tween/tween_handle.h"
#include "game/painting/canvas_pixels.h"

namespace dabble {

class Collider;

class PaintCanvas : public Component {
 public:
  // ---- settings ----
  Ref<Collider> targetCollider;  // enabled by Init, disabled by Clear
  Ref<Renderer> targetRenderer;  // its material instance materialId shows the canvas
  int materialId = 0;
  std::string canvasPropertyName = "_MainTex";
  int canvasSize = 1024;
  Rgba32 intColor{0, 0, 0, 0};  // fill of a canvas this component creates
  Rgba32 color{0, 0, 0, 0};     // brush colour at the start of a step; later changes: SetColor

  // Overlay fades take this long, in seconds.
  static constexpr float kFadeSeconds = 0.5f;

  // A size x size texture filled with `fill`, with working copy and backup filled alike.
  std::shared_ptr<Texture2D> CreateTexture(int size, RgbaF fill);
  // Begins a paint step: reads the texture's pixels, bakes a pending overlay, takes the backup.
  void Init();
  // Undoes the current paint step (nothing after Clear).
  void Restore();
  // Ends a paint step: uploads what is pending, drops the working state, hides the overlay.
  void Clear();

  void SetColor(Rgba32 c) {
    color = c;
    pixels_.SetColor(c);
  }
  RgbaF GetColor() const { return ToRgbaF(color); }
  // An empty texture turns the pattern (stencil) off.
  void SetPattern(const std::shared_ptr<Texture2D>& pattern);
  void SetStencil(const std::shared_ptr<Texture2D>& stencil);

  Vec2i GetCanvasPixelCoord(Vec2 textureCoord) const;
  int ConvertPercentToPixel(float percent) const;

  bool CanPaint(int x, int y) const { return pixels_.CanPaint(x, y); }
  void SetCanvasPixel(int x, int y, float alpha);
  // Fills the whole canvas with the brush through pattern and stencil, and uploads.
  void SetAllCanvasPixels();
  // Shows `over` on the material (fading in); with `appendToCanvas` the next Init bakes it in.
  // Ignored while an overlay is shown, and for an empty texture.
  void ShowOver(const std::shared_ptr<Texture2D>& over, bool appendToCanvas);

  // ---- run-time state ----
  const std::shared_ptr<Material>& GetMaterial() const { return material; }
  const std::shared_ptr<Texture2D>& Canvas() const { return canvas; }
  bool HasCanvas() const { return pixels_.HasCanvas(); }
  int CanvasLength() const { return pixels_.CanvasLength(); }
  bool HasOver() const { return hasOver; }
  bool HasPixelChange() const { return pixels_.HasPixelChange(); }
  const TweenHandle& Tween() const { return tween; }
  const CanvasPixels& Pixels() const { return pixels_; }
  // The pixel state the brushes stamp into (it paints in the current brush colour).
  CanvasPixels& MutablePixels() { return pixels_; }

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;
  // The upload comes after every other late handler of the frame.
  int ExecutionOrder() const override { return ExecutionOrder::Late; }

 protected:
  // Start-up: takes the material instance and gives it the canvas's own texture, a copy of
  // the authored one or, without one, a new texture filled with intColor.
  void OnFirstFrame() override;
  // The upload of the pixels changed this frame.
  void OnLateFrame() override;

 private:
  // The canvas's own texture, initialised from the authored one (which is never written).
  std::shared_ptr<Texture2D> CopyTexture(const Texture2D& authored) const;
  void SetCollider(bool enabled);
  void SetMaterialFloat(const char* property, float value);
  void StartFade(float from, float to);
  // Writes the whole working copy to the texture and uploads it.
  void UploadAll();
  // Writes the changed rectangle to the texture and uploads it.
  void UploadChanged();
  bool FitsOrLog(const std::shared_ptr<Texture2D>& texture, const char* what);

  std::shared_ptr<Material> material;
  std::shared_ptr<Texture2D> canvas;
  // An overlay waiting to be baked by the next Init. Its own pixels are read then: overlays are
  // authored pictures that nothing writes to.
  std::shared_ptr<Texture2D> overTexture_;
  bool hasOver = false;
  TweenHandle tween;
  CanvasPixels pixels_;
};

}  // namespace dabble
