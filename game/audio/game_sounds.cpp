#include "game/audio/game_sounds.h"

#include <array>
#include <cmath>

#include "game/audio/synth.h"

namespace dabble {
namespace {

using namespace synth;

std::vector<float> Silence(float seconds) {
  return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}
float Time(size_t i) { return static_cast<float>(i) / static_cast<float>(kRate); }

// One-shot mastering: loudness about `rmsDb` RMS (-18 dBFS unless a sound must stand out), peaks
// at most -1 dBFS, soft ends.
std::shared_ptr<AudioClip> OneShot(const std::string& name, std::vector<float> samples,
                                   float fade = 0.004f, float rmsDb = -18.0f) {
  FadeEnds(samples, fade);
  Normalise(samples, rmsDb, -1.2f);
  if (Decibels(Rms(samples)) < rmsDb - 1.0f) {
    // Too peaky to reach the loudness: round the peaks off and try again.
    Normalise(samples, rmsDb, 6.0f);
    SoftLimit(samples, 0.55f);
    Normalise(samples, rmsDb, -1.2f);
  }
  return AudioClip::FromSamples(name, std::move(samples), kRate, 1);
}

// A bell-like tone: a sine with a touch of its octave, struck and decaying.
void AddBell(std::vector<float>& out, float start, float frequency, float tau, float gain) {
  Oscillator a, b;
  const size_t from = static_cast<size_t>(start * kRate);
  for (size_t i = from; i < out.size(); ++i) {
    const float t = Time(i - from);
    const float env = std::fmin(1.0f, t / 0.002f) * Decay(t, tau);
    if (env < 1e-4f && t > 0.01f) break;
    out[i] +=
        gain * env * (a.Sine(frequency) + 0.25f * Decay(t, tau * 0.5f) * b.Sine(frequency * 2.0f));
  }
}

}  // namespace

std::shared_ptr<AudioClip> MakeCoinDing(int variant) {
  // Two bright partials, the second a moment later: the classic pick-up.
  const float lowFreq = variant == 0 ? 1318.5f : 1396.9f;
  const float highFreq = variant == 0 ? 1975.5f : 2093.0f;
  std::vector<float> s = Silence(0.36f);
  AddBell(s, 0.0f, lowFreq, 0.07f, 0.6f);
  AddBell(s, 0.045f, highFreq, 0.08f, 0.8f);
  return OneShot("CoinDing" + std::to_string(variant), std::move(s));
}

std::shared_ptr<AudioClip> MakeWin(int variant) {
  if (variant == 0) {
    // A rising arpeggio C E G C.
    std::vector<float> s = Silence(0.6f);
    const std::array<float, 4> notes{72, 76, 79, 84};
    for (size_t k = 0; k < notes.size(); ++k) {
      AddBell(s, 0.1f * static_cast<float>(k), NoteFrequency(notes[k]),
              0.12f + 0.04f * static_cast<float>(k), 0.5f);
    }
    return OneShot("Win0", std::move(s), 0.01f);
  }
  // A short fanfare: two quick chords and a held one, brassy and soft, with sparkles on top.
  std::vector<float> s = Silence(1.2f);
  struct Hit {
    float start, length;
    std::array<float, 3> notes;
  };
  const std::array<Hit, 3> hits{
      {{0.0f, 0.12f, {67, 72, 76}}, {0.16f, 0.12f, {67, 72, 76}}, {0.32f, 0.6f, {72, 76, 79}}}};
  for (const Hit& hit : hits) {
    for (const float note : hit.notes) {
      Oscillator osc;
      LowPass tone;
      const size_t from = static_cast<size_t>(hit.start * kRate);
      for (size_t i = from; i < s.size(); ++i) {
        const float t = Time(i - from);
        const float env = Adsr(t, 0.015f, 0.08f, 0.7f, 0.25f, hit.length);
        if (t > hit.length + 0.25f) break;
        s[i] += 0.25f * env * tone.Process(osc.Saw(NoteFrequency(note)), 1200.0f + 2500.0f * env);
      }
    }
  }
  Noise noise(77);
  for (int k = 0; k < 10; ++k) {
    const float start = 0.34f + 0.07f * static_cast<float>(k) + 0.03f * noise.Next();
    AddBell(s, start, 2400.0f + 1800.0f * (0.5f + 0.5f * noise.Next()), 0.05f, 0.18f);
  }
  return OneShot("Win1", std::move(s), 0.01f);
}

std::shared_ptr<AudioClip> MakeFail(int variant) {
  if (variant == 0) {
    // A falling "wah": a soft saw gliding down a fourth while a low pass opens and closes.
    std::vector<float> s = Silence(0.6f);
    Oscillator osc, sub;
    LowPass a, b;
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = Time(i);
      const float pitch = NoteFrequency(62.0f - 5.0f * std::fmin(1.0f, t / 0.5f));
      const float wah = std::sin(kPi * std::fmin(1.0f, t / 0.55f));
      const float env = Adsr(t, 0.03f, 0.1f, 0.8f, 0.2f, 0.4f);
      const float voice = osc.Saw(pitch) + 0.5f * sub.Sine(pitch * 0.5f);
      s[i] = env * b.Process(a.Process(voice, 300.0f + 1800.0f * wah), 300.0f + 1800.0f * wah);
    }
    return OneShot("Fail0", std::move(s), 0.01f);
  }
  // A soft thud: a low sine dropping in pitch with a puff of low noise.
  std::vector<float> s = Silence(0.4f);
  Oscillator osc;
  Noise noise(5);
  LowPass puff;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i);
    const float env = std::fmin(1.0f, t / 0.004f) * Decay(t, 0.09f);
    s[i] = env *
           (osc.Sine(55.0f + 60.0f * Decay(t, 0.05f)) + 0.4f * puff.Process(noise.Next(), 400.0f));
  }
  return OneShot("Fail1", std::move(s), 0.01f);
}

std::shared_ptr<AudioClip> MakeClean() {
  // A brush swish: noise through a band pass sweeping up, swelling and dying away.
  std::vector<float> s = Silence(0.15f);
  Noise noise(11);
  Svf band;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i) / 0.15f;
    const float env = std::sin(kPi * t) * std::sin(kPi * t);
    s[i] = env * band.BandPass(noise.Next(), 1800.0f + 3500.0f * t, 1.2f);
  }
  return OneShot("Clean", std::move(s), 0.004f);
}

std::shared_ptr<AudioClip> MakeWash() {
  // Soft noise with a slow wobble. The wobble completes whole cycles in the loop, and the
  // clip's last stretch is cross-faded into its start, so the loop has no seam.
  constexpr float kLength = 2.0f, kOverlap = 0.25f;
  std::vector<float> raw = Silence(kLength + kOverlap);
  Noise noise(23);
  LowPass a, b;
  for (size_t i = 0; i < raw.size(); ++i) {
    const float t = Time(i);
    const float wobble = 0.75f + 0.25f * std::sin(2.0f * kPi * t / kLength) *
                                     std::sin(2.0f * kPi * 3.0f * t / kLength + 1.0f);
    const float cutoff = 900.0f + 500.0f * std::sin(2.0f * kPi * t / kLength);
    raw[i] = wobble * b.Process(a.Process(noise.Next(), cutoff), cutoff * 1.5f);
  }
  const size_t n = static_cast<size_t>(kLength * kRate), overlap = raw.size() - n;
  std::vector<float> s(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n));
  for (size_t i = 0; i < overlap; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(overlap);
    // Equal-power cross-fade of the tail (past the loop's end) into the head.
    s[i] = s[i] * std::sin(0.5f * kPi * g) + raw[n + i] * std::cos(0.5f * kPi * g);
  }
  Normalise(s, -18.0f, -1.2f);
  return AudioClip::FromSamples("Wash", std::move(s), kRate, 1);
}

std::shared_ptr<AudioClip> MakeUIClick() {
  // 20 ms: a tiny woody tick, a damped mid tone with a breath of noise.
  std::vector<float> s = Silence(0.02f);
  Oscillator osc;
  Noise noise(3);
  LowPass soft;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i);
    const float env = std::fmin(1.0f, t / 0.0008f) * Decay(t, 0.007f);
    s[i] =
        env * (osc.Sine(1500.0f - 500.0f * t / 0.02f) + 0.3f * soft.Process(noise.Next(), 3000.0f));
  }
  // A tap answers the finger over the music: 6 dB above the music's loudness.
  return OneShot("UIClick", std::move(s), 0.002f, kTapRmsDb);
}

std::shared_ptr<AudioClip> MakeWhoosh(int variant) {
  const float length = variant == 0 ? 0.35f : 0.5f;
  std::vector<float> s = Silence(length);
  Noise noise(variant == 0 ? 31u : 37u);
  Svf band;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i) / length;
    const float env = std::pow(std::sin(kPi * std::pow(t, 0.7f)), 2.0f);
    const float cutoff =
        variant == 0 ? 500.0f + 2500.0f * std::sin(kPi * t) : 2800.0f - 2200.0f * t;
    s[i] = env * band.BandPass(noise.Next(), cutoff, 2.0f);
  }
  return OneShot("Whoosh" + std::to_string(variant), std::move(s), 0.01f);
}

std::shared_ptr<AudioClip> MakePop(int variant) {
  // A bubbly pop: a sine whose pitch drops fast.
  const float top = variant == 0 ? 900.0f : 1300.0f;
  std::vector<float> s = Silence(0.09f);
  Oscillator osc;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = Time(i);
    const float env = std::fmin(1.0f, t / 0.002f) * Decay(t, 0.025f);
    s[i] = env * osc.Sine(top * (0.35f + 0.65f * Decay(t, 0.012f)));
  }
  return OneShot("Pop" + std::to_string(variant), std::move(s), 0.003f);
}

std::vector<SoundPack> MakeGameSoundPacks() {
  auto pack = [](std::string key, std::vector<std::shared_ptr<AudioClip>> clips) {
    SoundPack p;
    p.key = std::move(key);
    for (auto& clip : clips) p.sounds.push_back({std::move(clip), 1.0f});
    return p;
  };
  std::vector<SoundPack> packs;
  packs.push_back(pack("Music", {MakeMusicTrack(0), MakeMusicTrack(1)}));
  packs.push_back(pack("CoinDing", {MakeCoinDing(0), MakeCoinDing(1)}));
  packs.push_back(pack("Win", {MakeWin(0), MakeWin(1)}));
  packs.push_back(pack("Fail", {MakeFail(0), MakeFail(1)}));
  packs.push_back(pack("Clean", {MakeClean()}));
  packs.push_back(pack("Wash", {MakeWash()}));
  packs.push_back(pack("UIClick", {MakeUIClick()}));
  packs.push_back(pack("Whoosh", {MakeWhoosh(0), MakeWhoosh(1)}));
  packs.push_back(pack("Pop", {MakePop(0), MakePop(1)}));
  return packs;
}

}  // namespace dabble
