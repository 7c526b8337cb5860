/*
 * Works out how a canvas maps reference pixels to screen pixels and hooks each new canvas into the
 * scene services. Scale settings are read from the outermost canvas, so nested canvases share its
 * factor. OnCreate registers every canvas for layout and overlay drawing, and DrawOverlay then
 * lets only roots draw.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace dabble {

void Canvas::Reflect(Reflector& r) {
  r.Field("sortOrder", sortOrder);
  r.Field("referenceResolution", referenceResolution);
  r.Field("matchWidthOrHeight", matchWidthOrHeight);
  r.Field("matchByAspect", matchByAspect);
}

float Canvas::ScaleFactorFor(const Screen& screen, Vec2 reference, float match) {
  // Written as !(x > 0) so that a NaN reference is rejected along with zero and negative ones.
  if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || screen.width <= 0 || screen.height <= 0) {
    return 1.0f;
  }
  const float wx = static_cast<float>(screen.width) / reference.x;
  const float hy = static_cast<float>(screen.height) / reference.y;
  if (match <= 0.0f) return wx;
  if (match >= 1.0f) return hy;
  const float logW = std::log2(wx);
  const float logH = std::log2(hy);
  // Blending logarithms treats doubling and halving evenly: factors 2 and 0.5 at match 0.5 give 1,
  // where a plain average gives 1.25.
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::MatchFor(const Screen& screen, Vec2 reference, float match, bool byAspect) {
  if (!byAspect || !(reference.y > 0.0f) || screen.height <= 0) return match;
  const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  // With a 1080x1920 reference (0.5625), a 1920x1080 screen has aspect 1.78, so height decides and
  // the scale is 1080 / 1920 = 0.5625.
  return aspect > reference.x / reference.y ? 1.0f : 0.0f;
}

float Canvas::ScaleFactor() const {
  const Canvas& root = RootCanvas();
  const Screen& screen = GetScene().GetScreen();
  return ScaleFactorFor(
      screen, root.referenceResolution,
      MatchFor(screen, root.referenceResolution, root.matchWidthOrHeight, root.matchByAspect));
}

bool Canvas::IsRootCanvas() const { return &RootCanvas() == this; }

const Canvas& Canvas::RootCanvas() const {
  const Canvas* root = this;
  for (const SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
    // Keeps climbing after a hit, so the outermost canvas wins.
    if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
  }
  return *root;
}

void Canvas::FitToScreen() {
  const Screen& screen = GetScene().GetScreen();
  const float scale = ScaleFactor();
  Transform& t = GetTransform();
  t.SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(Vec3(scale));
  t.SetPosition(
      {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f, 0.0f});
  if (RectTransform* rt = Owner().GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = Vec2(0.0f);
    rt->pivot = Vec2(0.5f);
    // Dividing by the scale cancels the local scale set above: 1920 screen pixels at scale 0.5
    // need a width of 3840.
    rt->sizeDelta =
        Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / scale;
  }
}

void Canvas::OnCreate() {
  RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt) rt = &Owner().AddComponent<RectTransform>();
  // Until the first layout pass fits it to the screen, a root canvas has the rectangle its
  // children were laid out in: the reference resolution.
  if (IsRootCanvas()) {
    rt->anchorMin = rt->anchorMax = Vec2(0.0f);
    rt->pivot = Vec2(0.5f);
    rt->sizeDelta = referenceResolution;
  }
  Scene& scene = GetScene();
  scene.Service<CanvasRegistry>().Register(*this);
  // The result is not used; asking for the service is what matters, as its constructor installs
  // pointer routing.
  scene.Service<EventSystem>();
  scene.Service<RenderWorld>().AddOverlay(*this);
}

void Canvas::DrawOverlay(QuadBatch2D& batch) {
  // A nested canvas is drawn as part of its root, so drawing it here as well would show it twice.
  if (IsRootCanvas()) GetScene().Service<CanvasRegistry>().DrawCanvas(*this, batch);
}

}  // namespace dabble
