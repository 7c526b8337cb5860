/*
 * Drives particle systems through scene ticks, or directly through Emit and Simulate, and checks
 * counts, motion and spawn shapes. Tests of timing let the scene advance the systems frame by
 * frame; tests of motion and shape turn playOnAwake off and emit by hand, so that the particles
 * they look at come from a known call. Lifetimes are chosen against the number of ticks, which
 * decides whether a count shows emission alone or expiry too.
 */
#include "engine/render/particle_system.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/scene.h"

namespace dabble {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() { scene.GetLog().ClearSinks(); }
  ParticleSystem& Make(const char* name, SceneObject* parent = nullptr) {
    auto& p = scene.CreateObject(name, parent).AddComponent<ParticleSystem>();
    // A fixed seed makes random directions repeat from run to run, and lets two systems with the
    // same settings be compared particle by particle.
    p.seed = 7;
    return p;
  }
  Scene scene;  // fixed 1/60 s frames
};

TEST_F(ParticleSystemTest, RateAndBurstsEmitOverTheCycle) {
  ParticleSystem& p = Make("Sparks");
  p.playOnAwake = false;
  p.rateOverTime = 60.0f;  // one per frame
  // Ten seconds outlasts the roughly 1.7 s this test ticks, so no particle expires and the count
  // equals the number emitted.
  p.startLifetimeMin = p.startLifetimeMax = 10.0f;
  p.bursts = {{0.0f, 5}, {0.5f, 3}};
  p.duration = 1.0f;
  p.looping = false;
  scene.Tick(10);
  EXPECT_EQ(p.ParticleCount(), 0u);
  EXPECT_FALSE(p.IsPlaying());
  p.Play();
  scene.Tick(1);
  EXPECT_EQ(p.ParticleCount(), 6u);  // burst at 0 plus one from the rate
  scene.Tick(60);  // one frame more than the second: float time may fall short of it
  // Bursts of 5 and 3 plus 60 from the rate make 68, give or take one for rounding of the time.
  EXPECT_NEAR(static_cast<double>(p.ParticleCount()), 5 + 3 + 60, 1);
  EXPECT_FALSE(p.IsEmitting());  // not looping: the cycle ended
  EXPECT_TRUE(p.IsPlaying());    // live particles remain
  const size_t count = p.ParticleCount();
  scene.Tick(30);
  EXPECT_EQ(p.ParticleCount(), count);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLiveParticlesFinish) {
  ParticleSystem& parent = Make("Effect");
  ParticleSystem& child = Make("Smoke", &parent.Owner());
  for (ParticleSystem* p : {&parent, &child}) {
    p->rateOverTime = 30.0f;
    p->startLifetimeMin = p->startLifetimeMax = 0.5f;
  }
  // 20 frames are a third of a second, less than the 0.5 s lifetime, so particles are still alive
  // when Stop is called.
  scene.Tick(20);
  ASSERT_GT(parent.ParticleCount(), 0u);
  ASSERT_GT(child.ParticleCount(), 0u);

  parent.Stop();  // includes children, emission only
  EXPECT_FALSE(child.IsEmitting());
  const size_t before = child.ParticleCount();
  scene.Tick(1);
  EXPECT_GT(child.ParticleCount(), 0u);
  // No new particles may appear, but old ones may expire in this frame, hence not an exact count.
  EXPECT_LE(child.ParticleCount(), before);
  EXPECT_TRUE(child.IsPlaying());
  // With the tick above this makes 32 frames, or 0.533 s, so even the youngest particle has passed
  // 0.5 s.
  scene.Tick(31);  // past the lifetime
  EXPECT_EQ(child.ParticleCount(), 0u);
  EXPECT_EQ(parent.ParticleCount(), 0u);
  EXPECT_FALSE(parent.IsPlaying());
  EXPECT_FALSE(child.IsPlaying());

  parent.Play(false);  // this one only
  EXPECT_TRUE(parent.IsEmitting());
  EXPECT_FALSE(child.IsEmitting());
  scene.Tick(5);
  // Clearing takes effect at once, with no tick before the checks.
  parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(parent.ParticleCount(), 0u);
  EXPECT_FALSE(parent.IsPlaying());
}

TEST_F(ParticleSystemTest, MotionGravitySpaceAndShapes) {
  ParticleSystem& p = Make("Drop");
  p.playOnAwake = false;
  p.shape = ParticleShape::Box;
  // A box of no size makes each particle start exactly at the emitter, so its position can be
  // compared without a tolerance.
  p.boxSize = {0, 0, 0};
  p.startSpeedMin = p.startSpeedMax = 2.0f;
  p.gravityModifier = 1.0f;
  p.simulationSpace = SimulationSpace::World;
  p.Owner().GetTransform().SetPosition({1, 2, 3});
  p.Emit(1);
  ASSERT_EQ(p.ParticleCount(), 1u);
  EXPECT_EQ(p.Particles()[0].position, glm::vec3(1, 2, 3));
  p.Simulate(0.5f);
  const Particle& q = p.Particles()[0];
  EXPECT_NEAR(q.velocity.y, -9.81f * 0.5f, 1e-4f);
  // The particle leaves along +Z at speed 2, so half a second takes z from 3 to 4; gravity acts on
  // y and leaves z alone.
  EXPECT_NEAR(q.position.z, 3 + 2 * 0.5f, 1e-4f);
  // World space: moving the emitter leaves emitted particles where they are.
  p.Owner().GetTransform().SetPosition({100, 0, 0});
  // A step of zero time moves nothing by itself, so x would change from 1 only if particles
  // followed the emitter.
  p.Simulate(0.0f);
  EXPECT_NEAR(p.Particles()[0].position.x, 1.0f, 1e-5f);

  struct Case {
    ParticleShape shape;
    float maxDistance;
  };
  for (const Case& c : {Case{ParticleShape::Point, 0.0f}, Case{ParticleShape::Sphere, 1.0f},
                        Case{ParticleShape::Hemisphere, 1.0f}, Case{ParticleShape::Cone, 1.0f},
                        Case{ParticleShape::Circle, 1.0f}}) {
    ParticleSystem& s = Make("Shape");
    s.playOnAwake = false;
    s.shape = c.shape;
    s.radius = 1.0f;
    s.Emit(50);
    for (const Particle& e : s.Particles()) {
      EXPECT_LE(glm::length(e.position), c.maxDistance + 1e-5f) << static_cast<int>(c.shape);
      // The start speed is left at its default of 5, whatever direction the shape gives.
      EXPECT_NEAR(glm::length(e.velocity), 5.0f, 1e-4f);
      if (c.shape == ParticleShape::Hemisphere || c.shape == ParticleShape::Cone) {
        EXPECT_GE(e.velocity.z, 0.0f);
      }
      if (c.shape == ParticleShape::Circle) {
        EXPECT_EQ(e.position.z, 0.0f);
      }
    }
  }
}

TEST_F(ParticleSystemTest, MaxParticlesCapsAndSeedsRepeat) {
  ParticleSystem& a = Make("A");
  a.playOnAwake = false;
  a.maxParticles = 10;
  a.Emit(25);
  // Emit drops what exceeds the cap: of 25 asked for, 10 are made.
  EXPECT_EQ(a.ParticleCount(), 10u);
  ParticleSystem& b = Make("B");
  b.playOnAwake = false;
  b.maxParticles = 10;
  b.Emit(25);
  // Compared exactly, since the same seed and the same calls must draw the same random numbers.
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(a.Particles()[i].velocity, b.Particles()[i].velocity);
}

}  // namespace
}  // namespace dabble
