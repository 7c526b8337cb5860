/*
 * Keeps two tables, listed files with their pending arrival actions and held assets with the files
 * they wait for, joined by the normalised path that Key makes. ReadList and Expect fill the first,
 * Hold and HoldLike the second. The list has to come first: a file that is not listed counts as
 * present, so Hold runs its action at once and records nothing. Questions about readiness lead to
 * Poll, which looks at the disk, marks files as here and runs their actions inside the caller's
 * call; Arrived then answers from the tables alone.
 */
#include "engine/scene/late_files.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

namespace dabble {
namespace {

// Normalising works on the path's text, so a file has the same key before and after it exists, and
// "a/c/../b.png" meets "a/b.png". Symbolic links are not resolved.
std::filesystem::path Key(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  return (ec ? file : absolute).lexically_normal();
}

// Every asset a component's fields hold, nested settings and lists included.
class AssetCollector final : public Reflector, public FieldWriter {
 public:
  explicit AssetCollector(std::vector<const void*>& out) : out_(out) {}
  void Visit(std::string_view, void* field, const FieldOps& ops, FieldFlags) override {
    if (ops.write) ops.write(field, *this);
  }
  void Null() override {}
  void Bool(bool) override {}
  void Int(int64_t) override {}
  void UInt(uint64_t) override {}
  void Float(float) override {}
  void Double(double) override {}
  void String(std::string_view) override {}
  void Enum(const std::type_info&, int64_t) override {}
  void BeginArray() override {}
  void EndArray() override {}
  void Struct(void* value, ReflectFn reflect) override { reflect(value, *this); }
  // References are not followed: an object outside the tree does not make the tree wait for its
  // assets.
  void Reference(const Object*, RefMatch) override {}
  void Asset(const std::type_info&, const void* asset) override {
    if (asset) out_.push_back(asset);
  }

 private:
  std::vector<const void*>& out_;
};

void CollectAssets(const SceneObject& object, std::vector<const void*>& out) {
  AssetCollector collector(out);
  for (size_t i = 0; i < object.ComponentCount(); ++i) object.ComponentAt(i).Reflect(collector);
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectAssets(object.Child(i), out);
}

}  // namespace

// Lines are registered as they are read, so those above a malformed line stay listed when this
// returns false.
bool LateFiles::ReadList(const std::filesystem::path& folder, std::string_view text,
                         std::string& error) {
  const std::filesystem::path root = Key(folder);
  size_t lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    // The first space ends the path, so a listed path cannot contain one. Without a size the entry
    // stays 0 by 0.
    const size_t space = line.find(' ');
    const std::filesystem::path file = Key(root / line.substr(0, space));
    // Compares whole path elements, not characters: under /game/content, "../content2/a.png"
    // becomes /game/content2/a.png, which differs at "content2" and is refused.
    const auto [leftOver, inside] =
        std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (leftOver != root.end() || inside == file.end())
      return fail("the path leaves the content folder");
    Size size;
    if (space != std::string_view::npos) {
      const std::string_view numbers = line.substr(space + 1);
      const char* at = numbers.data();
      const char* last = numbers.data() + numbers.size();
      auto [afterWidth, e1] = std::from_chars(at, last, size.width);
      // from_chars skips no blanks: for "1024 768" it stops at the space, and the height must
      // start right after it and end the line.
      if (e1 != std::errc() || afterWidth == last || *afterWidth != ' ')
        return fail("expected \"path width height\"");
      auto [afterHeight, e2] = std::from_chars(afterWidth + 1, last, size.height);
      if (e2 != std::errc() || afterHeight != last || size.width <= 0 || size.height <= 0)
        return fail("expected \"path width height\"");
    }
    Expect(file, size);
  }
  return true;
}

void LateFiles::Expect(const std::filesystem::path& file, Size size) {
  // Listing a file again replaces its size but keeps its arrival state and pending actions.
  expected_[Key(file)].size = size;
}

LateFiles::Expected* LateFiles::Find(const std::filesystem::path& file) {
  if (expected_.empty()) return nullptr;
  const auto it = expected_.find(Key(file));
  return it == expected_.end() ? nullptr : &it->second;
}

bool LateFiles::Waiting(const std::filesystem::path& file) {
  Poll();
  const Expected* e = Find(file);
  return e && !e->here;
}

// Does not poll, and still gives the size after the file has arrived.
const LateFiles::Size* LateFiles::ListedSize(const std::filesystem::path& file) const {
  if (expected_.empty()) return nullptr;
  const auto it = expected_.find(Key(file));
  return it == expected_.end() ? nullptr : &it->second.size;
}

void LateFiles::Hold(const void* asset, const std::filesystem::path& file,
                     std::function<void()> arrive) {
  Expected* e = Find(file);
  if (!e || e->here) {
    if (arrive) arrive();
    return;
  }
  holds_[asset].push_back(Key(file));
  if (arrive) e->arrive.push_back(std::move(arrive));
}

void LateFiles::HoldLike(const void* asset, const void* other) {
  const auto it = holds_.find(other);
  if (it == holds_.end() || asset == other) return;
  auto& files = holds_[asset];
  files.insert(files.end(), it->second.begin(), it->second.end());
}

bool LateFiles::Ready(const void* asset) {
  // With nothing held, the disk is not touched.
  if (holds_.empty()) return true;
  Poll();
  return Arrived(asset);
}

bool LateFiles::Arrived(const void* asset) {
  const auto it = holds_.find(asset);
  if (it == holds_.end()) return true;
  for (const std::filesystem::path& file : it->second) {
    if (const Expected* e = Find(file); e && !e->here) return false;
  }
  // Dropping the entry makes later questions a single failed lookup, and lets Ready skip polling
  // once no holds are left.
  holds_.erase(it);
  return true;
}

bool LateFiles::TreeReady(const SceneObject& root) {
  if (holds_.empty()) return true;
  std::vector<const void*> assets;
  CollectAssets(root, assets);
  // One look at the disk serves the whole tree.
  Poll();
  for (const void* asset : assets) {
    if (!Arrived(asset)) return false;
  }
  return true;
}

void LateFiles::Poll() {
  for (auto& [file, e] : expected_) {
    if (e.here) continue;
    std::error_code ec;
    // An error counts as not arrived, so the file is tried again at the next Poll. Once marked
    // here, a file is not checked again.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    e.here = true;
    // An action may ask for readiness again: it sees this file here and runs nothing twice.
    const std::vector<std::function<void()>> actions = std::move(e.arrive);
    e.arrive.clear();
    for (const auto& action : actions) action();
  }
}

}  // namespace dabble
