#pragma once
// A small deterministic synthesiser for the game's sounds: band-limited oscillators, envelopes,
// filters, seeded noise and level tools, all plain arithmetic on float buffers (no clock, no
// shared random state: the same calls give the same samples).
#include <cstdint>
#include <vector>

namespace dabble::synth {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;

// Seeded white noise in -1..1 (xorshift).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();

 private:
  uint32_t state_;
};

// A phase accumulator for oscillators; frequency may change every sample.
class Oscillator {
 public:
  float Sine(float frequency);
  float Triangle(float frequency);
  // A saw with its step smoothed (poly-BLEP), so high notes do not alias into a buzz.
  float Saw(float frequency);

 private:
  float Advance(float frequency);
  float phase_ = 0.0f;
  // Leaky integral of a band-limited square; starting at the trough keeps it centred from
  // the first cycle (starting at 0 would add a decaying offset, a thump).
  float triangle_ = -1.0f;
};

// One-pole low pass: cutoff in Hz, may change every sample.
class LowPass {
 public:
  float Process(float x, float cutoff);

 private:
  float y_ = 0.0f;
  float cutoff_ = -1.0f, a_ = 0.0f;  // the coefficient of the last cutoff
};

// State-variable filter (two poles): band and low outputs at once.
class Svf {
 public:
  float BandPass(float x, float cutoff, float q);
  float LowPassOut() const { return low_; }

 private:
  float low_ = 0.0f, band_ = 0.0f;
  float cutoff_ = -1.0f, f_ = 0.0f;  // the coefficient of the last cutoff
};

// Attack-decay-sustain-release level at time t of a note held for `hold` seconds.
float Adsr(float t, float attack, float decay, float sustain, float release, float hold);
// exp(-t / tau) for t >= 0.
float Decay(float t, float tau);

// Fades of `seconds` at both ends (raised cosine), so the clip starts and stops without a click.
void FadeEnds(std::vector<float>& samples, float seconds);
// A feedback echo that treats the buffer as a loop: echoes past the end come back at the start.
void LoopEcho(std::vector<float>& samples, float delaySeconds, float feedback, float wet);

float Peak(const std::vector<float>& samples);
float Rms(const std::vector<float>& samples);
float Decibels(float level);
// Scales to `rmsDb` RMS, then lowers the whole clip if its peak would pass `peakDb`.
void Normalise(std::vector<float>& samples, float rmsDb, float peakDb);
// A gentle saturation of peaks above `knee` (0..1), to let percussive sounds reach their
// loudness below the peak limit without audible clipping.
void SoftLimit(std::vector<float>& samples, float knee);

// Frequency of a MIDI note number.
float NoteFrequency(float note);

}  // namespace dabble::synth
