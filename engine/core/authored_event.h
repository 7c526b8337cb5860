#pragma once
// AuthoredEvent: a reflected field holding calls written in a scene file, run in order when the
// event is invoked:
//
//   "onClick": [{"target": {"ref": "/Services"}, "call": "MoneyService.AddMoney", "args": [25]},
//               {"call": "SoundHolder.PlayFromSoundPack", "args": ["Pop", 0]}]
//
// Each call names an operation registered in CallableTypes; reading checks the operation, the
// count and type of its arguments and every reference, reporting each problem at its value.
// "target" may be left out for types with an instance of their own (a service). A call whose
// target has been destroyed, or holds no component of the type any more, is skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callable_types.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace dabble {

struct AuthoredCall {
  Ref<SceneObject> target;  // empty: the type's own instance
  std::string call;         // "Type.Operation" as written
  std::vector<CallArg> args;
  std::shared_ptr<const CallableOperation> operation;  // null when the call did not read
};

class AuthoredEvent {
 public:
  std::vector<AuthoredCall> calls;

  bool Empty() const { return calls.empty(); }
  // Runs every call in order, in `scene`, on a copy of the list (a call may change the event).
  void Invoke(Scene& scene) const;

  // The field's trip through scene files, copies and dumps.
  void WriteField(FieldWriter& out) const;
  void ReadField(FieldReader& in);
  void RemapField(const ObjectRemap& map);
  void DumpField(std::string& out) const;
};

// One call's instance: the target's component, or the type's own with no target; null when
// the call is to be skipped.
void* CallInstance(const AuthoredCall& call);

}  // namespace dabble
