#pragma once
// RunReport: the JSON summary that `dabble --report FILE` writes when a run ends.
//
// The report is one JSON object of named sections. Any engine system, game service or component
// contributes a section by registering a writer under a name:
//
//   scene.Service<RunReport>().AddSection("level", *this, [this](std::string& out) {
//     out += "{\"index\":";
//     AppendJsonNumber(out, index_);        // engine/core/reflect.h
//     out += '}';
//   });
//
// A writer appends exactly one JSON value to `out` (use AppendJsonString / AppendJsonNumber for
// strings and numbers). Writers run only when the report is written, so they show the state at
// the end of the run. A section registered with an owner object is left out once that object has
// been destroyed, so a component's writer never runs after its component is gone. Registering a
// name again replaces the earlier writer. The shell registers "frames" (frames run), "store"
// (every stored entry), "log" (the log lines it keeps, with their level) and "logDropped" (how
// many earlier lines it no longer keeps).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace dabble {

class RunReport final : public SceneService {
 public:
  using Writer = std::function<void(std::string& out)>;

  explicit RunReport(Scene&) {}

  void AddSection(std::string name, Writer writer);
  // The section is skipped once `owner` has been destroyed.
  void AddSection(std::string name, const Object& owner, Writer writer);
  void RemoveSection(std::string_view name);
  bool HasSection(std::string_view name) const;

  // The report: {"<name>": <value>, ...} in registration order, one section per line.
  std::string ToJson() const;

 private:
  struct Section {
    std::string name;
    Writer writer;
    bool owned = false;
    std::weak_ptr<const void> owner;
  };
  std::vector<Section> sections_;
};

}  // namespace dabble
