#pragma once
// The problems found while loading content: each names the file, the line and column, the
// object path and the field, so a designer can go straight to it. Loading collects them all.
#include <string>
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
  void Add(SceneProblem problem) { problems_.push_back(std::move(problem)); }
  bool Empty() const { return problems_.empty(); }
  size_t Count() const { return problems_.size(); }
  const std::vector<SceneProblem>& All() const { return problems_; }
  // One problem a line.
  std::string Format() const;

 private:
  std::vector<SceneProblem> problems_;
};

}  // namespace dabble
