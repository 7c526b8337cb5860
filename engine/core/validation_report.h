#pragma once
// ValidationReport: content problems found by the start-up validation pass, each naming the
// object path, the component and the field.
#include <string>
#include <string_view>
#include <vector>

namespace dabble {

class SceneObject;
class Component;

enum class Severity { Warning, Error };

struct ValidationIssue {
  Severity severity;
  std::string where;  // "Level 1/Character: PaintCanvas.targetRenderer"
  std::string message;
};

class ValidationReport {
 public:
  void Error(const Component& component, std::string_view field, std::string_view message);
  void Warning(const Component& component, std::string_view field, std::string_view message);
  void Add(Severity severity, std::string where, std::string message);

  const std::vector<ValidationIssue>& Issues() const { return issues_; }
  bool HasErrors() const;
  // One readable message listing every issue, one per line.
  std::string Text() const;

 private:
  std::vector<ValidationIssue> issues_;
};

// Walks the running scene and every template and reports every required reference that is
// empty, then each component's own Validate checks.
class Scene;
ValidationReport ValidateScene(Scene& scene);

// "PaintCanvas" for a component of class dabble::PaintCanvas.
std::string ComponentTypeName(const Component& component);

}  // namespace dabble
