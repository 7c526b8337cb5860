/*
 * Keeps a tutorial step's shown flag and shows a hidden step again when its wait has run out.
 */
#include "game/tutorial/ui_tutorial_base.h"

#include "engine/core/scene.h"
#include "game/tutorial/ui_tutorial_cursor.h"

namespace dabble {

void UITutorialBase::Reflect(Reflector& r) {
  r.Field("canRepeat", canRepeat);
  r.Field("timeToRepeat", timeToRepeat);
}

float UITutorialBase::Now() const { return GetScene().GetTime().now; }

void UITutorialBase::Init(UITutorialCursor& tutorialCursor) { cursor = tutorialCursor; }

void UITutorialBase::Show() { isActive = true; }

void UITutorialBase::Hide() {
  isActive = false;
  // Hidden at 12 s with the default wait of 5, the step may show again from 17 s.
  nextRepeat = Now() + timeToRepeat;
}

void UITutorialBase::Repeat() {
  if (!isActive && Now() >= nextRepeat && canRepeat) Show();
}

void UITutorialBase::OnLateFrame() { Repeat(); }

}  // namespace dabble
