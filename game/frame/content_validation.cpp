/*
 * Turns the scene's validation issues into one log entry, written as an error if at least one
 * issue is an error and as a warning otherwise, and returns that distinction.
 */
#include "game/frame/content_validation.h"

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"

namespace dabble {

bool ValidateContent(Scene& scene) {
  const ValidationReport report = ValidateScene(scene);
  if (report.Issues().empty()) return false;
  const bool errors = report.HasErrors();
  std::string message = errors ? "Content has errors:\n" : "Content has warnings:\n";
  message += report.Text();
  if (!message.empty() && message.back() == '\n') message.pop_back();
  if (errors) {
    scene.GetLog().Error(message);
  } else {
    scene.GetLog().Warn(message);
  }
  return errors;
}

}  // namespace dabble
