#pragma once
// LateAssets: a scene's view of the late files of the content it was built from (see
// LateFiles). The scene loader sets it in each scene it builds from a folder that has late files;
// in a scene without it every asset is here.
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/late_files.h"

namespace dabble {

class LateAssets final : public SceneService {
 public:
  // The scene's log hears of late files that arrive broken. The files are shared with the
  // loader, which a scene may outlive.
  LateAssets(Scene& scene, std::shared_ptr<LateFiles> files) : files_(std::move(files)) {
    files_->SetReporter(this, [&scene](const std::string& problem) {
      scene.GetLog().Error("a late content file: " + problem);
    });
  }
  ~LateAssets() override { files_->DropReporter(this); }
  LateAssets(const LateAssets&) = delete;
  LateAssets& operator=(const LateAssets&) = delete;

  LateFiles& Files() const { return *files_; }

  // Whether `asset` is here in `scene` (see LateFiles::Ready).
  static bool Ready(const Scene& scene, const void* asset) {
    const LateAssets* late = scene.FindService<LateAssets>();
    return !late || late->files_->Ready(asset);
  }
  // Whether every asset the components under `root` hold is here (see LateFiles::TreeReady).
  static bool TreeReady(const Scene& scene, const SceneObject& root) {
    const LateAssets* late = scene.FindService<LateAssets>();
    return !late || late->files_->TreeReady(root);
  }

 private:
  std::shared_ptr<LateFiles> files_;
};

}  // namespace dabble
