#pragma once
// The problems found while loading content: each names the file, the line and column, the
// object path and the field, so a designer can go straight to it. Loading collects them all.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dabble {

struct SceneProblem {
  std::string file;
  int line = 0;  // 0: the file as a whole (missing, unreadable)
  int column = 0;
  std::string object;  // object path, or empty
  std::string field;   // component type and field ("MeshRenderer.mesh"), or empty
  std::string message;

  // "file:line:column: /Object/Path: Type.field: message"
  std::string Format() const;
};

class SceneProblems {
 public:
  // Each part longer than kMaxPartBytes is cut short (a key or a name can be megabytes long).
  void Add(SceneProblem problem);
  bool Empty() const { return problems_.empty(); }
  size_t Count() const { return problems_.size(); }
  const std::vector<SceneProblem>& All() const { return problems_; }
  // One problem a line.
  std::string Format() const;

  static constexpr size_t kMaxPartBytes = 1024;

 private:
  std::vector<SceneProblem> problems_;
};

// `text` in double quotes for a message, cut after `maxBytes` (at a character boundary) and
// marked "..." when longer, so that no message echoes a huge key or value whole.
std::string QuoteForMessage(std::string_view text, size_t maxBytes = 60);
// `text` cut the same way, unquoted.
std::string ShortForMessage(std::string_view text, size_t maxBytes);

}  // namespace dabble
