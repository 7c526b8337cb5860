/*
 * Builds clips from decoded files, generated tones or given samples. Load and Tone each prepare a
 * buffer of floats and pass it to FromSamples, which checks the format before calling the
 * constructor.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dabble {

// Divides by both channels and sampleRate, so it relies on the checks in FromSamples. 88200 stereo
// samples at 44100 Hz are 44100 frames, or 1 second.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate),
      channels_(channels),
      length_(static_cast<float>(static_cast<double>(samples_.size() / channels) / sampleRate)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate, int channels) {
  if (sampleRate <= 0 || (channels != 1 && channels != 2)) return nullptr;
  // Stereo samples are stored in pairs, so an odd count would end in half a frame.
  if (samples.size() % static_cast<size_t>(channels) != 0) return nullptr;
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), std::move(samples), sampleRate, channels));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    // No handle exists after a failed open; passing null asks libsndfile for the error of that
    // open.
    if (error) *error = path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  std::vector<float> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  // Decoding may yield fewer frames than the header announced; cutting the buffer avoids a silent
  // tail.
  samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
  auto clip = FromSamples(path, std::move(samples), info.samplerate, info.channels);
  if (!clip && error) {
    *error = path + ": " + std::to_string(info.channels) + " channels; only mono and stereo play";
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(float frequency, float seconds, float amplitude,
                                           int sampleRate) {
  const size_t frames =
      static_cast<size_t>(std::max(0.0, std::round(static_cast<double>(seconds) * sampleRate)));
  // Ramps of 5 ms, 240 frames at 48000 Hz, avoid clicks at the ends. The minimum of 1 keeps the
  // divisor from reaching zero.
  const double fade = std::max(1.0, 0.005 * sampleRate);
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    // The lowest of full level, ramp in and ramp out. A tone shorter than both ramps never reaches
    // full level: 100 frames at 48000 Hz peak at 49 / 240, about 0.2.
    const double envelope =
        std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - 1 - i) / fade});
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
    samples[i] = static_cast<float>(amplitude * envelope * std::sin(phase));
  }
  return FromSamples("tone", std::move(samples), sampleRate, 1);
}

}  // namespace dabble
