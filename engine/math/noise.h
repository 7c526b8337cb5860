#pragma once
// Two-dimensional gradient (Perlin) noise, smooth and deterministic, values in 0..1 and 0.5 at
// every integer lattice point. Non-finite input gives 0.5.
namespace dabble {

float PerlinNoise(float x, float y);

}  // namespace dabble
