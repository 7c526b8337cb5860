#pragma once
// SceneLoader: reads the scene, template and asset files of one content folder into a scene.
//
// A content folder holds
//   scene.json        the scene: {"assets": {...}, "objects": [object, ...]}
//   assets/*.json     shared assets: {"assets": {name: definition, ...}}, read first, in name order
//   any other .json   templates: {"assets": {...}, "template": object}, named by a field as
//                     {"template": "templates/button.json"}
// and the image and sound files that asset definitions name, all by paths relative to the folder.
//
// An object: {"name": "Body", "active": true, "layer": 8,
//             "transform": {"position": [x, y, z],
//                           "rotation": [x, y, z, w] or {"euler": [x, y, z]},
//                           "scale": [x, y, z]},
//             "components": [{"component": "MeshRenderer", "enabled": true, <fields>}, ...],
//             "children": [object, ...]}
// or an instance of a template file, built in place from that file:
//            {"instance": "templates/button.json", "name": "Play", "transform": {...},
//             "active": true, "layer": 5}  (every key but "instance" may be left out)
// References inside an instance's tree resolve within it, from its template's root.
// A reference field: {"ref": "/Root/Child"} (absolute within the file) or {"ref": "Child"},
// {"ref": "../Sibling"} (relative to the object holding the field); the field's type picks the
// object, its transform or its component of that type; "component": "TypeName" and "index": n
// pick one of several. An asset field names an asset: "bodyMesh".
//
// A folder may list files that arrive after start-up (late_files.txt, see LateFiles): assets made
// from them stand in until they are here, and every scene built from the folder gets a
// LateAssets service that says what is here.
//
// Every problem is collected, each with file, line, column, object path and field; nothing stops
// at the first. Each asset is made once per loader and shared; each template file is read once
// per scene and its tree shared by every field that names it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/late_files.h"
#include "engine/scene/scene_problems.h"
#include "engine/scene/scene_types.h"

namespace dabble {

class SceneLoader {
 public:
  SceneLoader(const SceneTypes& types, std::filesystem::path folder);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // Reads every asset file under assets/ (once; later calls do nothing).
  void LoadAssetFiles();
  // Builds the objects of a scene file (path relative to the folder) into `scene` and returns
  // its roots. Running objects are built inside one creation batch, so their creation handlers
  // run in execution order once the whole file is built; with `asTemplates` the roots become
  // template trees and nothing runs (a check of the content before the real build).
  std::vector<SceneObject*> LoadScene(Scene& scene, std::string_view file,
                                      bool asTemplates = false);
  // The root of a template file's tree in `scene`, read once per scene; nullptr on problems.
  SceneObject* LoadTemplate(Scene& scene, std::string_view file);

  // The template file whose tree has this root, or nullptr.
  const std::string* TemplateFileOf(const SceneObject& root) const;
  // The template file this object is an instance of, or nullptr.
  const std::string* InstanceFileOf(const SceneObject& object) const;

  const SceneProblems& Problems() const;
  AssetRegistry& Assets();
  const AssetRegistry& Assets() const;
  LateFiles& Late();
  const SceneTypes& Types() const;
  const std::filesystem::path& Folder() const;

  struct Impl;  // the loading state; public for the readers in scene_loader.cpp

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace dabble
