/*
 * Keeps one record per authored spot, tying together the spot, its hint and the decoration placed
 * there. Init builds the records, Affect fills the first free one in reach and counts it, and
 * Clear destroys the copies and empties the list. The count is kept apart from the records and
 * goes back to 0 only in Clear.
 */
#include "game/decor/holder_decor.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween_shortcuts.h"

namespace dabble {

HolderDecor::DecorPoint::DecorPoint(Transform& point, SceneObject& hint)
    : point(point), hint(hint) {
  Transform& t = hint.GetTransform();
  // Overwrites the copy's own scale, so the hint ends at 1 whatever scale its template had.
  t.SetLocalScale(Vec3(kHintStartScale));
  TweenLocalScale(hint.GetScene().Service<TweenManager>(), t, Vec3(1.0f), kHintGrowDuration);
}

void HolderDecor::DecorPoint::SetDecor(SceneObject& placed) {
  decor = placed;
  // Kept apart from the reference: if the decoration is destroyed elsewhere, the spot still counts
  // as filled.
  hasDecor = true;
  HideHint();
}

void HolderDecor::DecorPoint::HideHint() {
  if (SceneObject* h = hint.Get()) h->SetActive(false);
}

void HolderDecor::DecorPoint::Destroy() {
  if (SceneObject* d = decor.Get()) d->GetScene().DestroyNow(d);
  if (SceneObject* h = hint.Get()) h->GetScene().DestroyNow(h);
  decor.Reset();
  hasDecor = false;
}

void HolderDecor::Reflect(Reflector& r) {
  r.Field("hintTemplate", hintTemplate, FieldFlags::Required);
  r.Field("points", points);
}

void HolderDecor::Validate(ValidationReport& report) const {
  for (size_t i = 0; i < points.size(); ++i) {
    if (!points[i]) report.Error(*this, "points", "entry " + std::to_string(i) + " is not set");
  }
}

void HolderDecor::SetHeadBone(Transform* bone) {
  if (!bone) return;
  for (const Ref<Transform>& spot : points) {
    if (Transform* t = spot.Get()) t->SetParent(bone, true);
  }
}

float HolderDecor::Percent() const {
  // Also keeps the division below from dividing by zero.
  if (points.empty()) return 0.0f;
  // The division is done in integers before the cast: 4 of 5 gives 0, 5 of 5 gives 1.
  return static_cast<float>(decorCount / static_cast<int>(points.size()));
}

void HolderDecor::Init() {
  if (Collider* c = coll.Get()) c->SetEnabled(true);
  // Drops only the records, not the objects they refer to or the count, so a repeated Init needs
  // Clear before it.
  decorPoints.clear();
  decorPoints.reserve(points.size());
  for (const Ref<Transform>& spot : points) {
    Transform& t = *spot;
    // Copied as a child of the spot, so the hint moves along with the bone the spot hangs from.
    SceneObject* hint = GetScene().Copy(hintTemplate.Get(), &t.Owner());
    decorPoints.emplace_back(t, *hint);
  }
}

bool HolderDecor::Affect(const RayHit& hit, float radius) {
  for (DecorPoint& record : decorPoints) {
    // Filled spots are passed over, so a hit held in place fills the other free spots in reach on
    // later calls.
    if (record.HasDecor()) continue;
    Transform* spot = record.Point();
    if (!spot) continue;
    const Vec3 position = spot->Position();
    if (!CanAffect(position, hit.point, radius)) continue;
    // The decoration sits at the spot's position, not at the hit point; the hit only supplies the
    // facing.
    SceneObject* placed = GetScene().Copy(decorTemplate.Get(), &spot->Owner(), position,
                                          LookRotation(hit.normal, Vec3(0.0f, 1.0f, 0.0f)));
    record.SetDecor(*placed);
    ++decorCount;
    return true;
  }
  return false;
}

void HolderDecor::AffectAll() {
  for (DecorPoint& record : decorPoints) record.HideHint();
}

void HolderDecor::Clear() {
  for (DecorPoint& record : decorPoints) record.Destroy();
  decorPoints.clear();
  decorCount = 0;
  if (Collider* c = coll.Get()) c->SetEnabled(false);
}

}  // namespace dabble
