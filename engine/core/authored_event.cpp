/*
 * Reads, writes, remaps and runs the call lists of authored events. ReadField passes each array
 * element through ReadCallMembers, whose three read functions share one CallRead. "call" comes
 * first because checking the target and arguments needs the operation it resolves. ReadField then
 * looks for omitted members and clears the operation of a call that failed these checks, which
 * makes CallInstance return null and Invoke skip it.
 */
#include "engine/core/authored_event.h"

#include "engine/core/reflect.h"

namespace dabble {
namespace {

// One call while it is read: which of its members the file gave, and whether all read.
struct CallRead {
  AuthoredCall& call;
  const CallableTypes* types;
  // The saw flags are set on entry to each read function, even when the value is bad, so ReadField
  // can tell an omitted member from a faulty one and does not report it twice.
  bool sawCall = false;
  bool sawTarget = false;
  bool sawArgs = false;
  bool ok = true;
};

CallRead& Reading(void* p) { return *static_cast<CallRead*>(p); }

void ReadOperation(void* p, FieldReader& in) {
  CallRead& c = Reading(p);
  c.sawCall = true;
  if (!in.String(c.call.call)) {
    c.ok = false;
    return;
  }
  const std::string& text = c.call.call;
  // The split is at the first dot: "A.B.C" means type "A" and operation "B.C". ".Open" (dot at 0)
  // and "Door." (dot last) are refused because one half is empty.
  const size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
    in.Problem("expected \"Type.Operation\", found \"" + text + "\"");
    c.ok = false;
    return;
  }
  if (!c.types) {
    in.Problem("no operations can be called from here");
    c.ok = false;
    return;
  }
  c.call.operation = c.types->Find(text);
  if (c.call.operation) return;
  const std::string_view type = std::string_view(text).substr(0, dot);
  if (!c.types->HasType(type)) {
    in.Problem("no callable type \"" + std::string(type) + "\"");
  } else {
    in.Problem(std::string(type) + " has no callable operation \"" + text.substr(dot + 1) +
               "\" (it has " + c.types->OperationsOf(type) + ")");
  }
  c.ok = false;
}

void ReadTarget(void* p, FieldReader& in) {
  CallRead& c = Reading(p);
  c.sawTarget = true;
  Object* target = nullptr;
  const RefMatch match = [](const Object* o) {
    return dynamic_cast<const SceneObject*>(o) != nullptr;
  };
  if (!in.Reference(target, match, typeid(SceneObject))) {
    c.ok = false;
    return;
  }
  c.call.target = Ref<SceneObject>(dynamic_cast<SceneObject*>(target));
  const CallableOperation* op = c.call.operation.get();
  SceneObject* object = c.call.target.Get();
  // Without an operation or a live object there is no component to look for; a missing operation
  // already has its problem from ReadOperation.
  if (!op || !object) return;
  // An empty find means the type was registered as neither a SceneObject nor a Component, so no
  // object can supply its instance.
  if (!op->find) {
    in.Problem(op->typeName + "." + op->name + " takes no target");
    c.ok = false;
  } else if (!op->find(*object)) {
    in.Problem("\"" + object->Name() + "\" has no " + op->typeName);
    c.ok = false;
  }
}

// Stores the value in the CallArg member that ValueOf later reads for the same kind. Integer
// limits come from the parameter type, so an int8_t parameter accepts -128 to 127.
bool ReadArg(const ArgType& type, CallArg& arg, FieldReader& in) {
  arg.type = type;
  switch (type.kind) {
    case ArgKind::Int: return in.Int(arg.integer, type.min, type.max);
    case ArgKind::UInt: return in.UInt(arg.unsignedInteger, type.unsignedMax);
    case ArgKind::Float:
      if (type.singleFloat) {
        float f = 0;
        if (!in.Float(f)) return false;
        arg.number = f;
        return true;
      }
      return in.Double(arg.number);
    case ArgKind::Bool: return in.Bool(arg.boolean);
    case ArgKind::String: return in.String(arg.text);
    case ArgKind::Enum: return in.Enum(*type.type, arg.integer);
    case ArgKind::Reference: {
      Object* target = nullptr;
      if (!in.Reference(target, type.match, *type.type)) return false;
      arg.reference = Ref<Object>(target);
      return true;
    }
  }
  return false;
}

std::string Arguments(size_t n) {
  return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

void ReadArgs(void* p, FieldReader& in) {
  CallRead& c = Reading(p);
  c.sawArgs = true;
  const CallableOperation* op = c.call.operation.get();
  size_t count = 0;
  if (!in.BeginArray(count)) {
    c.ok = false;
    return;
  }
  if (!op) {  // reported at "call"
    in.EndArray();
    return;
  }
  // The count must match exactly, since invoke indexes the arguments by parameter position without
  // a bounds check. Every exit after a successful BeginArray also calls EndArray.
  if (count != op->params.size()) {
    in.EndArray();
    in.Problem(op->typeName + "." + op->name + " takes " + Arguments(op->params.size()) +
               ", found " + std::to_string(count));
    c.ok = false;
    return;
  }
  c.call.args.resize(count);
  for (size_t i = 0; i < count; ++i) {
    in.Element(i);
    // A bad argument does not stop the loop, so the ones after it are still read and checked.
    if (!ReadArg(op->params[i], c.call.args[i], in)) c.ok = false;
  }
  in.EndArray();
}

FieldOps ReadOnly(void (*read)(void*, FieldReader&)) {
  FieldOps o{};
  o.read = read;
  return o;
}
const FieldOps kOperationOps = ReadOnly(&ReadOperation);
const FieldOps kTargetOps = ReadOnly(&ReadTarget);
const FieldOps kArgsOps = ReadOnly(&ReadArgs);

// Here p is a CallRead, whereas WriteCallMembers receives the AuthoredCall itself. Keep "call"
// ahead of the other two.
void ReadCallMembers(void* p, Reflector& r) {
  r.Visit("call", p, kOperationOps, FieldFlags::None);
  r.Visit("target", p, kTargetOps, FieldFlags::None);
  r.Visit("args", p, kArgsOps, FieldFlags::None);
}

void WriteArg(const CallArg& arg, FieldWriter& out) {
  switch (arg.type.kind) {
    case ArgKind::Int: out.Int(arg.integer); break;
    case ArgKind::UInt: out.UInt(arg.unsignedInteger); break;
    case ArgKind::Float:
      // The number was widened from a float when read, so narrowing it here gives back the same
      // value.
      if (arg.type.singleFloat) out.Float(static_cast<float>(arg.number));
      else out.Double(arg.number);
      break;
    case ArgKind::Bool: out.Bool(arg.boolean); break;
    case ArgKind::String: out.String(arg.text); break;
    case ArgKind::Enum: out.Enum(*arg.type.type, arg.integer); break;
    case ArgKind::Reference: out.Reference(arg.reference.Get(), arg.type.match); break;
  }
}

void WriteArgs(const void* p, FieldWriter& out) {
  const auto& call = *static_cast<const AuthoredCall*>(p);
  out.BeginArray();
  for (const CallArg& arg : call.args) WriteArg(arg, out);
  out.EndArray();
}

const FieldOps kArgsWriteOps = [] {
  FieldOps o{};
  o.write = &WriteArgs;
  return o;
}();

void WriteCallMembers(void* p, Reflector& r) {
  auto& call = *static_cast<AuthoredCall*>(p);
  if (call.target.Raw()) r.Field("target", call.target);
  r.Field("call", call.call);
  // Leaving out empty arguments reads back cleanly, because ReadField demands "args" only when the
  // operation has parameters.
  if (!call.args.empty()) {
    r.Visit("args", &call, kArgsWriteOps, FieldFlags::None);
  }
}

}  // namespace

// Raw tells a call written with a target from one without. If that target has since been
// destroyed, the result is null rather than the type's own instance.
void* CallInstance(const AuthoredCall& call) {
  const CallableOperation* op = call.operation.get();
  if (!op) return nullptr;
  if (call.target.Raw()) {
    SceneObject* object = call.target.Get();
    return object && op->find ? op->find(*object) : nullptr;
  }
  return op->fallback ? op->fallback() : nullptr;
}

void AuthoredEvent::Invoke(Scene& scene) const {
  if (calls.empty()) return;
  // The copies also share ownership of their operations, keeping them alive during the loop. Each
  // instance is looked up just before its call, so a target destroyed by an earlier call is
  // skipped.
  const std::vector<AuthoredCall> snapshot = calls;
  for (const AuthoredCall& call : snapshot) {
    if (void* self = CallInstance(call)) call.operation->invoke(self, scene, call.args);
  }
}

void AuthoredEvent::WriteField(FieldWriter& out) const {
  out.BeginArray();
  for (const AuthoredCall& call : calls) {
    out.Struct(const_cast<AuthoredCall*>(&call), &WriteCallMembers);
  }
  out.EndArray();
}

void AuthoredEvent::ReadField(FieldReader& in) {
  size_t count = 0;
  if (!in.BeginArray(count)) return;
  // Calls are built in a local list, so the event keeps its old ones if the array cannot be
  // opened.
  std::vector<AuthoredCall> read(count);
  for (size_t i = 0; i < count; ++i) {
    in.Element(i);
    CallRead c{read[i], in.Callables()};
    if (!in.Struct(&c, &ReadCallMembers)) continue;
    if (!c.sawCall) {
      in.Problem("a call needs \"call\": \"Type.Operation\"");
      c.ok = false;
    }
    const CallableOperation* op = read[i].operation.get();
    // A call with no target can only run on the fallback instance, so a type registered without
    // one must be given a target.
    if (op && !c.sawTarget && !op->fallback) {
      in.Problem(op->typeName + "." + op->name + " needs a \"target\"");
      c.ok = false;
    }
    if (op && !c.sawArgs && !op->params.empty()) {
      in.Problem(op->typeName + "." + op->name + " takes " + Arguments(op->params.size()) +
                 ", found none");
      c.ok = false;
    }
    // A call that did not read runs nothing (the content check has its problem).
    if (!c.ok) read[i].operation.reset();
  }
  in.EndArray();
  calls = std::move(read);
}

void AuthoredEvent::RemapField(const ObjectRemap& map) {
  for (AuthoredCall& call : calls) {
    RemapValue(call.target, map);
    // Only arguments of kind Reference fill this member; for the others it is still the default
    // empty Ref.
    for (CallArg& arg : call.args) RemapValue(arg.reference, map);
  }
}

// Only the call names are dumped, as in ["Door.Open","Lamp.Off"]; a changed target or argument
// does not show.
void AuthoredEvent::DumpField(std::string& out) const {
  out += '[';
  for (size_t i = 0; i < calls.size(); ++i) {
    if (i) out += ',';
    AppendJsonString(out, calls[i].call);
  }
  out += ']';
}

}  // namespace dabble
