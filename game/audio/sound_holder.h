#pragma once
// SoundHolder: the data asset with every sound pack of the game. Sounds are played on short-lived
// "AudioPlayer" objects under the main camera, so they sound at the listener.
//
// The operations that play take the scene they play in: the asset itself belongs to no scene.
#include <memory>
#include <string_view>
#include <vector>

#include "game/audio/sound_pack.h"
#include "game/base/data_holder.h"

namespace dabble {

class AudioSource;
class Scene;

class SoundHolder final : public DataHolder {
 public:
  std::vector<SoundPack> soundPacks;

  // The registered asset, or nullptr before Init.
  static SoundHolder* Default() { return _default.get(); }
  static void ResetDefault() { _default.reset(); }
  // Registers this asset as Default. The asset must be held by a std::shared_ptr.
  void Init() override;

  // The first pack whose key equals packName, or nullptr.
  const SoundPack* GetSoundPack(std::string_view packName) const;
  // A random variant of the pack, played once or looped; nullptr when the pack is missing,
  // empty, or the chosen variant has no clip.
  AudioSource* PlayFromSoundPack(Scene& scene, std::string_view packName, bool isLoop);
  // The variant at index id (below the pack's variant count).
  AudioSource* PlayFromSoundPack(Scene& scene, std::string_view packName, int id, bool isLoop);
  // A random variant, or nullptr when the pack is missing or empty.
  const SoundOption* GetRandomSound(Scene& scene, std::string_view key) const;
  void PlayClip(Scene& scene, const std::shared_ptr<AudioClip>& clip);
  // A new "AudioPlayer" under the main camera playing `clip` at a pitch of 0.9..1.1. A one-shot
  // player removes itself after the clip's length; a looping one belongs to the caller.
  AudioSource* SpawnSoundSource(Scene& scene, const std::shared_ptr<AudioClip>& clip, float volume,
                                bool isLoop);

 private:
  static inline std::shared_ptr<SoundHolder> _default;
};

}  // namespace dabble
