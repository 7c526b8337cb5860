/*
 * Simulates particles on the CPU and writes them as camera-facing quads into the frame. Simulate
 * moves and removes old particles, then emits new ones through EmitOne, and Collect later reads
 * the survivors. Two flags carry the state: `emitting_` says that the cycle is running, while
 * `playing_` also covers the time in which the last particles die out. Particle positions are kept
 * in the chosen simulation space, so emission, gravity and drawing each convert where needed.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"

namespace dabble {
namespace {

const glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

// A vector too short to normalise gives +Z, which avoids dividing by zero for a random point at
// the centre.
glm::vec3 UnitOrForward(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace

template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  for (ParticleSystem* system : Owner().GetComponentsInChildren<ParticleSystem>(true)) fn(*system);
}

void ParticleSystem::OnFirstFrame() {
  // Starts only this system, as each one handles its own first frame. One already playing is left
  // alone, even if its emission was stopped and particles are still dying out.
  if (playOnAwake && !playing_) Play(false);
}

void ParticleSystem::OnFrame() { Simulate(GetScene().GetTime().deltaTime); }

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& s) {
    // A second Play during emission must not rewind the cycle. After a Stop, emission begins a new
    // cycle while particles still alive carry on.
    if (s.emitting_) return;
    s.playing_ = true;
    s.emitting_ = true;
    s.time_ = 0.0f;
    s.emitDebt_ = 0.0f;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& s) {
    s.emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.particles_.clear();
    // With particles left, Simulate clears the flag once the last one dies.
    if (s.particles_.empty()) s.playing_ = false;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& s) {
    s.particles_.clear();
    if (!s.emitting_) s.playing_ = false;
  });
}

// Particles beyond maxParticles are dropped by EmitOne. On a stopped system the new ones still
// move and age, because OnFrame simulates whether or not it is playing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Returning before any random draw means a dropped particle does not shift the random sequence
  // of later ones.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  if (!seeded_) {
    // Seeded on first use, so a seed set after AddComponent still counts.
    random_.Seed(seed != 0 ? seed : static_cast<uint64_t>(InstanceId()) * 0x9e3779b97f4a7c15ull);
    seeded_ = true;
  }
  // Both are in the emitter's own space. Box sets only the position and keeps this +Z direction.
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  switch (shape) {
    case ParticleShape::Point: direction = UnitOrForward(random_.InsideUnitSphere()); break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      glm::vec3 p = random_.InsideUnitSphere();
      if (shape == ParticleShape::Hemisphere) p.z = std::fabs(p.z);
      position = p * radius;
      // Taken from the point before scaling, so a radius of 0 still sends particles outward in
      // varied directions.
      direction = UnitOrForward(p);
      break;
    }
    case ParticleShape::Cone: {
      const glm::vec2 c = random_.InsideUnitCircle();
      // The offset from the axis also sets the tilt: with angle 45 the spread is 1, so a particle
      // at the rim leaves at 45 degrees, one halfway out at about 27, and one at the centre
      // straight along +Z. The clamp stays short of 90 degrees, where the tangent has no finite
      // value.
      const float spread = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
      position = glm::vec3(c * radius, 0.0f);
      direction = glm::normalize(glm::vec3(c * spread, 1.0f));
      break;
    }
    case ParticleShape::Circle: {
      const glm::vec2 c = random_.InsideUnitCircle();
      position = glm::vec3(c * radius, 0.0f);
      direction = UnitOrForward(glm::vec3(c, 0.0f));
      break;
    }
    case ParticleShape::Box:
      position = glm::vec3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f),
                           random_.Range(-0.5f, 0.5f)) *
                 boxSize;
      break;
  }
  Particle p;
  const float speed = random_.Range(startSpeedMin, startSpeedMax);
  // World particles are converted once, at birth, and no longer follow the emitter. Local ones are
  // converted in Collect, so they move with it.
  if (simulationSpace == SimulationSpace::World) {
    p.position = GetTransform().TransformPoint(position);
    p.velocity = GetTransform().TransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  // The lower limit keeps the division by lifetime in Collect valid.
  p.lifetime = std::max(random_.Range(startLifetimeMin, startLifetimeMax), 1e-4f);
  p.startSize = random_.Range(startSizeMin, startSizeMax);
  p.startColor = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // Age and move the live particles first, so new ones start at age 0.
  glm::vec3 gravity = kGravity * gravityModifier;
  // Local velocities need gravity in the same space, so that it still pulls down in the world when
  // the emitter is rotated.
  if (simulationSpace == SimulationSpace::Local)
    gravity = GetTransform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so the new speed counts for this whole step: from rest
    // with modifier 1 and dt 0.1, a world-space particle reaches -0.981 and moves -0.0981 in y.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removal comes before emission so that the freed places count towards maxParticles in the same
  // step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    // A cycle of zero length would make every step 0 and the loop below endless.
    const float cycle = std::max(duration, 1e-3f);
    float remaining = dt;
    // Splits dt at cycle ends. With a looping duration of 5, time 4.9 and dt 0.3, it runs 0.1 to
    // the end and then 0.2 from 0, so bursts at 4.95 and at 0 both fire. Without looping the rest
    // of dt emits nothing.
    while (emitting_ && remaining > 0.0f) {
      const float start = time_;
      const float step = std::min(remaining, cycle - start);
      const float end = start + step;
      for (const ParticleBurst& burst : bursts) {
        // The start is included and the end is not, so a burst on the border between two steps
        // fires once.
        if (burst.time >= start && burst.time < end) Emit(burst.count);
      }
      // Carries the fraction over: at 10 per second and dt 0.016 each frame owes 0.16, so the
      // seventh reaches 1.12, emits one and keeps 0.12. Debt is paid even when EmitOne drops the
      // particle, so a full system builds up no backlog.
      emitDebt_ += rateOverTime * step;
      while (emitDebt_ >= 1.0f) {
        EmitOne();
        emitDebt_ -= 1.0f;
      }
      remaining -= step;
      time_ = end;
      if (time_ >= cycle) {
        if (looping) {
          time_ = 0.0f;
        } else {
          emitting_ = false;
        }
      }
    }
  }
  // Covers both a finished single cycle and an earlier Stop.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Collect(RenderFrame& frame, CameraPass& pass, const Camera& camera) {
  if (particles_.empty()) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Quads;
  item.material = DrawMaterial(0);
  if (!item.material) {
    item.material = GetScene().Service<RenderWorld>().DefaultParticleMaterial().get();
  }
  // Counted in quads of four vertices: 80 vertices already in the frame give first = 20.
  item.first = static_cast<uint32_t>(frame.quads.size() / 4);
  item.count = static_cast<uint32_t>(particles_.size());
  const Transform& view = camera.GetTransform();
  const glm::vec3 right = view.Right();
  const glm::vec3 up = view.Up();
  const bool local = simulationSpace == SimulationSpace::Local;
  for (const Particle& p : particles_) {
    // Stays below 1, since Simulate has removed particles that reached their lifetime.
    const float t = p.age / p.lifetime;
    const float size = p.startSize * (sizeOverLifetime ? sizeOverLifetime->Evaluate(t) : 1.0f);
    RgbaF color = p.startColor;
    if (colorOverLifetime) {
      const RgbaF c = colorOverLifetime->Evaluate(t);
      color = {color.r * c.r, color.g * c.g, color.b * c.b, color.a * c.a};
    }
    const glm::vec3 center = local ? GetTransform().TransformPoint(p.position) : p.position;
    const glm::vec3 r = right * (size * 0.5f);
    const glm::vec3 u = up * (size * 0.5f);
    // Corners run from lower left around to upper left as the camera sees them, in step with their
    // UVs.
    frame.quads.push_back({center - r - u, {0, 0}, color});
    frame.quads.push_back({center + r - u, {1, 0}, color});
    frame.quads.push_back({center + r + u, {1, 1}, color});
    frame.quads.push_back({center - r + u, {0, 1}, color});
  }
  item.sortingOrder = sortingOrder + item.material->sortingOrder;
  // The whole system is one item sorted by the emitter's position; its particles are drawn in
  // stored order.
  item.sortDepth = (pass.view * glm::vec4(GetTransform().Position(), 1.0f)).z;
  pass.transparent.push_back(std::move(item));
}

// Only settings are listed; live particles, play state and cycle time are left out.
void ParticleSystem::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("duration", duration);
  r.Field("looping", looping);
  r.Field("playOnAwake", playOnAwake);
  r.Field("startLifetimeMin", startLifetimeMin);
  r.Field("startLifetimeMax", startLifetimeMax);
  r.Field("startSpeedMin", startSpeedMin);
  r.Field("startSpeedMax", startSpeedMax);
  r.Field("startSizeMin", startSizeMin);
  r.Field("startSizeMax", startSizeMax);
  r.Field("startColor", startColor);
  r.Field("gravityModifier", gravityModifier);
  // Emission runs a loop per particle owed: bounded rates keep every frame's loop short.
  r.Field("rateOverTime", rateOverTime, FieldRange{0, kMaxEmission});
  r.Field("bursts", bursts);
  r.Field("maxParticles", maxParticles, FieldRange{0, kMaxEmission});
  r.Field("shape", shape);
  r.Field("radius", radius);
  r.Field("angle", angle);
  r.Field("boxSize", boxSize);
  r.Field("simulationSpace", simulationSpace);
  r.Field("colorOverLifetime", colorOverLifetime);
  r.Field("sizeOverLifetime", sizeOverLifetime);
  r.Field("sortingOrder", sortingOrder);
  r.Field("seed", seed);
}

}  // namespace dabble
