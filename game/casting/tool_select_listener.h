#pragma once
// ToolSelectListener: ties a component's OnSelect and OnDeselect to the same events of a tool,
// from Listen to Stop. Stop lets go of the tool that Listen bound, even when the component's
// tool setting has been changed since.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/casting/tool.h"

namespace dabble {

class ToolSelectListener {
 public:
  template <class T>
  void Listen(const Ref<Tool>& tool, T& owner) {
    tool_ = tool;
    if (Tool* t = tool_.Get()) {
      t->OnSelect.Add(&owner, &T::OnSelect);
      t->OnDeselect.Add(&owner, &T::OnDeselect);
    }
  }

  void Stop(const Object& owner) {
    if (Tool* t = tool_.Get()) {
      t->OnSelect.RemoveAll(&owner);
      t->OnDeselect.RemoveAll(&owner);
    }
  }

 private:
  Ref<Tool> tool_;
};

}  // namespace dabble
