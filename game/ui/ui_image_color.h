#pragma once
// UIImageColor: gives every image in the list the tuning data's UI colour, once, on its first
// frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dabble {

class Image;

class UIImageColor : public Component {
 public:
  // Settings.
  std::vector<Ref<Image>> images;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

 protected:
  void OnFirstFrame() override;
};

}  // namespace dabble
