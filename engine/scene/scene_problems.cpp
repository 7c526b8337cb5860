/*
 * Turns collected problems into text, one a line, leaving out whichever of position, object and
 * field a problem lacks: a whole-file problem reads "a.json: message".
 */
#include "engine/scene/scene_problems.h"

namespace dabble {

std::string SceneProblem::Format() const {
  std::string out = file;
  if (line > 0) out += ':' + std::to_string(line) + ':' + std::to_string(column);
  out += ": ";
  if (!object.empty()) out += object + ": ";
  if (!field.empty()) out += field + ": ";
  out += message;
  return out;
}

std::string SceneProblems::Format() const {
  std::string out;
  for (const auto& p : problems_) {
    out += p.Format();
    out += '\n';
  }
  return out;
}

}  // namespace dabble
