/*
 * Turns live scene objects back into the text of a scene file, and single components into JSON.
 * WriteScene lists the file's own assets, then WriteObject walks the tree under each root,
 * stopping at template instances; WriteComponent turns out the components, and Fields runs a new
 * DomWriter over each reflected field. The same roots are handed down throughout, because a
 * reference becomes a path only when its target's tree starts at one of them. What cannot be
 * expressed goes into the shared problem list and writing carries on, so a caller needs both the
 * text and the problems.
 */
#include "engine/scene/scene_writer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/scene/json_print.h"
#include "engine/scene/type_name.h"

namespace dabble {
namespace {

// The path segment naming `object` among its siblings: "Name", or "Name[i]" when an earlier
// sibling has the same name.
std::string Segment(const SceneObject& object, const std::vector<SceneObject*>& siblings) {
  int before = 0;
  int same = 0;
  for (const SceneObject* s : siblings) {
    if (s->Name() != object.Name()) continue;
    if (s == &object) before = same;
    ++same;
  }
  // Once a name is shared, the first holder gets an index too: siblings "A", "B", "A" become
  // "A[0]", "B" and "A[1]".
  if (same <= 1) return object.Name();
  return object.Name() + "[" + std::to_string(before) + "]";
}

std::vector<SceneObject*> Children(const SceneObject& o) {
  std::vector<SceneObject*> out;
  for (size_t i = 0; i < o.ChildCount(); ++i) out.push_back(&o.Child(i));
  return out;
}

// Finds the scene object a reference target belongs to: a component or transform gives its owner,
// an object gives itself. Other kinds give nullptr, which Reference writes as null.
SceneObject* OwnerOf(const Object* target) {
  if (const auto* c = dynamic_cast<const Component*>(target)) return &c->Owner();
  if (const auto* t = dynamic_cast<const Transform*>(target)) return &t->Owner();
  if (const auto* o = dynamic_cast<const SceneObject*>(target)) return const_cast<SceneObject*>(o);
  return nullptr;
}

// Builds the JSON value of one field from the calls made by the field type's write function. Each
// value goes through Put, which places it in the innermost open container. A writer serves one
// field only: with nothing open, a later value would replace the result.
class DomWriter final : public FieldWriter {
 public:
  DomWriter(std::span<SceneObject* const> roots, const SceneLoader& loader, SceneProblems& problems,
            std::string object, std::string field)
      : roots_(roots),
        loader_(loader),
        problems_(problems),
        object_(std::move(object)),
        field_(std::move(field)) {}

  JsonValue Take() { return std::move(result_); }
  void WriteField(const FieldOps& ops, const void* field) {
    if (!ops.write) {
      Fail("this field's type cannot be held in a file");
      // The null keeps an entry for this field in the surrounding array or object.
      Put(JsonValue{});
      return;
    }
    ops.write(field, *this);
  }

  void Null() override { Put(JsonValue{}); }
  void Bool(bool v) override { Put(JsonValue::MakeBool(v)); }
  void Int(int64_t v) override { Put(JsonValue::MakeInt(v)); }
  void UInt(uint64_t v) override { Put(JsonValue::MakeUInt(v)); }
  void Float(float v) override { Put(JsonValue::MakeFloat(v)); }
  void Double(double v) override { Put(JsonValue::MakeDouble(v)); }
  void String(std::string_view v) override { Put(JsonValue::MakeString(v)); }
  // An enum type without a table is written as a number and is no problem. With a table the name
  // is written, so BlendMode::Additive gives "Additive"; a value the table lacks is reported and
  // falls back to its number.
  void Enum(const std::type_info& type, int64_t value) override {
    const EnumNames::Table* table = loader_.Types().enums.Find(type);
    if (!table) {
      Put(JsonValue::MakeInt(value));
      return;
    }
    if (const std::string* name = table->NameOf(value)) {
      Put(JsonValue::MakeString(*name));
      return;
    }
    Fail("the value " + std::to_string(value) + " has no name in " + ReadableTypeName(type));
    Put(JsonValue::MakeInt(value));
  }
  void BeginArray() override { stack_.push_back(Put(JsonValue::MakeArray())); }
  void EndArray() override { stack_.pop_back(); }
  void Struct(void* value, ReflectFn reflect) override {
    JsonValue* object = Put(JsonValue::MakeObject());
    stack_.push_back(object);
    struct Members final : Reflector {
      DomWriter& w;
      JsonValue* object;
      Members(DomWriter& writer, JsonValue* o) : w(writer), object(o) {}
      void Visit(std::string_view name, void* field, const FieldOps& ops, FieldFlags) override {
        // Put moves this key out when the member's value arrives, so it is set anew for each
        // member. A nested struct is put under its key before its own members overwrite it.
        w.nextKey_ = std::string(name);
        w.WriteField(ops, field);
      }
    } members(*this, object);
    reflect(value, members);
    stack_.pop_back();
  }
  void Reference(const Object* target, RefMatch match) override;
  // Assets are written by registry name, never by content, so one that was made in code and has no
  // registry entry is reported and becomes null.
  void Asset(const std::type_info&, const void* asset) override {
    if (!asset) {
      Put(JsonValue{});
      return;
    }
    const AssetRegistry::Entry* e = loader_.Assets().EntryOf(asset);
    if (!e) {
      Fail("an asset that no file names; give it a name in an \"assets\" section");
      Put(JsonValue{});
      return;
    }
    Put(JsonValue::MakeString(e->name));
  }

  void Fail(std::string message) {
    problems_.Add({"(saving)", 0, 0, object_, field_, std::move(message)});
  }

 private:
  // Stores a value as the result when nothing is open, as the next element of an open array, or
  // under nextKey_ in an open object. Returns where the value now lives, so that BeginArray and
  // Struct can open it.
  JsonValue* Put(JsonValue v) {
    if (stack_.empty()) {
      result_ = std::move(v);
      return &result_;
    }
    JsonValue& top = *stack_.back();
    if (top.IsArray()) {
      top.items.push_back(std::move(v));
      return &top.items.back();
    }
    return &top.Add(std::move(nextKey_), std::move(v));
  }

  std::span<SceneObject* const> roots_;
  const SceneLoader& loader_;
  SceneProblems& problems_;
  std::string object_;
  std::string field_;
  JsonValue result_;
  // The open containers, outermost first, pointing into result_. The pointers hold because only
  // the innermost container grows: a parent gets its next entry after its child has been popped.
  // Each push therefore needs its matching pop.
  std::vector<JsonValue*> stack_;
  std::string nextKey_;
};

// Writes a reference as {"ref": path} for a target in this file or {"template": file} for a
// template's root, then adds "component" and "index" if the field's type would accept more than
// one thing on that object. `match` tells whether the field's type accepts a given object.
void DomWriter::Reference(const Object* target, RefMatch match) {
  SceneObject* owner = target ? OwnerOf(target) : nullptr;
  if (!owner) {
    Put(JsonValue{});
    return;
  }
  JsonValue ref = JsonValue::MakeObject();
  // The path from the root; a template's root is named by its file.
  std::vector<const SceneObject*> chain;
  // Runs from the owner up to its root, so the root is last and the path below is built in
  // reverse.
  for (const SceneObject* o = owner; o; o = o->Parent()) chain.push_back(o);
  const SceneObject& root = *chain.back();
  const bool inFile = std::find(roots_.begin(), roots_.end(), &root) != roots_.end();
  if (!inFile) {
    const std::string* file = root.IsTemplate() ? loader_.TemplateFileOf(root) : nullptr;
    // A template file's name stands for its root alone, so a target deeper in a template's tree (a
    // chain longer than 1) cannot be named.
    if (!file || chain.size() > 1) {
      Fail("a reference to an object outside the file that is not a template file's root");
      Put(JsonValue{});
      return;
    }
    ref.Add("template", JsonValue::MakeString(*file));
  } else {
    std::string path;
    const std::vector<SceneObject*> roots(roots_.begin(), roots_.end());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const SceneObject* o = *it;
      path += '/';
      // A root has no parent, so its siblings are the file's other roots. The second of two "Play"
      // children of "Menu" under the root "UI" gives "/UI/Menu/Play[1]".
      path += Segment(*o, o->Parent() ? Children(*o->Parent()) : roots);
    }
    ref.Add("ref", JsonValue::MakeString(path));
  }
  // Say which component when the field's type alone does not.
  std::vector<const Object*> candidates;
  const auto offer = [&](const Object* o) {
    if (match(o)) candidates.push_back(o);
  };
  // The order of these offers is what "index" counts in: the object, its transform, then its
  // components.
  offer(owner);
  offer(&owner->GetTransform());
  for (size_t i = 0; i < owner->ComponentCount(); ++i) offer(&owner->ComponentAt(i));
  // Example: a field accepts any collider and the object has a SphereCollider and two
  // BoxColliders. Of 3 candidates 2 share the target's type, so the second box gets "component":
  // "BoxCollider" and "index": 1. With just the two boxes the type would narrow nothing, so only
  // the index is written.
  if (candidates.size() > 1) {
    const auto* entry = loader_.Types().components.Find(std::type_index(typeid(*target)));
    std::vector<const Object*> same;
    for (const Object* c : candidates) {
      if (std::type_index(typeid(*c)) == std::type_index(typeid(*target))) same.push_back(c);
    }
    if (entry && same.size() < candidates.size()) {
      ref.Add("component", JsonValue::MakeString(entry->name));
    } else {
      // Without a usable type name the index has to count over all candidates.
      same = candidates;
    }
    if (same.size() > 1) {
      const auto at = std::find(same.begin(), same.end(), target) - same.begin();
      ref.Add("index", JsonValue::MakeInt(at));
    }
  }
  Put(std::move(ref));
}

// The component's fields as (name, value) in Reflect order.
std::vector<JsonValue::Member> Fields(const Component& component,
                                      std::span<SceneObject* const> roots,
                                      const SceneLoader& loader, SceneProblems& problems,
                                      const std::string& object, const std::string& type) {
  struct Collect final : Reflector {
    std::span<SceneObject* const> roots;
    const SceneLoader& loader;
    SceneProblems& problems;
    const std::string& object;
    const std::string& type;
    std::vector<JsonValue::Member> out;
    Collect(std::span<SceneObject* const> r, const SceneLoader& l, SceneProblems& p,
            const std::string& o, const std::string& t)
        : roots(r), loader(l), problems(p), object(o), type(t) {}
    void Visit(std::string_view name, void* field, const FieldOps& ops, FieldFlags) override {
      // A new writer for each field ties its problems to "Type.field"; members of a nested struct
      // report under the outer field's name.
      DomWriter w(roots, loader, problems, object, type + "." + std::string(name));
      w.WriteField(ops, field);
      out.emplace_back(std::string(name), w.Take());
    }
  } collect(roots, loader, problems, object, type);
  // Reflect needs a non-const component, but Collect only hands the field pointers to WriteField,
  // which takes them as const.
  const_cast<Component&>(component).Reflect(collect);
  // A member of a local is not moved implicitly, so without std::move the vector would be copied.
  return std::move(collect.out);
}

// Writes only the parts that differ from position 0, identity rotation and scale 1, so an unmoved
// object gives an empty object, which WriteObject leaves out. With `full` all three are written.
JsonValue WritePlacement(const Transform& t, bool full = false) {
  JsonValue placement = JsonValue::MakeObject();
  const auto vec = [](const Vec3& v) {
    JsonValue a = JsonValue::MakeArray();
    for (int i = 0; i < 3; ++i) a.items.push_back(JsonValue::MakeFloat(v[i]));
    return a;
  };
  if (full || t.LocalPosition() != Vec3(0.0f)) placement.Add("position", vec(t.LocalPosition()));
  const Quat& q = t.LocalRotation();
  if (full || q != IdentityRotation()) {
    JsonValue a = JsonValue::MakeArray();
    for (const float c : {q.x, q.y, q.z, q.w}) a.items.push_back(JsonValue::MakeFloat(c));
    placement.Add("rotation", std::move(a));
  }
  if (full || t.LocalScale() != Vec3(1.0f)) placement.Add("scale", vec(t.LocalScale()));
  return placement;
}

JsonValue WriteObject(const SceneObject& o, std::span<SceneObject* const> roots,
                      const SceneLoader& loader, SceneProblems& problems,
                      const SceneWriteOptions& options) {
  JsonValue json = JsonValue::MakeObject();
  json.Add("name", JsonValue::MakeString(o.Name()));
  if (const std::string* file = loader.InstanceFileOf(o)) {
    // The instance as its file builds it; its own placement is written in full, as the
    // template's root may differ from it in any of them.
    json.Add("instance", JsonValue::MakeString(*file));
    // Written even when true or 0, since the template's root may hold other values. Components and
    // children are left to the template file.
    json.Add("active", JsonValue::MakeBool(o.ActiveSelf()));
    json.Add("layer", JsonValue::MakeInt(o.Layer()));
    json.Add("transform", WritePlacement(o.GetTransform(), true));
    return json;
  }
  if (!o.ActiveSelf()) json.Add("active", JsonValue::MakeBool(false));
  if (o.Layer() != 0) json.Add("layer", JsonValue::MakeInt(o.Layer()));
  JsonValue placement = WritePlacement(o.GetTransform());
  if (!placement.members.empty()) json.Add("transform", std::move(placement));
  JsonValue components = JsonValue::MakeArray();
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    const Component& c = o.ComponentAt(i);
    if (!c.IsAlive()) continue;
    components.items.push_back(WriteComponent(c, roots, loader, problems, options));
    // Null means the component's type is unregistered; WriteComponent has already reported it, and
    // the list must not hold a null.
    if (components.items.back().kind == JsonValue::Kind::Null) components.items.pop_back();
  }
  if (!components.items.empty()) json.Add("components", std::move(components));
  JsonValue children = JsonValue::MakeArray();
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    if (o.Child(i).IsAlive()) {
      children.items.push_back(WriteObject(o.Child(i), roots, loader, problems, options));
    }
  }
  if (!children.items.empty()) json.Add("children", std::move(children));
  return json;
}

}  // namespace

// Writes the type name, then "enabled" and the fields that differ from a newly made component of
// the same type; with allFields, everything. Returns null if the type is not registered.
JsonValue WriteComponent(const Component& component, std::span<SceneObject* const> roots,
                         const SceneLoader& loader, SceneProblems& problems,
                         const SceneWriteOptions& options) {
  const std::string object = component.Owner().Path();
  const auto* entry = loader.Types().components.Find(std::type_index(typeid(component)));
  if (!entry) {
    problems.Add({"(saving)",
                  0,
                  0,
                  object,
                  {},
                  "a component of the unregistered type " +
                      ReadableTypeName(std::type_index(typeid(component)))});
    return JsonValue{};
  }
  JsonValue json = JsonValue::MakeObject();
  json.Add("component", JsonValue::MakeString(entry->name));
  const std::unique_ptr<Component> fresh = entry->make();
  if (options.allFields || component.IsEnabled() != fresh->IsEnabled()) {
    json.Add("enabled", JsonValue::MakeBool(component.IsEnabled()));
  }
  std::vector<JsonValue::Member> fields =
      Fields(component, roots, loader, problems, object, entry->name);
  std::vector<JsonValue::Member> defaults;
  if (!options.allFields) {
    SceneProblems ignored;  // a fresh component's defaults are never written out
    defaults = Fields(*fresh, roots, loader, ignored, object, entry->name);
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    // Both lists come from the same Reflect, so equal positions mean the same field. Values are
    // compared as printed text, which covers nested arrays and structs as well; a field whose
    // default prints the same is skipped.
    if (!options.allFields && i < defaults.size() &&
        PrintJsonCompact(fields[i].second) == PrintJsonCompact(defaults[i].second)) {
      continue;
    }
    json.members.push_back(std::move(fields[i]));
  }
  return json;
}

// Returns the text of the scene file and leaves saving it to the caller. Objects and components no
// longer alive are left out.
std::string WriteScene(std::span<SceneObject* const> roots, const SceneLoader& loader,
                       std::string_view sceneFile, SceneProblems& problems,
                       const SceneWriteOptions& options) {
  JsonValue file = JsonValue::MakeObject();
  std::vector<const AssetRegistry::Entry*> own;
  for (const auto& e : loader.Assets().All()) {
    // Only assets defined in this very file are written; those from shared or template files stay
    // there and are referred to by name. The match is on the path's exact text, so sceneFile must
    // be spelled as it was when loaded.
    if (e.file == sceneFile) own.push_back(&e);
  }
  // Sorting by name keeps the output independent of the registry's order.
  std::sort(own.begin(), own.end(), [](auto* a, auto* b) { return a->name < b->name; });
  if (!own.empty()) {
    JsonValue& assets = file.Add("assets", JsonValue::MakeObject());
    for (const auto* e : own) assets.Add(e->name, e->definition);
  }
  JsonValue& objects = file.Add("objects", JsonValue::MakeArray());
  for (SceneObject* root : roots) {
    if (root->IsAlive())
      objects.items.push_back(WriteObject(*root, roots, loader, problems, options));
  }
  return PrintJson(file);
}

}  // namespace dabble
