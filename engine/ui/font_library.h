#pragma once
// FontLibrary: the scene's default label font (scene service), DejaVu Sans loaded on first use.
// A failed load is logged once; labels without a font then draw nothing.
#include <memory>

#include "engine/core/scene.h"

namespace dabble {

class FontAtlas;

class FontLibrary : public SceneService {
 public:
  explicit FontLibrary(Scene& scene) : scene_(scene) {}

  // The default font, or nullptr when it cannot be loaded.
  const std::shared_ptr<FontAtlas>& DefaultFont();
  // Replaces the default font (content or tests).
  void SetDefaultFont(std::shared_ptr<FontAtlas> font);

 private:
  Scene& scene_;
  std::shared_ptr<FontAtlas> font_;
  bool tried_ = false;
};

}  // namespace dabble
