/*
 * Produces and shapes sound sample by sample. Oscillators, noise and filters carry their state
 * from one call to the next, so one instance serves one voice and must be called once per sample,
 * in order. The envelope functions depend on their arguments alone. The buffer functions work in
 * place on a finished clip, and Normalise builds on Rms and Peak.
 */
#include "game/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace dabble::synth {

// The top 24 bits give 0 to 16777215, which the division and shift map to -1..1. A state of 0
// would stay 0, which is why the constructor replaces a zero seed.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / 8388607.5f - 1.0f;
}

// Returns the phase before the step, so a new oscillator's first sample is at phase 0.
float Oscillator::Advance(float frequency) {
  const float p = phase_;
  // Frequencies stay below the sample rate, so one step never passes a whole cycle.
  phase_ += frequency / static_cast<float>(kRate);
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return p;
}

float Oscillator::Sine(float frequency) { return std::sin(2.0f * kPi * Advance(frequency)); }

namespace {

// The poly-BLEP correction around a step at phase 0 of size 2.
float Blep(float t, float dt) {
  // Just after the step: at t = 0 this gives -1, so Saw yields -1 + 1 = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace

float Oscillator::Saw(float frequency) {
  const float dt = frequency / static_cast<float>(kRate);
  const float t = Advance(frequency);
  return 2.0f * t - 1.0f - Blep(t, dt);
}

// The square's rise at phase 0 and fall at 0.5 are smoothed separately. Half a cycle adds dt * 4
// over 0.5 / dt samples, which is 2: the climb from -1 to 1.
float Oscillator::Triangle(float frequency) {
  const float dt = frequency / static_cast<float>(kRate);
  const float t = Advance(frequency);
  float square = t < 0.5f ? 1.0f : -1.0f;
  square += Blep(t, dt);
  float t2 = t + 0.5f;
  if (t2 >= 1.0f) t2 -= 1.0f;
  square -= Blep(t2, dt);
  // Integrating the square gives the triangle; the leak keeps it centred.
  triangle_ = dt * 4.0f * square + (1.0f - dt * 0.05f) * triangle_;
  return triangle_;
}

float LowPass::Process(float x, float cutoff) {
  if (cutoff != cutoff_) {
    cutoff_ = cutoff;
    a_ = 1.0f - std::exp(-2.0f * kPi * cutoff / static_cast<float>(kRate));
  }
  y_ += a_ * (x - y_);
  return y_;
}

float Svf::BandPass(float x, float cutoff, float q) {
  if (cutoff != cutoff_) {
    cutoff_ = cutoff;
    // The cap, 8820 Hz, bounds the coefficient at about 1.18, as this filter form turns unstable
    // when it grows too large.
    f_ = 2.0f * std::sin(kPi * std::min(cutoff, kRate * 0.2f) / static_cast<float>(kRate));
  }
  const float high = x - low_ - band_ / q;
  band_ += f_ * high;
  low_ += f_ * band_;
  return band_;
}

float Adsr(float t, float attack, float decay, float sustain, float release, float hold) {
  if (t < 0.0f) return 0.0f;
  auto held = [&](float time) {
    if (time < attack) return time / attack;
    if (time < attack + decay) return 1.0f - (1.0f - sustain) * (time - attack) / decay;
    return sustain;
  };
  if (t < hold) return held(t);
  const float r = (t - hold) / release;
  // The release starts from the level reached at `hold`, so a note let go halfway through its
  // attack fades from 0.5 without a jump.
  return r >= 1.0f ? 0.0f : held(hold) * (1.0f - r) * (1.0f - r);
}

float Decay(float t, float tau) { return t < 0.0f ? 0.0f : std::exp(-t / tau); }

void FadeEnds(std::vector<float>& samples, float seconds) {
  // Half the clip at most, so the two fades never overlap.
  const size_t n = std::min(samples.size() / 2, static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < n; ++i) {
    const float g = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(n));
    samples[i] *= g;
    samples[samples.size() - 1 - i] *= g;
  }
}

void LoopEcho(std::vector<float>& samples, float delaySeconds, float feedback, float wet) {
  const size_t n = samples.size();
  const size_t d =
      std::max<size_t>(1, static_cast<size_t>(delaySeconds * kRate)) % std::max<size_t>(n, 1);
  if (n == 0) return;
  std::vector<float> echo(n, 0.0f);
  // Each pass adds one more trip around the loop; a few make the rest inaudible.
  for (int pass = 0; pass < 4; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      // Wraps backwards: with n = 1000 and d = 300, sample 100 hears sample 800.
      const size_t from = i >= d ? i - d : i + n - d;
      echo[i] = feedback * (samples[from] + echo[from]);
    }
  }
  for (size_t i = 0; i < n; ++i) samples[i] += wet * echo[i];
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (const float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (const float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0f
                         : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float Decibels(float level) { return 20.0f * std::log10(std::max(level, 1e-9f)); }

void Normalise(std::vector<float>& samples, float rmsDb, float peakDb) {
  const float rms = Rms(samples);
  if (rms <= 0.0f) return;
  float gain = std::pow(10.0f, rmsDb / 20.0f) / rms;
  const float peak = Peak(samples) * gain;
  const float limit = std::pow(10.0f, peakDb / 20.0f);
  // With RMS 0.05, peak 0.8 and targets of -20 and 0 dB, the gain of 2 would peak at 1.6, so it
  // drops to 1.25.
  if (peak > limit) gain *= limit / peak;
  for (float& s : samples) s *= gain;
}

void SoftLimit(std::vector<float>& samples, float knee) {
  const float room = 1.0f - knee;
  for (float& s : samples) {
    const float a = std::fabs(s);
    // The curve leaves the knee with slope 1, so there is no corner; with a knee of 0.8, a level
    // of 1 becomes about 0.95.
    if (a > knee) s = std::copysign(knee + room * std::tanh((a - knee) / room), s);
  }
}

float NoteFrequency(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

}  // namespace dabble::synth
