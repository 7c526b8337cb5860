/*
 * Funnels the tool's select and deselect events into the virtual SetIsActive, so a derived class
 * can change both reactions by overriding that one method.
 */
#include "game/casting/tool_active.h"

namespace dabble {

void ToolActive::Reflect(Reflector& r) { r.Field("tool", tool, FieldFlags::Required); }

void ToolActive::SetIsActive(bool value) {
  isActive = value;
  SetEnabled(true);
}

void ToolActive::OnSelect() { SetIsActive(true); }

void ToolActive::OnDeselect() { SetIsActive(false); }

void ToolActive::OnCreate() { toolListener_.Listen(tool, *this); }

void ToolActive::OnDestroyed() { toolListener_.Stop(*this); }

}  // namespace dabble
