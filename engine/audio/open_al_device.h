#pragma once
// OpenAlDevice: plays the mix through OpenAL Soft, either on the machine's default output or,
// for capture, on a loopback device that renders exactly the game time of each frame and
// writes it to a 16-bit stereo WAV file (so a capture is the same on every run and needs no
// sound card). Sources start and seek at the positions of their game-time clocks; OpenAL's own
// playback offset is never read back.
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/scene.h"

namespace dabble {

struct AudioDeviceOptions {
  std::string capturePath;  // empty: play on the default output; else write the mix here
  // With capturePath: an open file to write the mix to instead of opening the path (the caller
  // keeps it and closes it after the device has gone; capturePath then only names it).
  int captureFd = -1;
  int captureSampleRate = 44100;
};

class OpenAlDevice final : public AudioDevice {
 public:
  // The default output device, or nullptr (with the reason in `error`) when none opens.
  static std::unique_ptr<OpenAlDevice> OpenOutput(std::string* error = nullptr);
  // A loopback device writing the mix to `path` (or to the open file `fd`, which `path` then
  // only names), or nullptr (with the reason in `error`).
  static std::unique_ptr<OpenAlDevice> OpenCapture(const std::string& path, int sampleRate,
                                                   std::string* error = nullptr, int fd = -1);
  ~OpenAlDevice() override;

  void Update(const AudioMix& mix) override;
  std::string Name() const override;

  struct Impl;
  explicit OpenAlDevice(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> impl_;
};

// Installs on `scene` the device the options ask for (OpenAL output or capture) or, when it
// cannot be opened, the null device, with one log line saying so; also creates the scene's
// AudioSystem, so that source clocks run from the first frame. The platform calls it at
// start-up, before anything plays. With `captureError`, a capture that cannot be opened writes
// its reason there instead of logging (the caller refuses to run and says so itself).
AudioDevice& InstallAudioDevice(Scene& scene, const AudioDeviceOptions& options = {},
                                std::string* captureError = nullptr);

}  // namespace dabble
