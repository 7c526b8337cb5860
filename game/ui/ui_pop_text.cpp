/*
 * Throws a randomly chosen sprite upward and fades it out after a set time. Execute picks the
 * sprite, sets the force and the deadline and enables the component; OnFrame then advances the
 * physics, fades the image past the deadline and disables the component when the image is fully
 * transparent.
 */
#include "game/ui/ui_pop_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/pooling/simple_physics.h"

namespace dabble {

namespace {
constexpr float kDeadlineTolerance = 1e-6f;  // game-time deadlines
}  // namespace

void UIPopText::Reflect(Reflector& r) {
  r.Field("graphics", graphics, FieldFlags::Required);
  r.Field("physics", physics, FieldFlags::Required);
  r.Field("force", force);
  r.Field("gravityScale", gravityScale);
  r.Field("time", time);
  r.Field("sprites", sprites);
}

void UIPopText::Validate(ValidationReport& report) const {
  if (sprites.empty()) report.Error(*this, "sprites", "needs at least one sprite");
}

void UIPopText::Execute() {
  Image* image = graphics.Get();
  SimplePhysics* body = physics.Get();
  DABBLE_ASSERT(image && body, "UIPopText needs its image and physics");
  DABBLE_ASSERT(!sprites.empty(), "UIPopText needs at least one sprite");
  if (!image || !body || sprites.empty()) return;
  Random& random = GetScene().GetRandom();
  // The index must stay below the count, so Range has to exclude its upper bound: three sprites
  // allow 0, 1 and 2.
  image->SetSprite(sprites[static_cast<size_t>(random.Range(0, static_cast<int>(sprites.size())))]);
  image->SetColor(RgbaF{1, 1, 1, 1});
  inAction = true;
  // With force 100, a drawn point of (0.5, -0.25) becomes a force of (50, 25).
  const glm::vec2 r = random.InsideUnitCircle();
  // Always upward, whatever the point drawn.
  body->SetForce(Vec2(r.x * force, std::abs(r.y * force)), gravityScale);
  nextTime = GetScene().GetTime().now + time;
  SetEnabled(true);
}

void UIPopText::Clear() {
  inAction = false;
  // This makes the image opaque again, so it is the cleared inAction flag that lets the next
  // OnFrame disable the component.
  if (Image* image = graphics.Get()) image->SetColor(RgbaF{1, 1, 1, 1});
  if (SimplePhysics* body = physics.Get()) body->Clear();
}

void UIPopText::OnFrame() {
  Image* image = graphics.Get();
  SimplePhysics* body = physics.Get();
  if (inAction && image && body && image->GetAlpha() > 0) {
    body->Execute();
    const Time& t = GetScene().GetTime();
    if (t.now + kDeadlineTolerance >= nextTime) {
      // The clamp stops the alpha at exactly 0, which fails the test above on the next frame and
      // ends the throw.
      image->SetAlpha(std::clamp(image->GetAlpha() - kFadeRate * t.deltaTime, 0.0f, 1.0f));
    }
    return;
  }
  inAction = false;
  SetEnabled(false);
}

}  // namespace dabble
