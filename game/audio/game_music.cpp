// The background music: two looping tracks written by a small seeded composer. A track is
// sixteen bars over a four-chord progression: a major pentatonic melody in phrases A A' B A,
// a round bass, light percussion and, in the calm track, a soft pad. Notes are written into
// the loop circularly (a tail that runs past the end sounds at the start), so the loop joins
// without a seam.
#include <array>
#include <cmath>
#include <vector>

#include "game/audio/game_sounds.h"
#include "game/audio/synth.h"

namespace dabble {
namespace {

using namespace synth;

struct Style {
  const char* name;
  float bpm;
  int root;                   // MIDI note of the key's tonic in the lead's octave
  std::array<int, 4> chords;  // chord roots in semitones above the tonic; minor when 9
  uint32_t seed;
  bool snare;  // backbeat on 2 and 4
  bool pad;
  float leadLevel;
  // Also selects the rhythms: above 20, ComposeBar draws from the last three cells only.
  int restChance;  // in 100: a melody slot stays silent
};

// Must match the four phrases of four bars that ComposeMelody places.
constexpr int kBars = 16;
constexpr std::array<int, 5> kPentatonic{0, 2, 4, 7, 9};

class Loop {
 public:
  explicit Loop(size_t frames) : samples(frames, 0.0f) {}
  std::vector<float> samples;
  // `at` lies within two loop lengths: a note starts inside the loop and is shorter than it.
  void Add(size_t at, float value) {
    // One subtraction is enough to wrap within two loop lengths: in a loop of 1000 samples, 1010
    // lands on 10.
    samples[at < samples.size() ? at : at - samples.size()] += value;
  }
};

// Deterministic choices for the composer.
class Dice {
 public:
  explicit Dice(uint32_t seed) : noise_(seed) {}
  int Below(int n) {
    // Maps noise from -1..1 to 0..n-1. The factor 0.9999 keeps a noise value of 1 from giving n
    // itself: for n = 6 it gives 5.9994, cut to 5.
    return static_cast<int>((noise_.Next() * 0.5f + 0.5f) * static_cast<float>(n) * 0.9999f);
  }

 private:
  Noise noise_;
};

struct Note {
  float start;   // beats
  float length;  // beats
  int pitch;     // MIDI
};

// The pentatonic pitch at scale step `step` (0 = tonic) above `root`.
int ScalePitch(int root, int step) {
  // Division rounds down for negative steps too, so degree stays in 0..4: step -1 gives octave -1
  // and degree 4, three semitones below the root.
  const int octave = step >= 0 ? step / 5 : -((-step + 4) / 5);
  const int degree = step - octave * 5;
  return root + 12 * octave + kPentatonic[static_cast<size_t>(degree)];
}

// The scale step nearest `step` that is a tone of the chord on `chordRoot`.
int NearestChordStep(int step, int chordRoot) {
  // The same minor rule as in RenderTrack's pad; the two must agree or the melody's chord tones
  // clash with the harmony.
  const bool minor = chordRoot == 9 || chordRoot == 4;
  const std::array<int, 3> tones{chordRoot % 12, (chordRoot + (minor ? 3 : 4)) % 12,
                                 (chordRoot + 7) % 12};
  for (int d = 0; d < 5; ++d) {
    // Searches outwards and tries the lower step first, so it wins a tie. From step 5 on chord 7,
    // steps 5 and 4 fail and step 6, two semitones above the tonic, matches.
    for (const int s : {step - d, step + d}) {
      const int pc = ((ScalePitch(0, s) % 12) + 12) % 12;
      for (const int tone : tones) {
        if (pc == tone) return s;
      }
    }
  }
  return step;
}

// One bar of melody (eighth-note rhythm cells).
std::vector<Note> ComposeBar(Dice& dice, const Style& style, int bar, int chordRoot, int& step,
                             bool cadence) {
  // Lengths are in eighths and each cell adds up to 8, one full bar. ComposeMelody relies on this:
  // no note crosses into the next bar.
  static const std::array<std::vector<int>, 6> kRhythms{
      {{2, 2, 2, 2}, {1, 1, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {4, 2, 2}, {1, 1, 1, 1, 4}}};
  std::vector<Note> notes;
  if (cadence) {
    // The cadence resolves to the tonic chord from one scale step above and draws nothing from the
    // dice, so it leaves the random sequence untouched.
    step = NearestChordStep(step, 0);
    notes.push_back({bar * 4.0f, 1.0f, ScalePitch(style.root, step + 1)});
    notes.push_back({bar * 4.0f + 1.0f, 3.0f, ScalePitch(style.root, step)});
    return notes;
  }
  const auto& rhythm = kRhythms[static_cast<size_t>(dice.Below(style.restChance > 20 ? 3 : 6)) +
                                (style.restChance > 20 ? 3 : 0)];
  float at = bar * 4.0f;
  for (size_t k = 0; k < rhythm.size(); ++k) {
    const float length = rhythm[k] * 0.5f;
    if (k == 0) {
      // Each bar opens on a chord tone, unless the range limit below moves it; later notes wander
      // by one or two scale steps.
      step = NearestChordStep(step, chordRoot);
    } else {
      static const std::array<int, 6> kMoves{-2, -1, -1, 1, 1, 2};
      step += kMoves[static_cast<size_t>(dice.Below(6))];
    }
    // Keeps the melody within steps 2 to 9, which is 4 to 21 semitones above the root. One
    // correction by 2 is enough, as neither a move nor the chord search goes more than two steps
    // beyond the range.
    if (step < 2) step += 2;
    if (step > 9) step -= 2;
    // The first slot always sounds and skips the draw. A rest still moves step and at, so the line
    // continues as if the note had been played.
    if (k == 0 || dice.Below(100) >= style.restChance)
      notes.push_back({at, length, ScalePitch(style.root, step)});
    at += length;
  }
  return notes;
}

std::vector<Note> ComposeMelody(const Style& style) {
  Dice dice(style.seed);
  // step carries over from bar to bar and from phrase A into B. The dice are shared as well, so an
  // added or removed draw changes every later choice of the track.
  int step = 5;
  std::vector<Note> phraseA, phraseB;
  for (int bar = 0; bar < 4; ++bar) {
    const auto notes =
        ComposeBar(dice, style, bar, style.chords[static_cast<size_t>(bar)], step, false);
    phraseA.insert(phraseA.end(), notes.begin(), notes.end());
  }
  for (int bar = 0; bar < 4; ++bar) {
    const auto notes =
        ComposeBar(dice, style, bar, style.chords[static_cast<size_t>(bar)], step, false);
    phraseB.insert(phraseB.end(), notes.begin(), notes.end());
  }
  std::vector<Note> melody;
  auto place = [&](const std::vector<Note>& phrase, int firstBar, bool cadence) {
    for (const Note& n : phrase) {
      // Beat 12 is where the phrase's fourth bar starts; its notes give way to the cadence bar
      // added below.
      if (cadence && n.start >= 12.0f) continue;
      melody.push_back({n.start + firstBar * 4.0f, n.length, n.pitch});
    }
    if (cadence) {
      // Starting from a fixed step makes both cadences the same: 14, then 12 semitones above the
      // root.
      int s = 5;
      const auto end = ComposeBar(dice, style, firstBar + 3, 0, s, true);
      melody.insert(melody.end(), end.begin(), end.end());
    }
  };
  place(phraseA, 0, false);
  place(phraseA, 4, true);
  place(phraseB, 8, false);
  place(phraseA, 12, true);
  return melody;
}

void RenderLead(Loop& loop, const Note& note, float beat, float level) {
  Oscillator tri, sine, vibrato;
  LowPass tone;
  const size_t from = static_cast<size_t>(note.start * beat * kRate);
  // Holding for 85% of the written length separates the notes; the release then sounds on after
  // the hold, which is why count includes both.
  const float hold = note.length * beat * 0.85f;
  const float release = 0.12f;
  const size_t count = static_cast<size_t>((hold + release) * kRate);
  const float f = NoteFrequency(static_cast<float>(note.pitch));
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Vibrato at 5 Hz grows to a depth of 0.3% over the first 0.3 s, so short notes stay nearly
    // straight.
    const float wobble = 1.0f + 0.003f * std::fmin(1.0f, t / 0.3f) * vibrato.Sine(5.0f);
    const float env = Adsr(t, 0.012f, 0.15f, 0.65f, release, hold);
    const float voice =
        tri.Triangle(f * wobble) + 0.35f * sine.Sine(f * 2.0f * wobble) * Decay(t, 0.2f);
    loop.Add(from + i, level * env * tone.Process(voice, 3200.0f));
  }
}

void RenderBass(Loop& loop, float start, float length, int pitch, float beat) {
  Oscillator sine, tri;
  LowPass tone;
  const size_t from = static_cast<size_t>(start * beat * kRate);
  const float hold = length * beat * 0.8f;
  const size_t count = static_cast<size_t>((hold + 0.08f) * kRate);
  const float f = NoteFrequency(static_cast<float>(pitch));
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = Adsr(t, 0.008f, 0.25f, 0.6f, 0.08f, hold);
    loop.Add(from + i, 0.5f * env * tone.Process(sine.Sine(f) + 0.35f * tri.Triangle(f), 700.0f));
  }
}

void RenderPad(Loop& loop, float start, float length, int pitch, float beat) {
  Oscillator tri;
  LowPass tone;
  const size_t from = static_cast<size_t>(start * beat * kRate);
  const float hold = length * beat;
  // The half-second release overlaps the next bar's slow attack, which blends the chords; after
  // the last bar it wraps to the loop's start.
  const size_t count = static_cast<size_t>((hold + 0.5f) * kRate);
  const float f = NoteFrequency(static_cast<float>(pitch));
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    loop.Add(from + i, 0.09f * Adsr(t, 0.35f, 0.3f, 0.8f, 0.5f, hold) *
                           tone.Process(tri.Triangle(f), 1400.0f));
  }
}

void RenderKick(Loop& loop, float start, float beat, float level) {
  Oscillator osc;
  const size_t from = static_cast<size_t>(start * beat * kRate);
  for (size_t i = 0; i < static_cast<size_t>(0.18f * kRate); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The 2 ms ramp starts the hit from zero, which avoids a click, while the pitch falls towards
    // 48 Hz.
    loop.Add(from + i, level * std::fmin(1.0f, t / 0.002f) * Decay(t, 0.06f) *
                           osc.Sine(48.0f + 80.0f * Decay(t, 0.025f)));
  }
}

// The caller's noise generator runs on from hit to hit, so hits differ from each other, and the
// order of the calls affects the samples. A hit lasts six times tau: 0.018 gives about 0.11 s.
void RenderNoiseHit(Loop& loop, Noise& noise, float start, float beat, float level, float tau,
                    float cutoff, float q) {
  Svf band;
  const size_t from = static_cast<size_t>(start * beat * kRate);
  for (size_t i = 0; i < static_cast<size_t>(tau * 6.0f * kRate); ++i) {
    const float t = static_cast<float>(i) / kRate;
    loop.Add(from + i, level * std::fmin(1.0f, t / 0.001f) * Decay(t, tau) *
                           band.BandPass(noise.Next(), cutoff, q));
  }
}

std::vector<float> RenderTrack(const Style& style) {
  const float beat = 60.0f / style.bpm;
  Loop lead(static_cast<size_t>(kBars * 4 * beat * kRate));
  // Bass, pad and drums get their own buffer so that the echo leaves them dry. Its length must
  // equal the lead's, as the mix adds them sample by sample.
  Loop band(lead.samples.size());
  for (const Note& note : ComposeMelody(style)) RenderLead(lead, note, beat, style.leadLevel);
  // Echo on the lead only, three eighths behind: room without mud.
  LoopEcho(lead.samples, beat * 1.5f, 0.3f, 0.35f);
  // Changing the seed's bits keeps the percussion noise from repeating the sequence that drove the
  // melody.
  Noise noise(style.seed ^ 0xABCDu);
  for (int bar = 0; bar < kBars; ++bar) {
    const int chord = style.chords[static_cast<size_t>(bar % 4)];
    const float b = bar * 4.0f;
    // Chords more than 6 semitones up drop a further octave, which keeps the bass roots close
    // together: chord 5 lies 19 below the tonic, chord 7 lies 29 below instead of 17.
    const int bassRoot = style.root - 24 + chord - (chord > 6 ? 12 : 0);
    RenderBass(band, b, 1.5f, bassRoot, beat);
    RenderBass(band, b + 2.0f, 1.0f, bassRoot + 7, beat);
    RenderBass(band, b + 3.0f, 1.0f, bassRoot + (style.snare ? 12 : 7), beat);
    if (style.pad) {
      const bool minor = chord == 9 || chord == 4;
      for (const int interval : {0, minor ? 3 : 4, 7})
        RenderPad(band, b, 4.0f, style.root - 12 + chord + interval, beat);
    }
    RenderKick(band, b, beat, 0.45f);
    RenderKick(band, b + 2.0f, beat, style.snare ? 0.45f : 0.3f);
    for (int e = 0; e < 8; ++e) {
      // Odd eighths, the off-beats, are louder. Without the snare they are skipped, leaving one
      // quiet hit per beat.
      const float accent = e % 2 ? 0.1f : 0.06f;
      if (style.snare || e % 2 == 0)
        RenderNoiseHit(band, noise, b + e * 0.5f, beat, accent, 0.018f, 7000.0f, 1.0f);
    }
    if (style.snare) {
      RenderNoiseHit(band, noise, b + 1.0f, beat, 0.22f, 0.05f, 1800.0f, 0.8f);
      RenderNoiseHit(band, noise, b + 3.0f, beat, 0.22f, 0.05f, 1800.0f, 0.8f);
    }
  }
  std::vector<float> mix(lead.samples.size());
  for (size_t i = 0; i < mix.size(); ++i) mix[i] = lead.samples[i] + band.samples[i];
  // The level is set on the finished mix, so the lead and the band keep their balance. No fade is
  // applied at the ends, as it would be heard as a dip at each repeat.
  Normalise(mix, kMusicRmsDb, -1.5f);
  return mix;
}

constexpr std::array<Style, 2> kStyles{{
    {"MusicCheerful", 116.0f, 72, {0, 7, 9, 5}, 1234u, true, false, 0.55f, 8},
    {"MusicCalm", 100.0f, 65, {0, 9, 5, 7}, 4321u, false, true, 0.5f, 30},
}};

}  // namespace

std::shared_ptr<AudioClip> MakeMusicTrack(int index) {
  // The index wraps, so 2 gives track 0 again. Each call composes and renders the whole track
  // anew.
  const Style& style = kStyles[static_cast<size_t>(index) % kStyles.size()];
  return AudioClip::FromSamples(style.name, RenderTrack(style), kRate, 1);
}

}  // namespace dabble
