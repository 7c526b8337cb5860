#pragma once
// AudioClip: a sound held in memory as interleaved PCM samples (floats in -1..1), mono or
// stereo, at a sample rate. Clips are shared assets: sources and devices hold them by
// shared_ptr and never copy the samples.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace dabble {

class AudioClip {
 public:
  // A clip of the given interleaved samples; nullptr when the rate is not positive, the
  // channel count is not 1 or 2, or the sample count is not a whole number of frames.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                int sampleRate, int channels);
  // Reads a sound file (WAV, FLAC, Ogg, ... whatever libsndfile reads). On failure returns
  // nullptr and, when `error` is given, says why.
  static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error = nullptr);
  // A mono sine tone with 5 ms fades at both ends so it starts and stops without a click.
  static std::shared_ptr<AudioClip> Tone(float frequency, float seconds, float amplitude = 0.5f,
                                         int sampleRate = 44100);

  const std::string& Name() const { return name_; }
  const std::vector<float>& Samples() const { return samples_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
  // Frames / rate, seconds.
  float Length() const { return length_; }

 private:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);

  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
  int channels_;
  float length_;
};

}  // namespace dabble
