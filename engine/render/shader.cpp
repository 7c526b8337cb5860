/*
 * Turns a shader value into fixed text; Count is a bound, not a shader, so it ends at "?".
 */
#include "engine/render/shader.h"

namespace dabble {

const char* ShaderName(Shader shader) {
  switch (shader) {
    case Shader::Lit: return "Lit";
    case Shader::Unlit: return "Unlit";
    case Shader::Character: return "Character";
    case Shader::Sprite: return "Sprite";
    case Shader::UI: return "UI";
    case Shader::Particle: return "Particle";
    case Shader::Count: break;
  }
  return "?";
}

}  // namespace dabble
