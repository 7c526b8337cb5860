/*
 * Turns JSON content files into scene objects, components and assets, and gathers problems with
 * their place in the file while it goes on with the rest. LoadScene and LoadTemplate go through
 * Open, which parses a file once, and BuildFile, which registers the file's assets, makes its
 * object tree through CreateTree and CreateInstance, and only then reads the components' fields,
 * so that a reference can name an object declared further down. Values are read by ValueReader,
 * driven by ObjectReflector for structs and by DefinitionParams for assets. LoadAssetFiles has to
 * run before a scene that names assets from the assets folder.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/scene/content_file.h"
#include "engine/scene/json_parse.h"
#include "engine/scene/late_assets.h"
#include "engine/scene/late_files.h"
#include "engine/scene/type_name.h"

namespace dabble {
namespace {

using Kind = JsonValue::Kind;

// A content file as the loader keeps it. Pending assets and components hold pointers into `root`,
// so it must not be moved or changed once it has been parsed.
struct SourceFile {
  std::string name;  // relative to the folder, as written in messages
  std::string text;
  std::unique_ptr<LineIndex> lines;
  JsonValue root;
  bool parsed = false;
  // Set by the first RegisterAssets. A template file used by five instances is registered five
  // times, and without this flag its asset names would be reported as defined twice.
  bool assetsMade = false;
  bool templateKeysChecked = false;
};

// Where the paths of one tree's references start: a file's roots, or the root of a template
// file's instance (under the name its file gives it, whatever the instance renames it to).
struct Scope {
  SourceFile* file;
  std::vector<std::pair<std::string, SceneObject*>> roots;
};

// A component that has been added to its object but whose fields are not read yet. `json` points
// into the file's tree and `scope` into Build::scopes; both must stay put until ReadComponents has
// run.
struct PendingComponent {
  Component* component;
  const ComponentTypes::Entry* type;
  const JsonValue* json;
  Scope* scope;
};

// One file's objects while they are built: references resolve among its roots.
struct Build {
  Scene& scene;
  bool asTemplates;
  std::deque<Scope> scopes;  // stable addresses: pending components point into it
  std::vector<SceneObject*> roots;
  std::vector<PendingComponent> components;
  std::vector<SceneObject*> inactive;
  int depth = 0;  // of the objects being made, roots at 0
};

// Content nests a few levels; these bound the recursion of loading (and of everything that walks
// the trees later) far above that and far below what exhausts a stack.
constexpr int kMaxObjectDepth = 256;
constexpr size_t kMaxTemplateDepth = 32;
// Instances copy their template's tree, so a few files can ask for exponentially many objects:
// a scene takes at most this many from the files.
constexpr size_t kMaxObjects = 100000;

// The index in "Name[2]", or -1 for a plain name.
int SplitIndex(std::string_view& segment) {
  // "Wheel[2]" has 8 characters with '[' at 5, so digits is the 8 - 5 - 2 = 1 character "2": the
  // segment becomes "Wheel" and 2 is returned. "Wheel[]", "Wheel[x]", "Wheel[-1]" and a number too
  // big for int return -1 with the segment left whole, so they are looked up as plain names.
  if (segment.size() < 3 || segment.back() != ']') return -1;
  const size_t open = segment.rfind('[');
  if (open == std::string_view::npos) return -1;
  int index = 0;
  const auto digits = segment.substr(open + 1, segment.size() - open - 2);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) return -1;
  segment = segment.substr(0, open);
  return index;
}

}  // namespace

// The state behind a SceneLoader, kept across its loads. The steps call one another recursively,
// since a component may name a template whose own components name assets and further templates;
// templateStack and makingAssets are what stop such a chain from running in circles.
struct SceneLoader::Impl {
  const SceneTypes& types;
  std::filesystem::path folder;
  AssetRegistry assets;
  SceneProblems problems;
  std::unordered_map<std::string, std::unique_ptr<SourceFile>> files;
  // Keyed by scene and file name, so two scenes get a tree each. A null value records a build that
  // failed; later references get it back without a second report.
  std::map<std::pair<const Scene*, std::string>, SceneObject*> templates;
  std::unordered_map<const SceneObject*, std::string> instances;  // root -> template file
  std::vector<std::string> templateStack;  // the template files being built, outermost first
  struct PendingAsset {
    SourceFile* file;
    const JsonValue* definition;
  };
  // Definitions that are registered but not made yet. An entry stays until MakeAsset ends, so a
  // name found both here and in makingAssets belongs to an asset under construction.
  std::unordered_map<std::string, PendingAsset> pendingAssets;
  std::unordered_set<std::string> makingAssets;
  bool assetFilesLoaded = false;
  std::unordered_map<const Scene*, size_t> objectsMade;  // by this loader, in each scene
  std::shared_ptr<LateFiles> late = std::make_shared<LateFiles>();
  // The assets named while one is being made (it waits for whatever they wait for).
  std::vector<const void*>* named = nullptr;

  Impl(const SceneTypes& t, std::filesystem::path f) : types(t), folder(std::move(f)) {}

  void ShareLateFiles(Scene& scene) {
    if (!late->Empty() && !scene.FindService<LateAssets>())
      scene.SetService(std::make_unique<LateAssets>(scene, late));
  }

  void Problem(const SourceFile& file, uint32_t offset, std::string object, std::string field,
               std::string message) {
    SceneProblem p;
    p.file = file.name;
    if (file.lines) {
      const TextPosition at = file.lines->At(offset);
      p.line = at.line;
      p.column = at.column;
    }
    p.object = std::move(object);
    p.field = std::move(field);
    p.message = std::move(message);
    problems.Add(std::move(p));
  }

  // The file, read and parsed once; nullptr after reporting why it cannot be used.
  SourceFile* Open(const std::string& name, const SourceFile* from, uint32_t offset,
                   const std::string& object, const std::string& field) {
    // The table is keyed by the name as written, so a file has to be spelt the same way everywhere
    // to count as one. A hit on a file that failed returns null quietly, because its problem was
    // added the first time.
    if (auto it = files.find(name); it != files.end()) {
      return it->second->parsed ? it->second.get() : nullptr;
    }
    auto file = std::make_unique<SourceFile>();
    file->name = name;
    SourceFile* f = file.get();
    // Entered before reading, so that each failure below leaves an entry with `parsed` still
    // false. `f` stays valid when the table grows, since the table holds the file by pointer.
    files.emplace(name, std::move(file));
    ContentFileRead read = ReadContentFile(folder / name, kMaxContentFileBytes);
    if (!read.Ok()) {
      const std::string why = read.Reason(kMaxContentFileBytes) + " " + QuoteForMessage(name);
      if (from) Problem(*from, offset, object, field, why);
      else problems.Add({name, 0, 0, {}, {}, why});
      return nullptr;
    }
    f->text = std::move(read.bytes);
    f->lines = std::make_unique<LineIndex>(f->text);
    JsonParseResult parsed = ParseJson(f->text);
    if (!parsed.Ok()) {
      Problem(*f, static_cast<uint32_t>(parsed.errorOffset), {}, {},
              "malformed JSON: " + parsed.error);
      return nullptr;
    }
    f->root = std::move(parsed.root);
    f->parsed = true;
    if (!f->root.IsObject()) {
      Problem(*f, f->root.offset, {}, {}, "a content file holds one object");
      f->parsed = false;
      return nullptr;
    }
    return f;
  }

  void CheckKeys(const SourceFile& file, const JsonValue& object,
                 std::initializer_list<std::string_view> allowed, const std::string& path,
                 const std::string& what) {
    for (const auto& [key, value] : object.members) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
        Problem(file, value.offset, path, {},
                "unknown key " + QuoteForMessage(key) + " in " + what);
      }
    }
  }

  // "a.json -> b.json -> next": the templates being built, then `next`, long chains elided.
  std::string TemplateChain(const std::string& next) const {
    std::string chain;
    for (size_t i = 0; i < templateStack.size(); ++i) {
      // With 10 templates, 0 to 2 are written, then the dots at i = 3; i becomes 6 and the loop's
      // own step makes it 7, so 7 to 9 follow. With 8 or fewer all of them are written.
      if (templateStack.size() > 8 && i == 3) {
        chain += "... -> ";
        i = templateStack.size() - 4;
        continue;
      }
      chain += ShortForMessage(templateStack[i], 60) + " -> ";
    }
    return chain + ShortForMessage(next, 60);
  }
  // Reports a template that cannot be built here: one that includes itself, or one nested too
  // deep. False when it can be.
  bool TemplateRefused(const std::string& name, const SourceFile& from, uint32_t offset,
                       const std::string& object, const std::string& field) {
    // Only templates still being built are on the stack, so a template may be used many times side
    // by side but not inside itself.
    if (std::find(templateStack.begin(), templateStack.end(), name) != templateStack.end()) {
      Problem(from, offset, object, field, "the template includes itself: " + TemplateChain(name));
      return true;
    }
    if (templateStack.size() >= kMaxTemplateDepth) {
      Problem(from, offset, object, field,
              "templates nest deeper than " + std::to_string(kMaxTemplateDepth) +
                  " levels: " + TemplateChain(name));
      return true;
    }
    return false;
  }

  void RegisterAssets(SourceFile& file);
  void MakeAsset(const std::string& name);
  // Makes a registered asset on first demand, which lets a definition use one that comes later in
  // its file. The second lookup is needed because making can fail, and the result is then null.
  // Asking for an asset that is still under construction ends in the "needs itself" report of
  // MakeAsset.
  const AssetRegistry::Entry* FindAsset(const std::string& name) {
    if (const auto* e = assets.Find(name)) return e;
    if (pendingAssets.count(name)) MakeAsset(name);
    return assets.Find(name);
  }
  SceneObject* CreateTree(Build& b, Scope& scope, const JsonValue& json, SceneObject* parent);
  SceneObject* CreateInstance(Build& b, Scope& scope, const JsonValue& json, SceneObject* parent);
  // Reads "active", "layer" or "transform" of an object; false for any other key.
  bool ReadPlacement(Build& b, Scope& scope, SceneObject& object, const std::string& key,
                     const JsonValue& value);
  // The template file's tree, its keys checked once; nullptr after reporting why not.
  const JsonValue* TemplateTree(SourceFile& file);
  void ReadComponents(Build& b);
  std::vector<SceneObject*> BuildFile(Scene& scene, SourceFile& file, const JsonValue& objects,
                                      bool asTemplates, bool singleRoot);
  SceneObject* LoadTemplate(Scene& scene, const std::string& name, const SourceFile* from,
                            uint32_t offset, const std::string& object, const std::string& field);
};

namespace {

// Reads one value at a time for the fields' codecs, reporting each problem at the value.
class ValueReader final : public FieldReader {
 public:
  // `object` and `label` begin each message: the object's path, and the component type or "params"
  // that field names are appended to. `build`, `scope` and `holder` are used by Reference alone
  // and are null for asset definitions.
  ValueReader(SceneLoader::Impl& impl, SourceFile& file, Build* build, const Scope* scope,
              SceneObject* holder, std::string object, std::string label)
      : impl_(impl),
        file_(file),
        build_(build),
        scope_(scope),
        holder_(holder),
        object_(std::move(object)),
        label_(std::move(label)) {}

  // Reads `value` into `field` as the field `name`; with a `range`, every number of it must lie
  // in the range.
  void ReadField(std::string_view name, const JsonValue& value, void* field, const FieldOps& ops,
                 FieldFlags flags = FieldFlags::None, const FieldRange* range = nullptr) {
    // Cursor, flags and range are saved and put back around the codec, because it may come back
    // here for nested fields. A field inside a struct therefore goes by its own range, while the
    // numbers of an array read for this field all share this one.
    path_.push_back({name, 0, false});
    const JsonValue* saved = cur_;
    const FieldFlags savedFlags = flags_;
    const FieldRange* savedRange = range_;
    cur_ = &value;
    flags_ = flags;
    range_ = range;
    if (ops.read) {
      ops.read(field, *this);
    } else {
      Fail("this field's type cannot be held in a file");
    }
    cur_ = saved;
    flags_ = savedFlags;
    range_ = savedRange;
    path_.pop_back();
  }
  void ReadStructAt(const JsonValue& value, void* target, ReflectFn reflect,
                    std::initializer_list<std::string_view> extraKeys = {}) {
    const JsonValue* saved = cur_;
    cur_ = &value;
    ReadObject(target, reflect, extraKeys);
    cur_ = saved;
  }

  // Points the reader at `value`, named `name` (asset definitions read outside any field).
  void SetCursor(const JsonValue* value, std::string_view name) {
    // A non-null value pushes one path segment and null pops it, so the calls come in pairs. The
    // name is copied to cursorName_ because segments hold only views; an empty name adds nothing
    // to the label.
    cur_ = value;
    if (value) {
      cursorName_ = std::string(name);
      path_.push_back({cursorName_, 0, false});
    } else if (!path_.empty()) {
      path_.pop_back();
    }
  }

  void UnknownField(std::string_view name, const JsonValue& value) {
    path_.push_back({name, 0, false});
    const JsonValue* saved = cur_;
    cur_ = &value;
    Fail("unknown field");
    cur_ = saved;
    path_.pop_back();
  }

  void Fail(std::string message) {
    impl_.Problem(file_, cur_ ? cur_->offset : 0, object_, FieldLabel(), std::move(message));
  }
  void Problem(std::string message) override { Fail(std::move(message)); }
  const CallableTypes* Callables() const override { return &impl_.types.callables; }
  // The label "Light" with the segments colors, [2] and r gives "Light.colors[2].r". Empty names
  // are skipped, so a problem with a whole definition shows the label alone.
  std::string FieldLabel() const {
    std::string out = label_;
    for (const auto& s : path_) {
      if (s.isIndex) {
        out += '[' + std::to_string(s.index) + ']';
      } else if (!s.name.empty()) {
        if (!out.empty()) out += '.';
        out += s.name;
      }
    }
    return out;
  }

  // Bool, Int, UInt, Float, Double and String write `out` only after every check has passed, so a
  // bad value leaves the field with what it held before.
  bool Bool(bool& out) override {
    if (cur_->kind != Kind::Bool) return Expected("true or false");
    out = cur_->boolean;
    return true;
  }
  bool Int(int64_t& out, int64_t min, int64_t max) override {
    if (cur_->kind == Kind::Int) {
      if (cur_->integer < min || cur_->integer > max) return OutOfRange(min, max);
      if (!InFieldRange(static_cast<double>(cur_->integer))) return false;
      out = cur_->integer;
      return true;
    }
    if (cur_->kind == Kind::UInt) {
      // Compared as unsigned, because a UInt may be above what int64_t can hold; past this test
      // the cast below keeps the value. It relies on `max` being 0 or more.
      if (cur_->unsignedInteger > static_cast<uint64_t>(max)) return OutOfRange(min, max);
      if (!InFieldRange(static_cast<double>(cur_->unsignedInteger))) return false;
      out = static_cast<int64_t>(cur_->unsignedInteger);
      return true;
    }
    return Expected("a whole number");
  }
  bool UInt(uint64_t& out, uint64_t max) override {
    // Negative numbers are refused before the cast below, which would turn -1 into
    // 18446744073709551615.
    if (cur_->kind == Kind::Int && cur_->integer < 0) return OutOfRange(0, max);
    if (cur_->kind == Kind::Int || cur_->kind == Kind::UInt) {
      const uint64_t v =
          cur_->kind == Kind::Int ? static_cast<uint64_t>(cur_->integer) : cur_->unsignedInteger;
      if (v > max) return OutOfRange(0, max);
      if (!InFieldRange(static_cast<double>(v))) return false;
      out = v;
      return true;
    }
    return Expected("a whole number");
  }
  bool Float(float& out) override {
    if (cur_->kind == Kind::String) {
      float nonFinite = 0;
      // The three spellings NonFinite knows are let through only for a field flagged for them, and
      // then skip the range check. Any other string falls through to NumberValue, which reports
      // that a number is expected.
      if (NonFinite(cur_->text, nonFinite)) {
        if (!HasFlag(flags_, FieldFlags::NonFinite)) return Expected("a finite number");
        out = nonFinite;
        return true;
      }
    }
    double d = 0;
    if (!NumberValue(d)) return false;
    float f = 0;
    if (cur_->kind == Kind::Float && !cur_->text.empty()) {
      // Straight from the text: reading through a double could round twice.
      const auto [end, ec] =
          std::from_chars(cur_->text.data(), cur_->text.data() + cur_->text.size(), f);
      if (ec == std::errc::result_out_of_range) return Fail("too large for a float"), false;
      if (ec != std::errc()) f = static_cast<float>(d);
    } else {
      f = static_cast<float>(d);
    }
    if (!std::isfinite(f)) return Fail("too large for a float"), false;
    // Tested after rounding, so the range holds for the float that is stored and not just for the
    // number as written.
    if (!InFieldRange(f)) return false;
    out = f;
    return true;
  }
  bool Double(double& out) override {
    if (cur_->kind == Kind::String) {
      float f;
      if (NonFinite(cur_->text, f)) {
        if (!HasFlag(flags_, FieldFlags::NonFinite)) return Expected("a finite number");
        out = f;
        return true;
      }
    }
    double d = 0;
    if (!NumberValue(d)) return false;
    if (!InFieldRange(d)) return false;
    out = d;
    return true;
  }
  bool String(std::string& out) override {
    if (cur_->kind != Kind::String) return Expected("a string");
    out = cur_->text;
    return true;
  }
  bool Enum(const std::type_info& type, int64_t& out) override {
    const EnumNames::Table* table = impl_.types.enums.Find(type);
    if (!table) return Int(out, INT32_MIN, INT32_MAX);
    if (cur_->kind == Kind::String && table->ValueOf(cur_->text, out)) return true;
    Fail("expected one of " + table->List() + ", found " + Describe(*cur_));
    return false;
  }
  bool Floats(float* out, int count) override { return Numbers(out, count); }
  bool Bytes(uint8_t* out, int count) override { return Numbers(out, count); }
  bool Ints(int* out, int count) override { return Numbers(out, count); }
  // The Euler form is read into `degrees` first, so q is touched only when all three numbers were
  // good. "euler" has to be the object's one key.
  bool Rotation(float* q) override {
    if (cur_->kind == Kind::Object) {
      const JsonValue* euler = cur_->Find("euler");
      if (!euler || cur_->members.size() != 1) {
        return Expected("[x, y, z, w] or {\"euler\": [x, y, z]}");
      }
      float degrees[3];
      // Cursor and path are moved by hand here, so that a bad second angle is reported as
      // transform.rotation.euler[1].
      path_.push_back({"euler", 0, false});
      const JsonValue* saved = cur_;
      cur_ = euler;
      const bool ok = Numbers(degrees, 3);
      cur_ = saved;
      path_.pop_back();
      if (!ok) return false;
      const Quat r = Euler(degrees[0], degrees[1], degrees[2]);
      q[0] = r.x, q[1] = r.y, q[2] = r.z, q[3] = r.w;
      return true;
    }
    if (cur_->kind != Kind::Array) return Expected("[x, y, z, w] or {\"euler\": [x, y, z]}");
    return Numbers(q, 4);
  }
  // The order is BeginArray, then Element before each item is read, with an index below `count`,
  // then EndArray. On false nothing was pushed and EndArray must not follow. The stack in arrays_
  // lets Element find its array again after a nested array has moved the cursor.
  bool BeginArray(size_t& count) override {
    if (cur_->kind != Kind::Array) return Expected("an array");
    arrays_.push_back(cur_);
    path_.push_back({{}, 0, true});
    count = cur_->items.size();
    return true;
  }
  void Element(size_t index) override {
    cur_ = &arrays_.back()->items[index];
    path_.back().index = index;
  }
  void EndArray() override {
    cur_ = arrays_.back();
    arrays_.pop_back();
    path_.pop_back();
  }
  bool Struct(void* value, ReflectFn reflect) override {
    if (cur_->kind != Kind::Object) return Expected("an object");
    ReadObject(value, reflect, {});
    return true;
  }
  bool Reference(Object*& out, RefMatch match, const std::type_info& type) override;
  bool Asset(std::shared_ptr<void>& out, const std::type_info& type) override {
    if (cur_->kind == Kind::Null) {
      out.reset();
      return true;
    }
    if (cur_->kind != Kind::String) return Expected("an asset name");
    const AssetRegistry::Entry* e = impl_.FindAsset(cur_->text);
    if (!e) return Fail("unknown asset " + QuoteForMessage(cur_->text)), false;
    std::shared_ptr<void> p = e->handle.As(type);
    if (!p) {
      Fail("the asset " + QuoteForMessage(cur_->text) + " is a " +
           impl_.types.assets.NameOf(e->handle.Type()) + ", not a " +
           impl_.types.assets.NameOf(type));
      return false;
    }
    // Noted after FindAsset has returned: an asset made during that call collects its own list,
    // and `named` is back to the outer one by now.
    if (impl_.named) impl_.named->push_back(p.get());
    out = std::move(p);
    return true;
  }

  void ReadObject(void* value, ReflectFn reflect, std::initializer_list<std::string_view> extra);

 private:
  struct Segment {
    std::string_view name;
    size_t index;
    bool isIndex;
  };

  static std::string Describe(const JsonValue& v) {
    if (v.kind == Kind::String) return QuoteForMessage(v.text);
    if (v.kind == Kind::Array) return "an array of " + std::to_string(v.items.size());
    return v.KindName();
  }
  bool Expected(const std::string& what) {
    Fail("expected " + what + ", found " + Describe(*cur_));
    return false;
  }
  template <class A, class B>
  bool OutOfRange(A min, B max) {
    std::string found = cur_->kind == Kind::Int ? std::to_string(cur_->integer)
                                                : std::to_string(cur_->unsignedInteger);
    Fail(found + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    return false;
  }
  // Whether a number read for the current field lies in its range (reported when not).
  bool InFieldRange(double value) {
    // For a position whose text is 2e5 under the range -1e5..1e5 the message reads "2e5 is outside
    // -100000..100000". The number is shown as written when its text was kept, else as NumberText
    // prints it.
    if (!range_ || range_->Holds(value)) return true;
    const std::string written = cur_->kind == Kind::Float && !cur_->text.empty()
                                    ? ShortForMessage(cur_->text, 40)
                                    : NumberText(value);
    Fail(written + " is outside " + NumberText(range_->min) + ".." + NumberText(range_->max));
    return false;
  }
  static std::string NumberText(double value) {
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart, and the longest such text
    // fits well inside the buffer.
    std::snprintf(buf, sizeof buf, "%.9g", value);
    return buf;
  }
  static bool NonFinite(const std::string& text, float& out) {
    if (text == "Infinity") out = INFINITY;
    else if (text == "-Infinity") out = -INFINITY;
    else if (text == "NaN") out = NAN;
    else return false;
    return true;
  }
  bool NumberValue(double& out) {
    switch (cur_->kind) {
      case Kind::Int: out = static_cast<double>(cur_->integer); return true;
      case Kind::UInt: out = static_cast<double>(cur_->unsignedInteger); return true;
      case Kind::Float: out = cur_->number; return true;
      default: return Expected("a number");
    }
  }
  template <class T>
  bool Numbers(T* out, int count) {
    if (cur_->kind != Kind::Array || cur_->items.size() != static_cast<size_t>(count)) {
      return Expected("an array of " + std::to_string(count) + " numbers");
    }
    bool ok = true;
    size_t n;
    BeginArray(n);
    for (int i = 0; i < count; ++i) {
      Element(static_cast<size_t>(i));
      if constexpr (std::is_same_v<T, float>) {
        // Float is called before `ok` is looked at, so each bad element gets its own report. Good
        // elements are written even when the read as a whole fails.
        ok = Float(out[i]) && ok;
      } else {
        int64_t v = 0;
        const bool read = Int(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        if (read) out[i] = static_cast<T>(v);
        ok = read && ok;
      }
    }
    EndArray();
    return ok;
  }

  SceneLoader::Impl& impl_;
  SourceFile& file_;
  Build* build_;        // null outside a file's objects (asset definitions)
  const Scope* scope_;  // where absolute paths start
  SceneObject* holder_;
  std::string object_;
  std::string label_;
  const JsonValue* cur_ = nullptr;
  std::vector<Segment> path_;
  std::vector<const JsonValue*> arrays_;
  std::string cursorName_;
  FieldFlags flags_ = FieldFlags::None;  // of the field being read
  const FieldRange* range_ = nullptr;    // of the field being read, or null
};

// Visits a reflected struct's fields, reading each from the member of its name.
class ObjectReflector final : public Reflector {
 public:
  // Keeps one flag for each member of the object, set when a field reads it; ReportUnknown goes by
  // the flags still unset.
  ObjectReflector(ValueReader& reader, const JsonValue& object)
      : reader_(reader), object_(object), used_(object.members.size(), false) {}
  void Visit(std::string_view name, void* field, const FieldOps& ops, FieldFlags flags) override {
    Read(name, field, ops, flags, nullptr);
  }
  void VisitInRange(std::string_view name, void* field, const FieldOps& ops, FieldFlags flags,
                    const FieldRange& range) override {
    Read(name, field, ops, flags, &range);
  }
  // Reports every member no field read, except `extra`.
  void ReportUnknown(std::initializer_list<std::string_view> extra) {
    for (size_t i = 0; i < used_.size(); ++i) {
      const auto& [key, value] = object_.members[i];
      if (used_[i] || std::find(extra.begin(), extra.end(), key) != extra.end()) continue;
      reader_.UnknownField(key, value);
    }
  }

 private:
  void Read(std::string_view name, void* field, const FieldOps& ops, FieldFlags flags,
            const FieldRange* range) {
    const int i = object_.IndexOf(name);
    // A field with no member in the file is left alone, so the value it already has serves as its
    // default.
    if (i < 0) return;
    used_[static_cast<size_t>(i)] = true;
    reader_.ReadField(name, object_.members[static_cast<size_t>(i)].second, field, ops, flags,
                      range);
  }

  ValueReader& reader_;
  const JsonValue& object_;
  std::vector<bool> used_;
};

void ValueReader::ReadObject(void* value, ReflectFn reflect,
                             std::initializer_list<std::string_view> extra) {
  // Bound before reflecting, because cur_ moves to one member after another while fields are read.
  // Unknown keys can be told only once all fields have been visited.
  const JsonValue& object = *cur_;
  ObjectReflector r(*this, object);
  reflect(value, r);
  r.ReportUnknown(extra);
}

// Works in two stages: a path or a template file gives an object, then that object, its transform
// and its components are tested with `match` to find the one that fits the field. `out` is written
// for null and at the very end, so a failed reference leaves the field alone.
bool ValueReader::Reference(Object*& out, RefMatch match, const std::type_info& type) {
  if (cur_->kind == Kind::Null) {
    out = nullptr;
    return true;
  }
  const char* form = "null, {\"ref\": \"/Path/To/Object\"} or {\"template\": \"file.json\"}";
  if (cur_->kind != Kind::Object) return Expected(form);
  const JsonValue* ref = cur_->Find("ref");
  const JsonValue* templ = cur_->Find("template");
  const JsonValue* typeName = cur_->Find("component");
  const JsonValue* index = cur_->Find("index");
  for (const auto& [key, value] : cur_->members) {
    if (key != "ref" && key != "template" && key != "component" && key != "index") {
      return Fail("unknown key " + QuoteForMessage(key) + " in a reference"), false;
    }
  }
  // Exactly one of the two has to be there; both and neither are refused alike.
  if ((ref != nullptr) == (templ != nullptr)) return Expected(form);
  const JsonValue* where = ref ? ref : templ;
  if (where->kind != Kind::String) return Expected(form);
  const std::string& path = where->text;

  SceneObject* object = nullptr;
  if (templ) {
    if (!build_) return Fail("a template is named where no scene is being built"), false;
    // Builds the template on first use, in the same scene but with a Build of its own, so the
    // component list that ReadComponents is walking does not change under it.
    object = impl_.LoadTemplate(build_->scene, path, &file_, where->offset, object_, FieldLabel());
    if (!object) return false;  // reported where the file failed
  } else {
    if (!build_ || !scope_) return Fail("references need an object tree"), false;
    std::string_view rest = path;
    SceneObject* at = holder_;
    // An absolute path starts among the scope's roots, a relative one at the object that holds the
    // component. "/Car/Wheel[1]" takes the root Car and then its second child named Wheel;
    // "../Door" takes the holder's parent and then its first child named Door.
    bool absolute = !rest.empty() && rest.front() == '/';
    if (absolute) rest.remove_prefix(1);
    bool first = true;
    while (true) {
      const size_t slash = rest.find('/');
      std::string_view segment = rest.substr(0, slash);
      // Lets a path end in a slash, so "/Car/" means Car.
      if (segment.empty() && slash == std::string_view::npos && !first) break;
      const int wanted = SplitIndex(segment);
      SceneObject* next = nullptr;
      if (segment == "." && wanted < 0) {
        next = at;
      } else if (segment == ".." && wanted < 0) {
        next = at ? at->Parent() : nullptr;
      } else {
        // Counts matching names only. A plain name has `wanted` at -1, which max turns into 0, so
        // it takes the first match.
        int seen = 0;
        const auto consider = [&](SceneObject& candidate) {
          if (next || candidate.Name() != segment) return;
          if (seen++ == std::max(wanted, 0)) next = &candidate;
        };
        if (absolute && first) {
          // Names are compared with those noted in the scope and not with the objects' present
          // ones, so a path written in a template file still holds after an instance has renamed
          // the root.
          for (const auto& [rootName, root] : scope_->roots) {
            if (!next && rootName == segment && seen++ == std::max(wanted, 0)) next = root;
          }
        } else if (at) {
          for (size_t i = 0; i < at->ChildCount(); ++i) consider(at->Child(i));
        }
      }
      if (!next) return Fail("no object at " + QuoteForMessage(path)), false;
      at = next;
      first = false;
      if (slash == std::string_view::npos) break;
      rest = rest.substr(slash + 1);
    }
    object = at;
  }
  if (!object) return Fail("no object at " + QuoteForMessage(path)), false;

  std::vector<Object*> candidates;
  const auto offer = [&](Object* o) {
    if (match(o)) candidates.push_back(o);
  };
  offer(object);
  offer(&object->GetTransform());
  for (size_t i = 0; i < object->ComponentCount(); ++i) offer(&object->ComponentAt(i));
  const ComponentTypes& types = impl_.types.components;
  const auto* wantedType = types.Find(type);
  const std::string typeLabel = wantedType ? wantedType->name : ReadableTypeName(type);
  if (typeName) {
    const auto* entry = typeName->kind == Kind::String ? types.Find(typeName->text) : nullptr;
    if (!entry) return Fail("\"component\" names no registered component type"), false;
    // Compares the exact class: a component of a derived type is dropped when the base type is
    // named.
    std::erase_if(candidates,
                  [&](Object* o) { return std::type_index(typeid(*o)) != entry->type; });
  }
  // The index counts the candidates left after both filters, from 0. With two of them, 1 is the
  // last one and 2 is reported.
  size_t pick = 0;
  if (index) {
    if (index->kind == Kind::UInt) {
      pick = static_cast<size_t>(index->unsignedInteger);
    } else if (index->kind == Kind::Int && index->integer >= 0) {
      pick = static_cast<size_t>(index->integer);
    } else {
      return Fail("\"index\" must be 0 or more"), false;
    }
  }
  if (candidates.empty()) {
    return Fail("no " + typeLabel + " on " + QuoteForMessage(path)), false;
  }
  if (!index && candidates.size() > 1) {
    Fail(QuoteForMessage(path) + " holds " + std::to_string(candidates.size()) + " " + typeLabel +
         " components; say which with \"component\" or \"index\"");
    return false;
  }
  if (pick >= candidates.size()) {
    return Fail(QuoteForMessage(path) + " holds only " + std::to_string(candidates.size()) + " " +
                typeLabel),
           false;
  }
  out = candidates[pick];
  return true;
}

// An asset definition (or a generator's "params") read through a ValueReader.
class DefinitionParams final : public AssetParams {
 public:
  // The null build, scope and holder make a "ref" or "template" inside a definition a reported
  // problem. `json` is held by reference and has to outlive this object.
  DefinitionParams(SceneLoader::Impl& impl, SourceFile& file, const JsonValue& json,
                   std::string object, std::string label)
      : impl_(impl),
        json_(json),
        reader_(impl, file, nullptr, nullptr, nullptr, object, label),
        used_(json.members.size(), false) {}

  std::filesystem::path ContentPath(std::string_view relative) const override {
    return impl_.folder / relative;
  }
  LateFiles* Late() const override { return impl_.late.get(); }
  void Fail(std::string message, std::string_view key = {}) override {
    const JsonValue* at = key.empty() ? nullptr : json_.Find(key);
    reader_.SetCursor(at ? at : &json_, key);
    reader_.Fail(std::move(message));
    reader_.SetCursor(nullptr, {});
  }
  const JsonValue& Json() const override { return json_; }
  // Reports the keys nothing read, except `extra`.
  void Finish(std::initializer_list<std::string_view> extra) {
    for (size_t i = 0; i < used_.size(); ++i) {
      const auto& [key, value] = json_.members[i];
      if (!used_[i] && std::find(extra.begin(), extra.end(), key) == extra.end()) {
        reader_.UnknownField(key, value);
      }
    }
  }

 protected:
  bool ReadKey(std::string_view key, void* field, const FieldOps& ops,
               const FieldRange* range) override {
    return ReadKey(key, field, ops, FieldFlags::None, range);
  }
  bool ReadKey(std::string_view key, void* field, const FieldOps& ops, FieldFlags flags,
               const FieldRange* range) {
    const int i = json_.IndexOf(key);
    // A missing key gives false with no problem added, a bad value gives false with one; a caller
    // that must tell them apart has to compare the problem count, as MakeAsset does.
    if (i < 0) return false;
    used_[static_cast<size_t>(i)] = true;
    // ReadField returns nothing and codecs report into the shared list, so success is judged by
    // the count staying the same.
    const size_t before = impl_.problems.Count();
    reader_.ReadField(key, json_.members[static_cast<size_t>(i)].second, field, ops, flags, range);
    return impl_.problems.Count() == before;
  }
  void ReadStruct(void* value, ReflectFn reflect) override {
    // Does the work of ObjectReflector, but through ReadKey, so that keys read as struct fields
    // count as used when Finish looks for leftovers.
    struct Marking final : Reflector {
      DefinitionParams& self;
      explicit Marking(DefinitionParams& s) : self(s) {}
      void Visit(std::string_view name, void* field, const FieldOps& ops,
                 FieldFlags flags) override {
        self.ReadKey(name, field, ops, flags, nullptr);
      }
      void VisitInRange(std::string_view name, void* field, const FieldOps& ops, FieldFlags flags,
                        const FieldRange& range) override {
        self.ReadKey(name, field, ops, flags, &range);
      }
    } marking(*this);
    reflect(value, marking);
  }
  void ReadEach(std::string_view key,
                const std::function<void(const std::string&, FieldReader&)>& each) override {
    const int i = json_.IndexOf(key);
    if (i < 0) return;
    used_[static_cast<size_t>(i)] = true;
    const JsonValue& map = json_.members[static_cast<size_t>(i)].second;
    if (!map.IsObject()) {
      reader_.SetCursor(&map, key);
      reader_.Fail("expected an object of named values");
      reader_.SetCursor(nullptr, {});
      return;
    }
    for (const auto& [name, value] : map.members) {
      // Each entry is labelled with both names, as in "clips.run", and the cursor is dropped after
      // it so that the next one starts from a clear path.
      reader_.SetCursor(&value, std::string(key) + "." + name);
      each(name, reader_);
      reader_.SetCursor(nullptr, {});
    }
  }

 private:
  SceneLoader::Impl& impl_;
  const JsonValue& json_;
  ValueReader reader_;
  std::vector<bool> used_;
};

}  // namespace

// Takes two passes, all the names first and the making second, so that a definition may use one
// written further down. Assets of files registered earlier can be used as well; a name in a file
// not registered yet is unknown.
void SceneLoader::Impl::RegisterAssets(SourceFile& file) {
  if (file.assetsMade) return;
  file.assetsMade = true;
  const JsonValue* section = file.root.Find("assets");
  if (!section) return;
  if (!section->IsObject()) {
    Problem(file, section->offset, {}, {}, "\"assets\" must be an object of named definitions");
    return;
  }
  for (const auto& [name, definition] : section->members) {
    // The definition registered first wins, whichever file it is in; later ones are reported and
    // ignored.
    if (pendingAssets.count(name) || assets.Find(name)) {
      Problem(file, definition.offset, "assets/" + name, {},
              "the asset name " + QuoteForMessage(name) + " is defined twice");
      continue;
    }
    pendingAssets.emplace(name, PendingAsset{&file, &definition});
  }
  for (const auto& [name, definition] : section->members) {
    const auto it = pendingAssets.find(name);
    // Skips a name that was already made on another asset's demand, and a duplicate, whose pending
    // entry belongs to another definition.
    if (it != pendingAssets.end() && it->second.definition == &definition) MakeAsset(name);
  }
}

// Makes one pending asset, by its type's read or by a generator, and adds it to the registry only
// if nothing was reported on the way. That includes assets made on its demand: when A uses B and B
// fails, A is not added either. In both cases the name leaves pendingAssets, so a definition is
// tried once.
void SceneLoader::Impl::MakeAsset(const std::string& name) {
  const auto it = pendingAssets.find(name);
  if (it == pendingAssets.end()) return;
  const PendingAsset pending = it->second;
  SourceFile& file = *pending.file;
  const JsonValue& def = *pending.definition;
  const std::string object = "assets/" + name;
  // The insert fails when this name is already being made further up the call chain, as when a
  // uses b and b uses a.
  if (!makingAssets.insert(name).second) {
    Problem(file, def.offset, object, {}, "the asset " + QuoteForMessage(name) + " needs itself");
    return;
  }
  AssetHandle handle;
  const size_t before = problems.Count();
  std::vector<const void*> usedAssets;
  // An asset made while another is being read gets a list of its own. The outer list has to be put
  // back before this method returns, so no return may come in between.
  std::vector<const void*>* outerNamed = std::exchange(named, &usedAssets);
  if (!def.IsObject()) {
    Problem(file, def.offset, object, {}, "an asset definition is an object");
  } else {
    DefinitionParams params(*this, file, def, object, {});
    std::string typeName;
    std::string generatorName;
    const bool hasType = params.Get("type", typeName);
    const AssetTypes::Type* type = hasType ? types.assets.FindType(typeName) : nullptr;
    if (hasType && !type) {
      params.Fail("unknown asset type " + QuoteForMessage(typeName), "type");
    } else if (params.Get("generator", generatorName)) {
      const AssetTypes::Generator* generator = types.assets.FindGenerator(generatorName);
      if (!generator) {
        params.Fail("unknown generator " + QuoteForMessage(generatorName), "generator");
      } else if (type && type->type != generator->type) {
        params.Fail("the generator " + QuoteForMessage(generatorName) + " makes a " +
                        types.assets.NameOf(generator->type) + ", not a " + typeName,
                    "generator");
      } else {
        // Static because DefinitionParams keeps a reference to it; a generator without "params"
        // reads from this empty object.
        static const JsonValue kNoParams = JsonValue::MakeObject();
        const JsonValue* p = def.Find("params");
        if (p && !p->IsObject()) {
          params.Fail("\"params\" must be an object", "params");
        } else {
          DefinitionParams generatorParams(*this, file, p ? *p : kNoParams, object, "params");
          handle = generator->make(generatorParams);
          generatorParams.Finish({});
        }
      }
      // "params" is looked up without ReadKey and so is not marked as used; naming it here keeps
      // it from being reported.
      params.Finish({"type", "generator", "params"});
    } else if (!hasType) {
      if (problems.Count() == before)
        params.Fail("an asset definition needs a \"type\" or a \"generator\"");
    } else if (!type->read) {
      params.Fail(typeName + " assets are made by generators only; name one with \"generator\"");
    } else {
      handle = type->read(params);
      params.Finish({"type"});
    }
  }
  named = outerNamed;
  makingAssets.erase(name);
  pendingAssets.erase(name);
  if (!handle.Empty()) {
    for (const auto& [type, view] : handle.views) {
      for (const void* used : usedAssets) late->HoldLike(view.get(), used);
    }
  }
  if (handle.Empty()) {
    if (problems.Count() == before)
      Problem(file, def.offset, object, {}, "the asset could not be made");
    return;
  }
  if (problems.Count() != before) return;
  assets.Add(name, std::move(handle), def, file.name);
}

// Serves an object's own keys and an instance's overrides. For an instance it runs again on the
// same root, over what the template file has set.
bool SceneLoader::Impl::ReadPlacement(Build& b, Scope& scope, SceneObject& object,
                                      const std::string& key, const JsonValue& value) {
  const std::string path = object.Path();
  ValueReader reader(*this, *scope.file, &b, &scope, &object, path, {});
  if (key == "active") {
    bool active = true;
    reader.ReadField("active", value, &active, OpsFor<bool>());
    // The last word wins: a template root with "active": false is entered in the list, and an
    // instance that says true takes it out again. Erasing first also keeps an object from being
    // listed twice.
    std::erase(b.inactive, &object);
    if (!active) b.inactive.push_back(&object);
  } else if (key == "layer") {
    int layer = 0;
    reader.ReadField("layer", value, &layer, OpsFor<int>());
    // A value such as 32 is reported here and the object keeps the layer it had.
    if (layer < 0 || layer > 31) {
      Problem(*scope.file, value.offset, path, "layer", "a layer is 0..31");
    } else {
      object.SetLayer(layer);
    }
  } else if (key == "transform") {
    struct Placement {
      Vec3 position;
      Quat rotation;
      Vec3 scale;
      // Positions in world units or UI pixels; scales may mirror.
      void Reflect(Reflector& r) {
        r.Field("position", position, FieldRange{-1e5, 1e5});
        r.Field("rotation", rotation);
        r.Field("scale", scale, FieldRange{-1e3, 1e3});
      }
    } placement{object.GetTransform().LocalPosition(), object.GetTransform().LocalRotation(),
                object.GetTransform().LocalScale()};
    // `placement` starts as the present transform, so keys left out keep their values: an instance
    // that gives only a position keeps the template's rotation and scale.
    reader.ReadField("transform", value, &placement, OpsFor<Placement>());
    object.GetTransform().SetLocalPosition(placement.position);
    object.GetTransform().SetLocalRotation(placement.rotation);
    object.GetTransform().SetLocalScale(placement.scale);
  } else {
    return false;
  }
  return true;
}

// Makes an object and its children depth first, and only notes its components. Null means that
// this value gave no object, and its siblings are still made. A bad key or component inside is
// reported and the object is kept.
SceneObject* SceneLoader::Impl::CreateTree(Build& b, Scope& scope, const JsonValue& json,
                                           SceneObject* parent) {
  SourceFile& file = *scope.file;
  const std::string parentPath = parent ? parent->Path() : std::string();
  if (!json.IsObject()) {
    Problem(file, json.offset, parentPath, {}, "an object is written as a JSON object");
    return nullptr;
  }
  // Roots are at depth 0, so depths 0 to 255 are made and 256 is refused. An instance's root takes
  // the depth of the instance itself, so levels add up across template files.
  if (b.depth >= kMaxObjectDepth) {
    Problem(file, json.offset, parentPath, {},
            "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return nullptr;
  }
  // Comes before the counting, because the template's root is counted when CreateTree is called
  // for it.
  if (json.Find("instance")) return CreateInstance(b, scope, json, parent);
  size_t& made = objectsMade[&b.scene];
  if (made >= kMaxObjects) {
    // The first refusal moves the count from 100000 to 100001, so this test is true once and the
    // scene gets one message rather than one for each object left out.
    if (made++ == kMaxObjects) {
      Problem(file, json.offset, parentPath, {},
              "the content makes more than " + std::to_string(kMaxObjects) + " objects");
    }
    return nullptr;
  }
  const JsonValue* name = json.Find("name");
  if (!name || !name->IsString()) {
    Problem(file, name ? name->offset : json.offset, parentPath, {},
            "an object needs a \"name\" string");
    return nullptr;
  }
  ++made;
  SceneObject& object = parent          ? b.scene.CreateObject(name->text, parent)
                        : b.asTemplates ? b.scene.CreateTemplate(name->text)
                                        : b.scene.CreateObject(name->text);
  const std::string path = object.Path();
  for (const auto& [key, value] : json.members) {
    if (key == "name" || ReadPlacement(b, scope, object, key, value)) continue;
    if (key == "components") {
      if (!value.IsArray()) {
        Problem(file, value.offset, path, {}, "\"components\" must be an array");
        continue;
      }
      for (const JsonValue& c : value.items) {
        const JsonValue* type = c.IsObject() ? c.Find("component") : nullptr;
        if (!type || !type->IsString()) {
          Problem(file, c.offset, path, {}, "a component needs a \"component\" type name");
          continue;
        }
        const ComponentTypes::Entry* entry = types.components.Find(type->text);
        if (!entry) {
          Problem(file, type->offset, path, type->text,
                  "unknown component type " + QuoteForMessage(type->text));
          continue;
        }
        // The component exists from here on, though its fields are still unread, so that
        // references from anywhere in the build can find it.
        b.components.push_back({&entry->add(object), entry, &c, &scope});
      }
    } else if (key == "children") {
      if (!value.IsArray()) {
        Problem(file, value.offset, path, {}, "\"children\" must be an array");
        continue;
      }
      ++b.depth;
      for (const JsonValue& child : value.items) CreateTree(b, scope, child, &object);
      --b.depth;
    } else {
      Problem(file, value.offset, path, {},
              "unknown key " + QuoteForMessage(key) + " in an object");
    }
  }
  return &object;
}

const JsonValue* SceneLoader::Impl::TemplateTree(SourceFile& file) {
  if (!file.templateKeysChecked) {
    file.templateKeysChecked = true;
    CheckKeys(file, file.root, {"assets", "template"}, {}, "a template file");
    if (!file.root.Find("template")) {
      Problem(file, file.root.offset, {}, {}, "a template file holds a \"template\" object");
    }
  }
  return file.root.Find("template");
}

// A template file's tree built in place from the file, its root renamed, placed, activated or
// put on a layer as the instance says.
SceneObject* SceneLoader::Impl::CreateInstance(Build& b, Scope& scope, const JsonValue& json,
                                               SceneObject* parent) {
  SourceFile& file = *scope.file;
  const std::string parentPath = parent ? parent->Path() : std::string();
  // An instance can override these four settings of the root and nothing else; "children" or
  // "components" here are reported as unknown keys.
  CheckKeys(file, json, {"instance", "name", "active", "layer", "transform"}, parentPath,
            "an instance");
  const JsonValue& instance = *json.Find("instance");
  if (!instance.IsString()) {
    Problem(file, instance.offset, parentPath, {}, "\"instance\" names a template file");
    return nullptr;
  }
  const std::string& name = instance.text;
  if (TemplateRefused(name, file, instance.offset, parentPath, {})) return nullptr;
  SourceFile* templateFile = Open(name, &file, instance.offset, parentPath, {});
  const JsonValue* tree = templateFile ? TemplateTree(*templateFile) : nullptr;
  if (!tree) return nullptr;
  RegisterAssets(*templateFile);
  // On the stack while its tree is made, so that an instance inside it that leads back to this
  // file is refused. No return may come between the push and the pop.
  templateStack.push_back(name);
  // Paths written in the template file are resolved in a scope of their own. The deque keeps this
  // reference valid when nested instances append more scopes.
  Scope& inner = b.scopes.emplace_back(Scope{templateFile, {}});
  SceneObject* root = CreateTree(b, inner, *tree, parent);
  templateStack.pop_back();
  if (!root) return nullptr;
  // Has to come before the loop below renames the root. The components waiting on this scope are
  // read much later, so filling it in after CreateTree is early enough.
  inner.roots.emplace_back(root->Name(), root);
  // When the template's tree is itself an instance, both levels return the same root, and the
  // outer file, written last, stays.
  instances[root] = name;
  for (const auto& [key, value] : json.members) {
    if (key == "name") {
      if (value.IsString()) {
        root->SetName(value.text);
      } else {
        Problem(file, value.offset, parentPath, "name", "a name is a string");
      }
    } else if (key != "instance") {
      // Takes the outer scope, since these keys stand in the instance's file and their problems
      // belong there.
      ReadPlacement(b, scope, *root, key, value);
    }
  }
  return root;
}

void SceneLoader::Impl::ReadComponents(Build& b) {
  for (const PendingComponent& p : b.components) {
    SceneObject& object = p.component->Owner();
    ValueReader reader(*this, *p.scope->file, &b, p.scope, &object, object.Path(), p.type->name);
    // The pointer enters void* as a Component* and must be cast back to exactly that type.
    // "component" and "enabled" are not reflected fields, so they are exempt from the unknown-key
    // report.
    reader.ReadStructAt(*p.json, p.component,
                        [](void* c, Reflector& r) { static_cast<Component*>(c)->Reflect(r); },
                        {"component", "enabled"});
    if (const JsonValue* enabled = p.json->Find("enabled")) {
      bool on = true;
      reader.ReadField("enabled", *enabled, &on, OpsFor<bool>());
      p.component->SetEnabled(on);
    }
  }
  // Left to the end, because an instance may still take an object out of the list while the tree
  // is being made.
  for (SceneObject* object : b.inactive) object->SetActive(false);
}

// Assets are registered before any component is read, since components name them. A root that
// fails is left out of the result and the others are still built.
std::vector<SceneObject*> SceneLoader::Impl::BuildFile(Scene& scene, SourceFile& file,
                                                       const JsonValue& objects, bool asTemplates,
                                                       bool singleRoot) {
  RegisterAssets(file);
  Build b{scene, asTemplates, {}, {}, {}, {}};
  Scope& scope = b.scopes.emplace_back(Scope{&file, {}});
  const auto add = [&](const JsonValue& o) {
    if (SceneObject* root = CreateTree(b, scope, o, nullptr)) {
      scope.roots.emplace_back(root->Name(), root);
      b.roots.push_back(root);
    }
  };
  if (singleRoot) {
    add(objects);
  } else if (!objects.IsArray()) {
    Problem(file, objects.offset, {}, {}, "\"objects\" must be an array of objects");
  } else {
    for (const JsonValue& o : objects.items) add(o);
  }
  ReadComponents(b);
  return b.roots;
}

// Builds a template file's tree once for each scene and hands the same root to every later caller.
SceneObject* SceneLoader::Impl::LoadTemplate(Scene& scene, const std::string& name,
                                             const SourceFile* from, uint32_t offset,
                                             const std::string& object, const std::string& field) {
  const auto key = std::make_pair(static_cast<const Scene*>(&scene), name);
  if (const auto it = templates.find(key); it != templates.end()) return it->second;
  // A refusal depends on where the name was met, so it is returned without being stored, and the
  // same file can still be built from elsewhere.
  if (from && TemplateRefused(name, *from, offset, object, field)) return nullptr;
  SourceFile* file = Open(name, from, offset, object, field);
  SceneObject* root = nullptr;
  if (const JsonValue* tree = file ? TemplateTree(*file) : nullptr) {
    // Stays on the stack through all of BuildFile, component reading included, so a template whose
    // components refer back to its own file is caught.
    templateStack.push_back(name);
    const auto roots = BuildFile(scene, *file, *tree, true, true);
    templateStack.pop_back();
    if (!roots.empty()) root = roots.front();
  }
  templates[key] = root;
  return root;
}

SceneLoader::SceneLoader(const SceneTypes& types, std::filesystem::path folder)
    : impl_(std::make_unique<Impl>(types, std::move(folder))) {
  // The list is optional and its absence is not reported. One that is there but cannot be read
  // becomes a problem, and the loader can still be used.
  constexpr std::string_view kLateList = "late_files.txt";
  std::error_code ec;
  if (!std::filesystem::exists(impl_->folder / kLateList, ec)) return;
  const ContentFileRead read = ReadContentFile(impl_->folder / kLateList, kMaxContentFileBytes);
  std::string error;
  if (!read.Ok()) {
    error = read.Reason(kMaxContentFileBytes);
  } else if (impl_->late->ReadList(impl_->folder, read.bytes, error)) {
    return;
  }
  impl_->problems.Add({std::string(kLateList), 0, 0, {}, {}, error});
}

SceneLoader::~SceneLoader() = default;

// Finds the JSON files below the assets folder, opens them all and then registers them one by one.
// It does its work on the first call only, and a folder that does not exist is no problem.
void SceneLoader::LoadAssetFiles() {
  if (impl_->assetFilesLoaded) return;
  impl_->assetFilesLoaded = true;
  const std::filesystem::path dir = impl_->folder / "assets";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  // Every step without throwing: a link loop or an unreadable folder ends the walk (or skips the
  // entry) and is reported, and links to folders are not followed, so no loop walks forever.
  std::vector<std::string> names;
  std::filesystem::recursive_directory_iterator it(dir, ec);
  const std::filesystem::recursive_directory_iterator end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    const bool regular = it->is_regular_file(entryError);
    // Tested before entryError, so an unreadable entry of another kind is passed over without a
    // report.
    if (it->path().extension() != ".json") continue;
    const std::string name = it->path().lexically_relative(impl_->folder).generic_string();
    if (entryError) {
      impl_->problems.Add(
          {name,
           0,
           0,
           {},
           {},
           "cannot read the file " + QuoteForMessage(name) + ": " + entryError.message()});
    } else if (regular) {
      names.push_back(name);
    }
  }
  if (ec) {
    const std::string name = dir.lexically_relative(impl_->folder).generic_string();
    impl_->problems.Add({name, 0, 0, {}, {}, "cannot list the folder: " + ec.message()});
  }
  // Directory order is unspecified. Sorting fixes which of two equal asset names wins, and which
  // files an asset can draw on: its own and those before it.
  std::sort(names.begin(), names.end());
  std::vector<SourceFile*> files;
  for (const auto& name : names) {
    if (SourceFile* f = impl_->Open(name, nullptr, 0, {}, {})) {
      impl_->CheckKeys(*f, f->root, {"assets"}, {}, "an asset file");
      files.push_back(f);
    }
  }
  for (SourceFile* f : files) impl_->RegisterAssets(*f);
}

std::vector<SceneObject*> SceneLoader::LoadScene(Scene& scene, std::string_view name,
                                                 bool asTemplates) {
  SourceFile* file = impl_->Open(std::string(name), nullptr, 0, {}, {});
  if (!file) return {};
  impl_->CheckKeys(*file, file->root, {"assets", "objects"}, {}, "a scene file");
  static const JsonValue kNoObjects = JsonValue::MakeArray();
  const JsonValue* objects = file->root.Find("objects");
  impl_->ShareLateFiles(scene);
  // A local, so it spans BuildFile to its end, with component reading and the templates loaded on
  // the way.
  Scene::CreationBatch batch(scene);
  return impl_->BuildFile(scene, *file, objects ? *objects : kNoObjects, asTemplates, false);
}

// There is no place in another file to report against here, so `from` is null and a file that
// cannot be read is reported under its own name.
SceneObject* SceneLoader::LoadTemplate(Scene& scene, std::string_view file) {
  impl_->ShareLateFiles(scene);
  return impl_->LoadTemplate(scene, std::string(file), nullptr, 0, {}, {});
}

// Null for an object that is not the root of an instance, such as a child inside one. The string
// belongs to the loader, so the pointer must not outlive it.
const std::string* SceneLoader::InstanceFileOf(const SceneObject& object) const {
  const auto it = impl_->instances.find(&object);
  return it == impl_->instances.end() ? nullptr : &it->second;
}

const std::string* SceneLoader::TemplateFileOf(const SceneObject& root) const {
  // Searches all templates in turn; entries of failed builds hold null and match nothing. Roots
  // made by LoadScene with asTemplates are not in this map and give null.
  for (const auto& [key, object] : impl_->templates) {
    if (object == &root) return &key.second;
  }
  return nullptr;
}

// The list grows over all loads and is not cleared here, so telling one load's problems from
// another's takes comparing counts.
const SceneProblems& SceneLoader::Problems() const { return impl_->problems; }
AssetRegistry& SceneLoader::Assets() { return impl_->assets; }
LateFiles& SceneLoader::Late() { return *impl_->late; }
const AssetRegistry& SceneLoader::Assets() const { return impl_->assets; }
const SceneTypes& SceneLoader::Types() const { return impl_->types; }
const std::filesystem::path& SceneLoader::Folder() const { return impl_->folder; }

}  // namespace dabble
