/*
 * Finds a sound pack by key, picks one of its variants and plays it on a new object under the main
 * camera. Both PlayFromSoundPack overloads and PlayClip end in SpawnSoundSource, which sets up the
 * source and schedules the removal of one-shot players. The lookups return pointers into
 * soundPacks, so these hold only until that list or the pack's sounds change.
 */
#include "game/audio/sound_holder.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace dabble {

// Default shares ownership, so the asset stays alive until ResetDefault or the Init of another
// asset replaces it.
void SoundHolder::Init() { _default = std::static_pointer_cast<SoundHolder>(shared_from_this()); }

const SoundPack* SoundHolder::GetSoundPack(std::string_view packName) const {
  for (const SoundPack& pack : soundPacks) {
    if (pack.key == packName) return &pack;
  }
  return nullptr;
}

const SoundOption* SoundHolder::GetRandomSound(Scene& scene, std::string_view key) const {
  const SoundPack* pack = GetSoundPack(key);
  if (!pack || pack->sounds.empty()) return nullptr;
  // The upper bound is left out of the draw: a pack of three variants gives index 0, 1 or 2.
  return &pack->sounds[scene.GetRandom().Range(0, static_cast<int>(pack->sounds.size()))];
}

AudioSource* SoundHolder::PlayFromSoundPack(Scene& scene, std::string_view packName, bool isLoop) {
  const SoundOption* option = GetRandomSound(scene, packName);
  if (!option || !option->clip) return nullptr;
  return SpawnSoundSource(scene, option->clip, option->volume, isLoop);
}

AudioSource* SoundHolder::PlayFromSoundPack(Scene& scene, std::string_view packName, int id,
                                            bool isLoop) {
  const SoundPack* pack = GetSoundPack(packName);
  // The negative check comes before the cast to size_t, which would turn -1 into a huge index.
  if (!pack || id < 0 || id >= static_cast<int>(pack->sounds.size())) return nullptr;
  const SoundOption& option = pack->sounds[static_cast<size_t>(id)];
  if (!option.clip) return nullptr;
  return SpawnSoundSource(scene, option.clip, option.volume, isLoop);
}

void SoundHolder::PlayClip(Scene& scene, const std::shared_ptr<AudioClip>& clip) {
  SpawnSoundSource(scene, clip, 1, false);
}

AudioSource* SoundHolder::SpawnSoundSource(Scene& scene, const std::shared_ptr<AudioClip>& clip,
                                           float volume, bool isLoop) {
  Camera* camera = Camera::Main(scene);
  SceneObject& player = scene.CreateObject("AudioPlayer", camera ? &camera->Owner() : nullptr);
  player.GetTransform().SetLocalPosition(Vec3(0.0f));
  AudioSource& source = player.AddComponent<AudioSource>();
  source.clip = clip;
  // A small random offset on the source's own pitch keeps repeated plays of one clip from sounding
  // identical.
  source.pitch = source.pitch + scene.GetRandom().Range(-0.1f, 0.1f);
  source.volume = volume;
  source.loop = isLoop;
  source.Play();
  // Without a clip the delay is 0. The returned source goes away with its object, so a caller must
  // not use a one-shot's pointer after that.
  if (!isLoop) scene.Destroy(&player, clip ? clip->Length() : 0.0f);
  return &source;
}

}  // namespace dabble
