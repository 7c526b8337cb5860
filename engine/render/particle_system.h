#pragma once
// ParticleSystem: CPU-simulated particles drawn as camera-facing quads with its first material
// (the world's default particle material when it has none).
//
// Playing: with playOnAwake the system starts at its first frame. Play() starts (or restarts after
// a full stop) emission: `rateOverTime` particles per second plus the `bursts` at their times
// within each cycle of `duration` seconds (repeating when `looping`). Stop(withChildren,
// StopEmitting) ends emission only; live particles finish their lifetime and the system counts as
// playing until the last one dies. StopEmittingAndClear also removes them. withChildren applies the
// same call to every particle system below this object. Simulation runs in OnFrame with the frame's
// deltaTime, from its own random source (seeded by `seed`, or by the instance id when 0), so
// particles never change the game's random sequence.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/render/renderer.h"

namespace dabble {

enum class ParticleShape : uint8_t {
  Point,       // at the emitter, directions over the whole sphere
  Sphere,      // inside a sphere of `radius`, outward
  Hemisphere,  // the +Z half of the sphere, outward
  Cone,        // from a disc of `radius` in the XY plane, along +Z spread by `angle` degrees
  Circle,      // inside a disc of `radius` in the XY plane, outward within the plane
  Box,         // inside `boxSize`, along +Z
};
enum class SimulationSpace : uint8_t { Local, World };
enum class ParticleStopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

// The most particles a file may ask for at once, per second, or alive: emission loops once per
// particle owed, so a larger number could hold a frame for ever.
inline constexpr double kMaxEmission = 100000;

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
  void Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("count", count, FieldRange{0, kMaxEmission});
  }
};

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  RgbaF startColor{1, 1, 1, 1};
};

class ParticleSystem : public Renderer {
 public:
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetimeMin = 5.0f, startLifetimeMax = 5.0f;
  float startSpeedMin = 5.0f, startSpeedMax = 5.0f;
  float startSizeMin = 1.0f, startSizeMax = 1.0f;
  RgbaF startColor{1, 1, 1, 1};
  float gravityModifier = 0.0f;  // times (0, -9.81, 0)
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  ParticleShape shape = ParticleShape::Cone;
  float radius = 1.0f;
  float angle = 25.0f;
  glm::vec3 boxSize{1.0f};
  SimulationSpace simulationSpace = SimulationSpace::Local;
  std::shared_ptr<const Gradient> colorOverLifetime;  // multiplies startColor; none: 1
  std::shared_ptr<const Curve> sizeOverLifetime;      // multiplies startSize; none: 1
  int sortingOrder = 0;
  uint64_t seed = 0;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances the simulation by `dt` seconds (OnFrame does this with deltaTime).
  void Simulate(float dt);

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  size_t ParticleCount() const { return particles_.size(); }
  std::span<const Particle> Particles() const { return particles_; }
  float Time() const { return time_; }  // seconds into the current cycle

  void Reflect(Reflector& r) override;

 protected:
  void OnFirstFrame() override;  // playOnAwake starts here
  void OnFrame() override;
  void Collect(RenderFrame& frame, CameraPass& pass, const Camera& camera) override;

 private:
  void EmitOne();
  template <class Fn>
  void ForTree(bool withChildren, Fn fn);

  std::vector<Particle> particles_;
  Random random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
};

}  // namespace dabble
