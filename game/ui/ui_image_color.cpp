#include "game/ui/ui_image_color.h"

#include <string>

#include "engine/core/assert.h"
#include "engine/core/validation_report.h"
#include "engine/ui/image.h"
#include "game/base/game_data.h"

namespace dabble {

void UIImageColor::Reflect(Reflector& r) { r.Field("images", images); }

void UIImageColor::Validate(ValidationReport& report) const {
  for (size_t i = 0; i < images.size(); ++i) {
    if (!images[i]) report.Error(*this, "images[" + std::to_string(i) + "]", "is not set");
  }
}

void UIImageColor::OnFirstFrame() {
  const GameData* data = GameData::Default();
  DABBLE_ASSERT(data, "UIImageColor needs the game data");
  if (!data) return;
  // An empty entry is reported by the validation pass; here it is passed over.
  for (const Ref<Image>& entry : images) {
    if (Image* image = entry.Get()) image->SetColor(data->UIColor);
  }
}

}  // namespace dabble
