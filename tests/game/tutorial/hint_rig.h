#pragma once
// Pieces of the tutorial tests: a hand cursor on its own object (canvas group, rest scale),
// rectangles and curves for the hints, in a scene on null devices at 60 frames a second.
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/math/curve.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/tutorial/ui_hint_draw.h"
#include "game/tutorial/ui_hint_hold.h"
#include "game/tutorial/ui_tutorial_cursor.h"
#include "tests/game/base/ui_test_scene.h"

namespace dabble::testing {

inline constexpr float kHintFrame = 1.0f / 60.0f;

// A cursor whose object has a canvas group and the given rest scale.
inline UITutorialCursor& MakeCursor(Scene& scene, SceneObject* parent = nullptr,
                                    Vec3 restScale = Vec3(1.0f)) {
  SceneObject& object = scene.CreateObject("Cursor", parent);
  object.GetTransform().SetLocalScale(restScale);
  object.AddComponent<CanvasGroup>();
  return object.AddComponent<UITutorialCursor>();
}

// A rectangle of the given size under `parent`.
inline RectTransform& MakeRect(Scene& scene, SceneObject& parent, Vec2 size) {
  RectTransform& rect = scene.CreateObject("Area", &parent).AddComponent<RectTransform>();
  rect.SetSizeDelta(size);
  return rect;
}

inline std::shared_ptr<const Curve> Line(float v0, float v1) {
  return std::make_shared<Curve>(Curve::Linear(0.0f, v0, 1.0f, v1));
}

}  // namespace dabble::testing
