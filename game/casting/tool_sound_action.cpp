/*
 * Plays a sound from a named pack when the tool acts, gated by the inherited timer, and holds the
 * pack check that the validation of both sound parts shares.
 */
#include "game/casting/tool_sound_action.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "game/audio/sound_holder.h"

namespace dabble {

void ToolSoundAction::Reflect(Reflector& r) {
  ToolAction::Reflect(r);
  r.Field("soundPackName", soundPackName);
}

void ToolSoundAction::Validate(ValidationReport& report) const {
  CheckToolSoundPack(*this, "soundPackName", soundPackName, report);
}

void ToolSoundAction::OnAction() {
  if (!CheckTimer()) return;
  if (SoundHolder* sounds = SoundHolder::Default()) {
    sounds->PlayFromSoundPack(GetScene(), soundPackName, false);
  }
  // The pause starts over even when there was no holder to play the sound.
  RestartTimer();
}

void CheckToolSoundPack(const Component& part, std::string_view field, std::string_view packName,
                        ValidationReport& report) {
  const SoundHolder* sounds = SoundHolder::Default();
  if (!sounds) return;
  const SoundPack* pack = sounds->GetSoundPack(packName);
  // An unknown name and a pack without variants get separate errors, and this test comes first
  // because pack may be null until it has passed.
  if (!pack) {
    report.Error(part, field, "names no sound pack \"" + std::string(packName) + "\"");
  } else if (pack->sounds.empty()) {
    report.Error(part, field, "names the empty sound pack \"" + std::string(packName) + "\"");
  }
}

}  // namespace dabble
