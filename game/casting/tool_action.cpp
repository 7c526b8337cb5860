/*
 * Ties OnAction to the tool's event; neither timer method is called here, so keeping the pause is
 * up to the overriding handler.
 */
#include "game/casting/tool_action.h"

#include "engine/core/scene.h"

namespace dabble {

void ToolAction::Reflect(Reflector& r) {
  r.Field("tool", tool, FieldFlags::Required);
  r.Field("pauseBetweenAction", pauseBetweenAction);
}

bool ToolAction::CheckTimer() const { return GetScene().GetTime().now >= nextPause; }

void ToolAction::RestartTimer() { nextPause = GetScene().GetTime().now + pauseBetweenAction; }

void ToolAction::OnCreate() {
  // Kept apart so that OnDestroyed unsubscribes from this same tool even if the setting changes
  // later.
  subscribed_ = tool;
  if (Tool* t = subscribed_.Get()) t->OnAction.Add(this, &ToolAction::OnAction);
}

void ToolAction::OnDestroyed() {
  if (Tool* t = subscribed_.Get()) t->OnAction.Remove(this, &ToolAction::OnAction);
}

}  // namespace dabble
