/*
 * Joins the AudioSystem once at creation, then takes a higher stamp at each enabling.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"

namespace dabble {

void AudioListener::OnCreate() { GetScene().Service<AudioSystem>().Register(*this); }

void AudioListener::OnEnabled() { enabledStamp_ = GetScene().Service<AudioSystem>().NextStamp(); }

}  // namespace dabble
