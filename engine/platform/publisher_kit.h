#pragma once
// PublisherKit: the publisher's advertising and analytics kit, reached as a scene service. The
// game makes exactly one call into it, Setup(), once at start and relies on nothing it returns.
// The default is the null kit; a platform build that ships the real kit installs it with
// scene.SetService<PublisherKit>(...) before the scene is built.
#include <memory>

#include "engine/core/scene.h"

namespace dabble {

class PublisherKit : public SceneService {
 public:
  static std::unique_ptr<PublisherKit> MakeDefault(Scene& scene);

  virtual void Setup() = 0;
};

// Stands in where no kit ships: setting up does nothing.
class NullPublisherKit final : public PublisherKit {
 public:
  void Setup() override {}
};

inline std::unique_ptr<PublisherKit> PublisherKit::MakeDefault(Scene&) {
  return std::make_unique<NullPublisherKit>();
}

}  // namespace dabble
