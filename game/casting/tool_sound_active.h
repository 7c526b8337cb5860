#pragma once
// ToolSoundActive: a looping sound that rises while the tool is held and fades when it is let
// go. At its first frame it picks one variant of the pack at random: the source loops that
// clip, starting silent, and the variant's volume is the level it rises to.
//
// Late in each frame while switched on, with v the source's volume and dt the frame time:
//   active:     v moves toward maxVolume by at most riseSpeed x dt; once there the component
//               switches itself off
//   not active: v moves toward 0 by at most fadeSpeed x dt; at 0 it switches itself off and
//               stops the source
// A fresh component is on and not active, so it silences and stops the source in its first
// late frame. Selecting during a fade rises again from where the volume is; the source, still
// playing, is not restarted. Without a source nothing happens; a missing or empty pack leaves
// the source silent (validation reports either).
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "game/casting/tool_active.h"

namespace dabble {

class ToolSoundActive : public ToolActive {
 public:
  // Settings.
  Ref<AudioSource> source;
  std::string soundPackName = "Wash";
  float riseSpeed = 4;  // volume per second
  float fadeSpeed = 2;  // volume per second

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  float MaxVolume() const { return maxVolume; }

  // Also starts the source when it is not playing.
  void SetIsActive(bool value) override;

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  float maxVolume = 0;  // the chosen variant's volume
};

}  // namespace dabble
