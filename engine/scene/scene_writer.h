#pragma once
// Writes objects back as a scene file (the format SceneLoader reads): the roots (as SceneLoader
// returned them) with their transforms, components and children, and the assets defined in
// `sceneFile`, by name in name order. Object keys come in a fixed order, component fields in their
// Reflect order, and a field is written only where it differs from a fresh component's unless
// `allFields`. Floats are written so that they read back to the same bits: load, save, load, save
// gives the same text. What cannot be written (an unregistered component type, an asset no file
// names, a reference into the middle of a template) is reported and written as null or left out.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/scene/json_value.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_problems.h"

namespace dabble {

struct SceneWriteOptions {
  bool allFields = false;
};

std::string WriteScene(std::span<SceneObject* const> roots, const SceneLoader& loader,
                       std::string_view sceneFile, SceneProblems& problems,
                       const SceneWriteOptions& options = {});

// One component as {"component": ..., "enabled": ..., fields...}; references are written as paths
// from `roots` (or as the template file whose root they name).
JsonValue WriteComponent(const Component& component, std::span<SceneObject* const> roots,
                         const SceneLoader& loader, SceneProblems& problems,
                         const SceneWriteOptions& options = {});

}  // namespace dabble
