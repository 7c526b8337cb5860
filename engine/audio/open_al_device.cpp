/*
 * Makes the frame's mix audible through OpenAL, on an output device or rendered by a loopback
 * device into a WAV file. Each Update first renders the elapsed time when capturing, then matches
 * one AL source to each voice by id, and finally deletes the sources and buffers that went out of
 * use. Sample buffers are shared between voices playing the same clip. AL calls act on the current
 * context, so Update makes its own current before anything else. InstallAudioDevice chooses the
 * device and falls back to the null one.
 */
#include "engine/audio/open_al_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"

namespace dabble {

// Owns the AL handles and the capture file. The destructor copes with any part still being null,
// so the open functions can return early at any step without cleaning up.
struct OpenAlDevice::Impl {
  struct Voice {
    ALuint source = 0;
    std::shared_ptr<const AudioClip> clip;
    uint32_t cue = 0;
    bool playing = false;
    // Set by Apply for a voice in this mix, and cleared by DropUnseen, which removes the voices
    // left without it.
    bool seen = false;
  };
  struct Buffer {
    ALuint buffer = 0;
    // Keeps the clip alive, so the address that serves as its key in `buffers` cannot pass to
    // another clip.
    std::shared_ptr<const AudioClip> clip;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string name;
  // Capture only.
  LPALCRENDERSAMPLESSOFT render = nullptr;
  SNDFILE* wav = nullptr;
  int rate = 0;
  // Between mixes, the fraction of a frame not rendered yet.
  double pendingFrames = 0;
  std::vector<int16_t> scratch;

  std::unordered_map<int64_t, Voice> voices;
  std::unordered_map<const AudioClip*, Buffer> buffers;

  ~Impl() {
    if (context) {
      alcMakeContextCurrent(context);
      // Sources go before buffers, because AL refuses to delete a buffer still attached to a
      // source.
      for (auto& [id, v] : voices) {
        if (v.source) alDeleteSources(1, &v.source);
      }
      for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
      // A context must not be current when it is destroyed.
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    if (wav) sf_close(wav);
  }

  bool MakeContext(const ALCint* attributes, std::string* error) {
    // Stored before the check, so that the destructor also frees a context that could not be made
    // current.
    context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
      if (error) *error = "OpenAL context could not be created";
      return false;
    }
    return true;
  }

  // Converts a clip to 16-bit samples at its first use and returns the same buffer from then on,
  // until DropUnseen deletes it.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) return it->second.buffer;
    std::vector<int16_t> pcm(clip->Samples().size());
    for (size_t i = 0; i < pcm.size(); ++i) {
      // Without the clamp, a sample beyond 1 would not fit 16 bits; 1.0 becomes 32767 and -1.0
      // becomes -32767.
      const float s = std::clamp(clip->Samples()[i], -1.0f, 1.0f);
      pcm[i] = static_cast<int16_t>(std::lrint(s * 32767.0f));
    }
    Buffer b;
    b.clip = clip;
    alGenBuffers(1, &b.buffer);
    alBufferData(b.buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->SampleRate());
    buffers.emplace(clip.get(), b);
    return b.buffer;
  }

  // Renders the game time that passed since the previous mix into the capture file.
  void RenderElapsed(double seconds) {
    // Carrying the fraction keeps the file in step with game time: mixes worth 801.6 frames each
    // render 801, then 802 from the 0.6 left over.
    pendingFrames += seconds * rate;
    auto frames = static_cast<int64_t>(std::floor(pendingFrames));
    pendingFrames -= static_cast<double>(frames);
    constexpr int64_t kChunk = 4096;
    scratch.resize(static_cast<size_t>(kChunk) * 2);
    while (frames > 0) {
      // Bounds the scratch buffer whatever the time step: 10000 frames go out as 4096, 4096 and
      // 1808.
      const int64_t n = std::min(frames, kChunk);
      render(device, scratch.data(), static_cast<ALCsizei>(n));
      sf_writef_short(wav, scratch.data(), n);
      frames -= n;
    }
  }

  void Apply(const AudioVoice& in) {
    // A pitch of 0 holds the source's clock still, so the sound is stopped here and started again
    // at `time` once the pitch rises.
    const bool audible = in.playing && in.clip && in.pitch > 0.0f;
    Voice& v = voices[in.id];
    v.seen = true;
    if (!v.source) {
      if (!audible) return;  // an AL source only once there is something to hear
      // Clears any earlier error, so the check below speaks for alGenSources alone.
      alGetError();
      alGenSources(1, &v.source);
      if (alGetError() != AL_NO_ERROR) {  // out of sources: this one stays silent
        // Left at 0, so the next audible mix tries again.
        v.source = 0;
        return;
      }
      // Positions come already relative to the listener; sounds keep their volume with
      // distance and only pan.
      alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    bool restart = false;
    if (v.clip != in.clip) {
      // AL does not accept another buffer on a playing source. An empty clip detaches the old one,
      // which lets DropUnseen delete its buffer.
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, in.clip ? static_cast<ALint>(BufferFor(in.clip)) : 0);
      v.clip = in.clip;
      v.playing = false;
      restart = true;
    }
    alSourcef(v.source, AL_GAIN, in.volume);
    alSourcei(v.source, AL_LOOPING, in.loop ? AL_TRUE : AL_FALSE);
    // Left-handed world (+Z ahead) to OpenAL's right-handed one (-Z ahead).
    alSource3f(v.source, AL_POSITION, in.position.x, in.position.y, -in.position.z);
    // AL_PITCH must be positive; at 0 the previous value stays.
    if (in.pitch > 0.0f) alSourcef(v.source, AL_PITCH, in.pitch);
    // Between restarts the source runs on AL's own clock and `time` is ignored; seeking every
    // frame would break up the sound. A new clip, a start after silence or a changed cue seeks to
    // `time`.
    if (audible && (restart || !v.playing || in.cue != v.cue)) {
      // Rewound (not stopped) before the seek: a stopped source has played its queue, and the
      // browser's OpenAL then fails on the seek or drops it at the play that follows.
      alSourceRewind(v.source);
      alSourcef(v.source, AL_SEC_OFFSET, in.time);
      alSourcePlay(v.source);
    } else if (!audible && v.playing) {
      alSourceStop(v.source);
    }
    // Records what was asked for, not what AL reports, so a sound AL has finished slightly before
    // its game clock is not started again.
    v.playing = audible;
    v.cue = in.cue;
  }

  // Voices go first: erasing them releases their hold on clips, which the buffer pass then counts.
  void DropUnseen() {
    for (auto it = voices.begin(); it != voices.end();) {
      if (it->second.seen) {
        it->second.seen = false;
        ++it;
      } else {
        if (it->second.source) alDeleteSources(1, &it->second.source);
        it = voices.erase(it);
      }
    }
    // A buffer whose clip nothing else holds belongs to no source any more.
    for (auto it = buffers.begin(); it != buffers.end();) {
      // One owner means only this map is left; a voice using the clip would hold a second share.
      if (it->second.clip.use_count() == 1) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

namespace {

// Sends this process's stderr to /dev/null while it lives. Probing for an output device makes the
// sound libraries print their own complaints (a machine without a sound card gets a screenful);
// the device's caller says what happened in one line of its own instead.
class QuietStderr {
 public:
  QuietStderr() {
    // Text buffered before this point still belongs on the real stderr.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    // dup2 made a separate descriptor, so this one is no longer needed.
    if (null >= 0) ::close(null);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr() {
    // Without a saved copy nothing was redirected, so there is nothing to restore.
    if (saved_ < 0) return;
    // Flushed while still redirected, or complaints left in the buffer would appear after the
    // restore.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  int saved_ = -1;
};

}  // namespace

OpenAlDevice::OpenAlDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlDevice::~OpenAlDevice() = default;

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenOutput(std::string* error) {
  auto impl = std::make_unique<Impl>();
  {
    // The inner scope limits the silence to the probe, so stderr is back before any outcome is
    // reported.
    QuietStderr quiet;
    impl->device = alcOpenDevice(nullptr);
  }
  if (!impl->device) {
    if (error) *error = "no sound output device could be opened";
    return nullptr;
  }
  if (!impl->MakeContext(nullptr, error)) return nullptr;
  const ALCchar* deviceName = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
  impl->name = std::string("OpenAL: ") + (deviceName ? deviceName : "default");
  return std::make_unique<OpenAlDevice>(std::move(impl));
}

// With `fd` at 0 or above the file is written through that descriptor, and `path` serves only for
// messages and the device name.
std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenCapture(const std::string& path, int sampleRate,
                                                        std::string* error, int fd) {
  if (sampleRate <= 0) {
    if (error) *error = "capture sample rate must be positive";
    return nullptr;
  }
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (error) *error = "OpenAL has no loopback rendering (ALC_SOFT_loopback)";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto impl = std::make_unique<Impl>();
  impl->render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !impl->render) {
    if (error) *error = "OpenAL loopback functions are missing";
    return nullptr;
  }
  impl->device = open(nullptr);
  if (!impl->device) {
    if (error) *error = "OpenAL loopback device could not be opened";
    return nullptr;
  }
  // Must agree with RenderElapsed, which reads two 16-bit samples per frame, and with the WAV
  // header below. The 0 ends the list.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               0};
  if (!impl->MakeContext(attributes, error)) return nullptr;
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // SF_FALSE leaves the descriptor open after sf_close, so closing it remains the caller's task.
  impl->wav = fd >= 0 ? sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE)
                      : sf_open(path.c_str(), SFM_WRITE, &info);
  if (!impl->wav) {
    // With no handle to ask, a null argument fetches the error of the failed open.
    if (error) *error = path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  impl->rate = sampleRate;
  impl->name = "OpenAL capture: " + path;
  return std::make_unique<OpenAlDevice>(std::move(impl));
}

void OpenAlDevice::Update(const AudioMix& mix) {
  alcMakeContextCurrent(impl_->context);
  // The capture renders what the previous mix set up, over the game time since then.
  if (impl_->wav) impl_->RenderElapsed(mix.deltaTime);
  for (const AudioVoice& v : mix.voices) impl_->Apply(v);
  // Runs after every voice is applied, since a voice not yet marked would be taken for one that
  // has gone away.
  impl_->DropUnseen();
}

std::string OpenAlDevice::Name() const { return impl_->name; }

AudioDevice& InstallAudioDevice(Scene& scene, const AudioDeviceOptions& options,
                                std::string* captureError) {
  std::string error;
  std::unique_ptr<OpenAlDevice> device =
      options.capturePath.empty()
          ? OpenAlDevice::OpenOutput(&error)
          : OpenAlDevice::OpenCapture(options.capturePath, options.captureSampleRate, &error,
                                      options.captureFd);
  if (device) {
    scene.SetService<AudioDevice>(std::move(device));
  } else {
    // A failed capture is reported through `captureError` when the caller gave one; a failed
    // output, or a capture without it, goes to the log. Either way the scene gets the null device.
    if (captureError && !options.capturePath.empty()) {
      *captureError = error;
    } else {
      scene.GetLog().Info("audio: " + error + "; sounds run silently on game time");
    }
    scene.SetService<AudioDevice>(std::make_unique<NullAudioDevice>());
  }
  scene.Service<AudioSystem>();
  return scene.Service<AudioDevice>();
}

}  // namespace dabble
