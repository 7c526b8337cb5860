/*
 * Collects content problems by walking the scene's root trees and then its templates, parents
 * before children. Each live component first passes through a reflector that flags empty required
 * fields, then runs its own Validate, and both write to the same report. Locations are turned into
 * text when an issue is added, so the report holds no pointers to the components it describes.
 */
#include "engine/core/validation_report.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/scene.h"

namespace dabble {

std::string ComponentTypeName(const Component& component) {
  // typeid on a reference to a polymorphic object gives the derived class, not Component.
  const char* mangled = typeid(component).name();
  int status = 0;
  // __cxa_demangle returns a malloc buffer, hence std::free as the deleter. If demangling fails,
  // the raw name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace {
std::string Where(const Component& component, std::string_view field) {
  std::string where = component.Owner().Path() + ": " + ComponentTypeName(component);
  // An empty field name ends the location at the component, for problems that concern it as a
  // whole.
  if (!field.empty()) {
    where += '.';
    where += field;
  }
  return where;
}

class RequiredFieldsReflector final : public Reflector {
 public:
  RequiredFieldsReflector(const Component& component, ValidationReport& report)
      : component_(component), report_(report) {}
  void Visit(std::string_view name, void* field, const FieldOps& ops, FieldFlags flags) override {
    // Both conditions are needed: the field is marked Required, and its type supplies an isEmpty
    // test. A null isEmpty means the field is passed over.
    if ((static_cast<unsigned>(flags) & static_cast<unsigned>(FieldFlags::Required)) &&
        ops.isEmpty && ops.isEmpty(field)) {
      report_.Error(component_, name, "is not set");
    }
  }

 private:
  const Component& component_;
  ValidationReport& report_;
};

void ValidateTree(const SceneObject& object, ValidationReport& report) {
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    // Only liveness is checked, so components on inactive objects are validated too.
    if (!c.IsAlive()) continue;
    // The reflector is bound to one component, which it names in its errors, so each component
    // gets a new one.
    RequiredFieldsReflector required(c, report);
    c.Reflect(required);
    c.Validate(report);
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) ValidateTree(object.Child(i), report);
}
}  // namespace

void ValidationReport::Error(const Component& component, std::string_view field,
                             std::string_view message) {
  Add(Severity::Error, Where(component, field), std::string(message));
}

void ValidationReport::Warning(const Component& component, std::string_view field,
                               std::string_view message) {
  Add(Severity::Warning, Where(component, field), std::string(message));
}

void ValidationReport::Add(Severity severity, std::string where, std::string message) {
  issues_.push_back({severity, std::move(where), std::move(message)});
}

bool ValidationReport::HasErrors() const {
  // Warnings alone leave the result false.
  for (const auto& issue : issues_) {
    if (issue.severity == Severity::Error) return true;
  }
  return false;
}

std::string ValidationReport::Text() const {
  std::string text;
  for (const auto& issue : issues_) {
    text += issue.severity == Severity::Error ? "error: " : "warning: ";
    text += issue.where;
    text += ' ';
    text += issue.message;
    text += '\n';
  }
  return text;
}

ValidationReport ValidateScene(Scene& scene) {
  ValidationReport report;
  for (size_t i = 0; i < scene.RootCount(); ++i) ValidateTree(scene.Root(i), report);
  for (size_t i = 0; i < scene.TemplateCount(); ++i) ValidateTree(scene.Template(i), report);
  return report;
}

}  // namespace dabble
