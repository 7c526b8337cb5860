#pragma once
// The shaders the engine draws with, and the material properties each reads.
//
//   Lit        props: "_MainTex" (texture, white if none) times "_Color" (default white), lit by
//              the scene's directional light plus ambient; skinned meshes supported.
//   Unlit      "_MainTex" times "_Color", no lighting.
//   Character  the canvas "_MainTex" lit like Lit; "_OverTexture" is layered over it with
//              opacity "_OverAlpha" times the overlay's own alpha (rgb = over * a + main * (1 -
//              a));
//              "_ShowOnlyMain" >= 0.5 draws the canvas alone, unlit. "_Color" tints.
//   Sprite     sprite texture times the renderer colour times "_Color"; alpha blended.
//   UI         screen-space quads of the 2D overlay (texture times vertex colour).
//   Particle   "_MainTex" (a soft round dot if none) times particle colour times "_Color".
#include <cstdint>

namespace dabble {

enum class Shader : uint8_t { Lit, Unlit, Character, Sprite, UI, Particle, Count };

const char* ShaderName(Shader shader);

}  // namespace dabble
