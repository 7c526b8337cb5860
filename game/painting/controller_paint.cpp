#include "game/painting/controller_paint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/ray_hit.h"
#include "game/base/field_ranges.h"
#include "game/casting/tool_color.h"
#include "game/frame/character.h"
#include "game/frame/level_master.h"

namespace dabble {

void ControllerPaint::Reflect(Reflector& r) {
  ControllerToolMover::Reflect(r);
  r.Field("action", action, FieldFlags::Required);
  r.Field("radius", radius, kShareRange);
  r.Field("distacneScale", distacneScale, kScaleRange);
}

float ControllerPaint::Progress() const {
  if (state == ControllerState::inProcess && PathMode()) {
    // Reading stores the follower's fraction, unclamped (it runs past 1 while the follower
    // runs on), so the value a later reader sees is the last one read while processing.
    progress = follower->Percent();
  }
  return progress;
}

void ControllerPaint::Init(LevelMaster& level) {
  canvas = Ref<PaintCanvas>();
  if (const Character* character = level.Character()) {
    if (PaintCanvas* c = character->PaintCanvas()) canvas = *c;
  }
  if (PaintAction* a = action.Get()) {
    if (PaintCanvas* c = canvas.Get()) a->SetCanvas(*c);
  }
  ControllerToolMover::Init(level);
}

bool ControllerPaint::Appear() {
  if (state == ControllerState::inAppear) return false;
  PaintCanvas* c = canvas.Get();
  if (c) c->Init();
  inStroke_ = false;
  if (dabble::Tool* t = tool.Get()) {
    if (ToolColor* color = t->Color(); color && c) color->SetColor(c->GetColor());
  }
  ControllerToolMover::Appear();
  return true;
}

void ControllerPaint::OnRayHit(const Ray& ray, const RayHit& hit) {
  ControllerToolMover::OnRayHit(ray, hit);
  PaintCanvas* c = canvas.Get();
  PaintAction* a = action.Get();
  if (!c || !a) return;
  const Vec2i p = c->GetCanvasPixelCoord(hit.textureCoord);
  const int w = c->ConvertPercentToPixel(radius);
  const int dx = p.x - lastPixelPosition.x;
  const int dy = p.y - lastPixelPosition.y;
  if (distacneScale * static_cast<float>(w * w) > static_cast<float>(dx * dx + dy * dy)) {
    // A stroke that begins next to the last stamp fills its gaps from here on.
    if (!inStroke_) {
      inStroke_ = true;
      strokeOrigin_ = ray.origin;
    }
    return;
  }
  const bool filled = inStroke_ && !PathMode() && FillStrokeGap(ray, p, w);
  lastPixelPosition = p;
  inStroke_ = true;
  strokeOrigin_ = ray.origin;
  if (a->Paint(p.x, p.y, w, w) || filled) {
    if (dabble::Tool* t = tool.Get()) t->Execute();
  }
}

bool ControllerPaint::FillStrokeGap(const Ray& ray, Vec2i to, int w) {
  const float dx = static_cast<float>(to.x - lastPixelPosition.x);
  const float dy = static_cast<float>(to.y - lastPixelPosition.y);
  const float spacing = std::max(1.0f, std::sqrt(std::max(0.0f, distacneScale)) * w);
  const int steps = static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy) / spacing));
  PaintCanvas& c = *canvas.Get();
  PaintAction& a = *action.Get();
  Physics& physics = GetScene().Service<Physics>();
  bool painted = false;
  for (int k = 1; k < steps; ++k) {
    const float f = static_cast<float>(k) / static_cast<float>(steps);
    const Ray between(strokeOrigin_ + (ray.origin - strokeOrigin_) * f, ray.direction);
    const auto hit = physics.CastRay(between, kMaxRayDistance, targetLayer);
    if (!hit) continue;
    const Vec2i q = c.GetCanvasPixelCoord(hit->textureCoord);
    lastPixelPosition = q;
    painted = a.Paint(q.x, q.y, w, w) || painted;
  }
  return painted;
}

void ControllerPaint::OnRayMiss(const Ray& ray, const RayHit& hit) {
  ControllerToolMover::OnRayMiss(ray, hit);
  inStroke_ = false;
}

void ControllerPaint::InputUp(const UIDrag& touch) {
  ControllerToolMover::InputUp(touch);
  inStroke_ = false;
}

bool ControllerPaint::HandleProcess() {
  // Reading the progress stores the follower's fraction. Read it every processed frame, so that
  // the value the step machine reads once the step has finished is the fraction it finished at,
  // whether or not anything else looked at the progress meanwhile.
  Progress();
  if (!ControllerToolMover::HandleProcess()) return false;
  if (PathMode()) return true;
  if (PaintAction* a = action.Get()) a->Stop();
  if (PaintCanvas* c = canvas.Get()) {
    if (autoFinish) c->SetAllCanvasPixels();
    c->Clear();
  }
  return true;
}

bool ControllerPaint::Restart() {
  if (!ControllerToolMover::Restart()) return false;
  if (PaintAction* a = action.Get()) a->Stop();
  if (PaintCanvas* c = canvas.Get()) c->Restore();
  inStroke_ = false;
  return true;
}

}  // namespace dabble
