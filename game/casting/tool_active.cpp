#include "game/casting/tool_active.h"

namespace dabble {

void ToolActive::Reflect(Reflector& r) { r.Field("tool", tool, FieldFlags::Required); }

void ToolActive::SetIsActive(bool value) {
  isActive = value;
  SetEnabled(true);
}

void ToolActive::OnSelect() { SetIsActive(true); }

void ToolActive::OnDeselect() { SetIsActive(false); }

void ToolActive::OnCreate() {
  subscribed_ = tool;
  if (Tool* t = subscribed_.Get()) {
    t->OnSelect.Add(this, &ToolActive::OnSelect);
    t->OnDeselect.Add(this, &ToolActive::OnDeselect);
  }
}

void ToolActive::OnDestroyed() {
  if (Tool* t = subscribed_.Get()) {
    t->OnSelect.Remove(this, &ToolActive::OnSelect);
    t->OnDeselect.Remove(this, &ToolActive::OnDeselect);
  }
}

}  // namespace dabble
