/*
 * Draws render frames with OpenGL ES 3.0, using six mesh programs and one quad program. Render
 * waits for an old frame's fence, drops dead meshes, binds the target, sends the world quads once,
 * then draws each camera pass and the overlay, resolves multisampling and sets a new fence.
 * RenderTo shares the drawing steps but has no fence or pruning. Impl mirrors part of the GL state
 * to skip repeated calls, so GL work done outside it must be followed by ForgetState before the
 * next draw. The context must be current throughout.
 */
#include "engine/render/gles_render_device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_api.h"
#include "engine/render/gles_render_target.h"
#include "engine/render/gles_texture_ring.h"

namespace dabble {
namespace {

// ---- shaders --------------------------------------------------------------------------------

// Meshes: one program per shading (MODE 0 Lit, 1 Unlit, 2 Character) and skinning, compiled
// from these bodies with the two defines, so no draw pays for a branch or a bone blend it does
// not use. Without bones the normal matrix comes from the CPU, once a draw, not once a vertex.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
#if SKINNED
layout(location = 4) in uvec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform mat4 uBones[32];
uniform int uBoneCount;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
#if SKINNED
  uvec4 b = min(aBones, uvec4(uint(uBoneCount - 1)));
  mat4 model = uBones[b.x] * aWeights.x + uBones[b.y] * aWeights.y +
               uBones[b.z] * aWeights.z + uBones[b.w] * aWeights.w;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
#else
  mat4 model = uModel;
  vNormal = uNormalMatrix * aNormal;
#endif
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// uLightDirection is the way the light travels, hence the minus in the dot product. A back face
// turns its normal round, because culling is off and both sides get drawn. In MODE 2 the over
// texture is mixed in by its own alpha times uOverAlpha (0.5 and 0.5 give a quarter), and
// uShowOnlyMain from 0.5 up skips both that mix and the lighting.
const char* kMeshFragment = R"(
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
#if MODE != 1
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#if MODE == 2
uniform sampler2D uOverTex;
uniform float uOverAlpha;
uniform float uShowOnlyMain;
#endif
out vec4 fragColor;
void main() {
  vec4 base = texture(uMainTex, vUv);
#if MODE == 1
  fragColor = base * uColor * vColor;
#else
  bool lit = true;
#if MODE == 2
  if (uShowOnlyMain >= 0.5) {
    lit = false;
  } else {
    vec4 over = texture(uOverTex, vUv);
    float a = clamp(uOverAlpha, 0.0, 1.0) * over.a;
    base.rgb = over.rgb * a + base.rgb * (1.0 - a);
  }
#endif
  vec4 color = base * uColor * vColor;
  if (lit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    color.rgb *= uAmbient + uLightColor * diffuse;
  }
  fragColor = color;
#endif
}
)";

// Quads: sprites, particles, masks (world) and the 2D overlay (screen).
const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Only masks discard. A discarded pixel never reaches the stencil, so the mask takes the shape of
// the texture; alpha equal to the cutoff counts as outside.
const char* kQuadFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uAlphaCutoff;
uniform int uMask;
out vec4 fragColor;
void main() {
  vec4 color = texture(uMainTex, vUv) * vColor * uColor;
  if (uMask != 0 && color.a <= uAlphaCutoff) discard;
  fragColor = color;
}
)";

// Uniform locations of one mesh program. Create fills them by position, so the member order must
// match its list. A uniform the variant lacks has location -1, which the glUniform calls ignore.
struct MeshUniforms {
  GLint model, normalMatrix, viewProjection, bones, boneCount, mainTex, overTex, overAlpha,
      showOnlyMain, color, lightDirection, lightColor, ambient;
};

// A mesh program and the pass whose view and lighting it was last given.
struct MeshProgram {
  GLuint program = 0;
  MeshUniforms u{};
  // 0 matches no real pass, as the counter is raised before the first draw.
  uint64_t pass = 0;
};

// Must cover the MODE values of the shader bodies and the results of MeshMode.
constexpr int kMeshModes = 3;  // Lit, Unlit, Character

// Shaders other than Unlit and Character are drawn as Lit when they end up on a mesh.
int MeshMode(Shader shader) {
  return shader == Shader::Unlit ? 1 : shader == Shader::Character ? 2 : 0;
}
// Unskinned and skinned sit side by side: skinned Character is 2 * 2 + 1 = 5, the last of the six
// slots.
int MeshVariant(int mode, bool skinned) { return mode * 2 + (skinned ? 1 : 0); }
// Filled by position in Create, like MeshUniforms.
struct QuadUniforms {
  GLint viewProjection, mainTex, color, alphaCutoff, mask;
};

// Interleaved mesh vertex.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
  // Four one-byte indices keep the weights aligned without padding: 48 bytes of floats, 4 of
  // indices and 16 of weights make a stride of 68.
  uint8_t bones[4];
  float weights[4];
};

// Returns 0 on failure, with the driver's log in `error` if the caller gave one; a log longer than
// the buffer is cut off.
GLuint Compile(GLenum type, const char* source, std::string* error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string* error,
            const std::string& defines = {}) {
  // GLSL wants the version line before everything else, so the defines go between it and the body.
  const std::string header = "#version 300 es\n" + defines;
  // The joined string is a temporary that lives until Compile returns; glShaderSource has copied
  // the text by then.
  GLuint vs = Compile(GL_VERTEX_SHADER, (header + vertex).c_str(), error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, (header + fragment).c_str(), error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    if (error) *error = std::string("program: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

glm::vec3 Rgb(const RgbaF& c) { return {c.r, c.g, c.b}; }

}  // namespace

// Holds the device's GL objects, the mirrored state and the CPU copies needed to refill buffers.
struct GlesRenderDevice::Impl {
  std::array<MeshProgram, kMeshModes * 2> meshPrograms{};  // by MeshVariant
  GLuint quadProgram = 0;
  QuadUniforms quad{};
  uint64_t quadPass = 0;

  // What the GL state already holds, so a draw sets only what changes. `pass` counts camera
  // passes and overlays: a program is given a pass's view once. Texture bindings are forgotten
  // whenever a texture is sent or released, since an upload binds on the active unit.
  uint64_t pass = 0;
  // 0 also stands for unknown, which works because no draw uses program 0.
  GLuint usedProgram = 0;
  // Empty while the blend state is unknown, so the next SetBlend is sure to set it.
  std::optional<BlendMode> blend;
  // Unit 0 takes the main texture, unit 1 the over texture of Character meshes.
  std::array<GLuint, 2> boundTextures{};
  int activeUnit = -1;

  void Use(GLuint program) {
    if (program == usedProgram) return;
    glUseProgram(program);
    usedProgram = program;
  }
  void SetBlend(BlendMode mode) {
    if (blend == mode) return;
    blend = mode;
    switch (mode) {
      case BlendMode::Opaque: glDisable(GL_BLEND); break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Adds colour weighted by source alpha and leaves the target's alpha alone.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
  }
  // glBindTexture acts on the active unit, so the unit is switched before the name is bound. With
  // both already right, no GL call is made.
  void Bind(int unit, GLuint name) {
    if (boundTextures[static_cast<size_t>(unit)] == name && activeUnit == unit) return;
    if (activeUnit != unit) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      activeUnit = unit;
    }
    if (boundTextures[static_cast<size_t>(unit)] != name) {
      glBindTexture(GL_TEXTURE_2D, name);
      boundTextures[static_cast<size_t>(unit)] = name;
    }
  }
  // The pass counter is left alone: it keeps rising, so a program can't mistake a new pass for one
  // whose view it already holds.
  void ForgetState() {
    usedProgram = 0;
    blend.reset();
    ForgetTextures();
  }
  void ForgetTextures() {
    // All bits set means unknown. 0 would not do, since TextureName returns it for a handle
    // without a ring and Bind would then skip the call.
    boundTextures.fill(~0u);
    activeUnit = -1;
  }

  struct MeshBuffers {
    // Weak, so the cache doesn't keep a mesh alive. It tells PruneMeshes when the mesh is gone,
    // and Buffers when a new mesh has taken an old one's address.
    std::weak_ptr<const Mesh> mesh;
    // The mesh revision last uploaded; a different one makes Buffers upload again.
    uint64_t revision = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  // The address is only a key and is never followed, since the mesh behind it may be gone.
  std::unordered_map<const Mesh*, MeshBuffers> meshes;
  // Kept between uploads so that its memory is reused.
  std::vector<MeshVertex> meshScratch;

  GLuint quadVao = 0, quadVbo = 0;
  GLuint overlayVao = 0, overlayVbo = 0;
  GLuint quadIbo = 0;  // 0 1 2, 0 2 3 per quad, shared by both quad paths
  // How many quads quadIbo covers at present; draws must stay below it.
  size_t quadIboQuads = 0;

  // Stands in for a missing texture: multiplying by white leaves the material and vertex colours
  // as they are.
  std::shared_ptr<Texture2D> white;
  std::shared_ptr<Texture2D> dot;  // default particle shape

  // The end of each of the last frames, oldest first in turn: a frame starts only once the one
  // kFramesInFlight before it is done, so the copies of a texture ring are never still in use
  // when their turn comes again.
  static constexpr int kFramesInFlight = GlesTextureRing::kSize - 1;
  // Used as a ring through frameIndex; a null entry means there is nothing to wait for, as in the
  // first frames.
  std::array<GLsync, kFramesInFlight> frameEnds{};
  size_t frameIndex = 0;

  // Call before the frame sends textures, and pair it with one MarkFrameEnd: it empties the slot
  // that MarkFrameEnd then fills without looking.
  void WaitForFrameSlot() {
    GLsync& end = frameEnds[frameIndex % kFramesInFlight];
    if (!end) return;
    // The flush bit makes sure the fence itself has been submitted, as waiting on an unsent one
    // could not end early. The result is not looked at: after the time limit the frame goes on.
    glClientWaitSync(end, GL_SYNC_FLUSH_COMMANDS_BIT, kGlFenceWaitNs);
    glDeleteSync(end);
    end = nullptr;
  }
  void MarkFrameEnd() {
    frameEnds[frameIndex % kFramesInFlight] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ++frameIndex;
  }

  // Texture handles of the base class name these rings.
  std::unordered_map<uint32_t, GlesTextureRing> textures;
  // Starts at 1 because SendTexture reads handle 0 as not yet given.
  uint32_t nextTexture = 1;

  // The multisampled framebuffer frames are drawn into while multisampling is on.
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  int msWidth = 0, msHeight = 0, msSamples = 0;
  bool msChecked = false;  // the first resolve into the window succeeded
  bool msRefused = false;  // it failed: frames are drawn without from then on

  // The zero in msFbo marks the target as absent. The old width and height may stay, since
  // BindFrameTarget tests msFbo before it compares them.
  void ReleaseMultisampleTarget() {
    if (!msFbo) return;
    glDeleteFramebuffers(1, &msFbo);
    GLuint buffers[] = {msColor, msDepth};
    glDeleteRenderbuffers(2, buffers);
    msFbo = msColor = msDepth = 0;
    msSamples = 0;
  }

  // Binds what this frame draws into: the window's framebuffer, or the multisampled one (made or
  // remade for `asked` samples, as many as the driver offers, at the window's size).
  void BindFrameTarget(int asked, int width, int height) {
    int samples = 0;
    if (asked > 1 && !msRefused) {
      GLint most = 0;
      glGetIntegerv(GL_MAX_SAMPLES, &most);
      // Asking for 8 where the driver offers 4 gives 4.
      samples = std::min(asked, static_cast<int>(most));
    }
    // One sample is no multisampling, so the frame goes straight to the window, and memory from an
    // earlier setting is given back.
    if (samples < 2) {
      ReleaseMultisampleTarget();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
    // The comparison uses the capped sample count, so asking for more than the driver offers does
    // not rebuild the target every frame.
    if (!msFbo || samples != msSamples || width != msWidth || height != msHeight) {
      ReleaseMultisampleTarget();
      glGenFramebuffers(1, &msFbo);
      glGenRenderbuffers(1, &msColor);
      glGenRenderbuffers(1, &msDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, msColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
      glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
      // Colour and depth need the same sample count, or the framebuffer is incomplete.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width,
                                       height);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                msDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Remembered for the life of the device, so a failed setup is not tried again each frame.
        msRefused = true;
        ReleaseMultisampleTarget();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
      }
      msWidth = width;
      msHeight = height;
      msSamples = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
  }

  // Resolves the multisampled frame into the window's framebuffer (and leaves that bound).
  void ResolveFrameTarget() {
    // Without a multisampled target the frame is already in the window's framebuffer, which
    // BindFrameTarget bound.
    if (!msFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);  // a blit is clipped by the scissor box
    // Drains errors left by earlier calls, so that the check below sees only what the resolve
    // raised. Just the first resolve does this.
    if (!msChecked)
      while (glGetError() != GL_NO_ERROR) {}
    // Resolving samples requires source and target rectangles to be the same, so no scaling can
    // happen here.
    glBlitFramebuffer(0, 0, msWidth, msHeight, 0, 0, msWidth, msHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // The samples are not needed again: a tiled GPU need not write them back to memory.
    const GLenum spent[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, spent);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!msChecked) {
      // A window framebuffer of another format cannot take the resolve: draw without.
      msChecked = true;
      if (glGetError() != GL_NO_ERROR) {
        msRefused = true;
        ReleaseMultisampleTarget();
      }
    }
  }

  // Looked up at each bind rather than stored, because the ring's current copy can change when the
  // texture is sent.
  GLuint TextureName(uint32_t handle) const {
    auto it = textures.find(handle);
    return it != textures.end() ? it->second.Current() : 0;
  }

  ~Impl() {
    // Only with the context still current: otherwise its objects are gone with it.
    if (!SDL_GL_GetCurrentContext()) return;
    for (auto& [key, b] : meshes) {
      glDeleteVertexArrays(1, &b.vao);
      glDeleteBuffers(1, &b.vbo);
      glDeleteBuffers(1, &b.ibo);
    }
    // After a Create that failed half way some names are still 0; GL ignores deletes of 0.
    GLuint vaos[] = {quadVao, overlayVao};
    GLuint buffers[] = {quadVbo, overlayVbo, quadIbo};
    glDeleteVertexArrays(2, vaos);
    glDeleteBuffers(3, buffers);
    for (const MeshProgram& p : meshPrograms) glDeleteProgram(p.program);
    glDeleteProgram(quadProgram);
    ReleaseMultisampleTarget();
    for (GLsync end : frameEnds) {
      if (end) glDeleteSync(end);
    }
  }

  // Makes the shared index buffer cover at least `quads` quads. It ends with no vertex array
  // bound, so callers bind theirs afterwards.
  void EnsureQuadIndices(size_t quads) {
    if (quads <= quadIboQuads) return;
    // Grows by doubling: from 1024, a request for 3000 goes through 2048 to 4096, so a slowly
    // rising count rarely rebuilds the buffer.
    size_t capacity = std::max<size_t>(quadIboQuads * 2, 1024);
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> indices(capacity * 6);
    for (size_t q = 0; q < capacity; ++q) {
      const uint32_t v = static_cast<uint32_t>(q * 4);
      // Two triangles over corners given in order round the quad: quad 1 starts at vertex 4 and
      // gets 4 5 6 and 4 6 7.
      const uint32_t six[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(six, six + 6, indices.begin() + static_cast<ptrdiff_t>(q * 6));
    }
    // The index buffer binding belongs to the bound vertex array. Unbinding first keeps this from
    // replacing the index buffer of whichever mesh was drawn last.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    quadIboQuads = capacity;
    // Both quad vertex arrays use this index buffer.
    for (GLuint vao : {quadVao, overlayVao}) {
      glBindVertexArray(vao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    }
    glBindVertexArray(0);
  }

  // Returns the mesh's GL buffers, uploading only when the mesh is new or its revision has
  // changed. Whoever edits a mesh must therefore change its revision for the edit to show. The
  // reference stays good while other meshes are added, as unordered_map does not move its
  // elements.
  MeshBuffers& Buffers(const std::shared_ptr<const Mesh>& mesh) {
    // Makes an empty entry for an unknown mesh; its zero vao is what marks it as fresh.
    MeshBuffers& b = meshes[mesh.get()];
    const bool fresh = b.vao == 0;
    if (fresh) {
      glGenVertexArrays(1, &b.vao);
      glGenBuffers(1, &b.vbo);
      glGenBuffers(1, &b.ibo);
    }
    // Comparing the locked pointer, not just the key, catches a new mesh at a freed one's address
    // even if the revisions agree.
    if (!fresh && b.mesh.lock() == mesh && b.revision == mesh->revision) return b;
    b.mesh = mesh;
    b.revision = mesh->revision;
    const Mesh& m = *mesh;
    meshScratch.assign(m.positions.size(), MeshVertex{});
    for (size_t i = 0; i < m.positions.size(); ++i) {
      MeshVertex& v = meshScratch[i];
      const glm::vec3 p = m.positions[i];
      // Attributes shorter than the positions get defaults: a normal towards -Z, the corner of the
      // texture, and white.
      const glm::vec3 n = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 0, -1);
      const glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0);
      const glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1);
      // The full weight on bone 0 lets a mesh without weights go through the skinned program and
      // follow its first bone.
      v = {{p.x, p.y, p.z},      {n.x, n.y, n.z}, {uv.x, uv.y},
           {c.r, c.g, c.b, c.a}, {0, 0, 0, 0},    {1, 0, 0, 0}};
      if (i < m.boneIndices.size()) std::copy_n(m.boneIndices[i].begin(), 4, v.bones);
      if (i < m.boneWeights.size()) {
        const glm::vec4 w = m.boneWeights[i];
        v.weights[0] = w.x;
        v.weights[1] = w.y;
        v.weights[2] = w.z;
        v.weights[3] = w.w;
      }
    }
    // Indices past the vertices would read outside the buffer: drop such triangles.
    std::vector<uint32_t> indices;
    indices.reserve(m.indices.size());
    // Steps by whole triangles; with 7 indices the loop runs for 0 and 3 and leaves the last index
    // out.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      if (m.indices[t] < m.positions.size() && m.indices[t + 1] < m.positions.size() &&
          m.indices[t + 2] < m.positions.size()) {
        indices.insert(indices.end(), m.indices.begin() + static_cast<ptrdiff_t>(t),
                       m.indices.begin() + static_cast<ptrdiff_t>(t + 3));
      }
    }
    // From here to the unbind, the index buffer and the attribute layout are recorded in this
    // vertex array, so a draw only has to bind it.
    glBindVertexArray(b.vao);
    // Must be bound before the attribute pointers are set: each pointer remembers the array buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshScratch.size() * sizeof(MeshVertex)),
                 meshScratch.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(4);
    // The integer variant hands the indices to the shader's uvec4 unchanged; the plain call would
    // turn them into floats.
    glVertexAttribIPointer(4, 4, GL_UNSIGNED_BYTE, stride, at(offsetof(MeshVertex, bones)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, weights)));
    glBindVertexArray(0);
    // Counts what is left after dropping triangles. At 0, DrawMesh skips the mesh.
    b.indexCount = static_cast<GLsizei>(indices.size());
    return b;
  }

  // Frees the buffers of meshes that no longer exist. BeginFrame calls it, so a dead mesh's
  // buffers stay until the next Render.
  void PruneMeshes() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.mesh.expired()) {
        // MeshBuffers has no destructor, so the GL names must be deleted before the entry goes.
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
  }
};

// ---- creation -------------------------------------------------------------------------------

GlesRenderDevice::GlesRenderDevice(SDL_Window* window)
    : window_(window), impl_(std::make_unique<Impl>()) {}

// Has to happen here: impl_, which holds the texture rings, is destroyed as soon as this body
// ends.
GlesRenderDevice::~GlesRenderDevice() { ReleaseAllTextures(); }

// Builds the programs, vertex layouts and fallback textures. On failure the half-built device is
// destroyed and nullptr comes back, with the reason in `error` if one was passed.
std::unique_ptr<GlesRenderDevice> GlesRenderDevice::Create(SDL_Window* window, std::string* error) {
  if (!window || !SDL_GL_GetCurrentContext()) {
    if (error) *error = "no current GL context";
    return nullptr;
  }
  if (!GlIsEs3()) {
    if (error) *error = "OpenGL ES 3.0 or newer is required";
    return nullptr;
  }
  std::unique_ptr<GlesRenderDevice> device(new GlesRenderDevice(window));
  Impl& g = *device->impl_;
  auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
  for (int mode = 0; mode < kMeshModes; ++mode) {
    for (const bool skinned : {false, true}) {
      MeshProgram& p = g.meshPrograms[static_cast<size_t>(MeshVariant(mode, skinned))];
      const std::string defines = "#define MODE " + std::to_string(mode) + "\n#define SKINNED " +
                                  (skinned ? "1" : "0") + "\n";
      p.program = Link(kMeshVertex, kMeshFragment, error, defines);
      if (!p.program) return nullptr;
      const GLuint m = p.program;
      // The order must follow the members of MeshUniforms, since a swapped pair would still
      // compile.
      p.u = {u(m, "uModel"),   u(m, "uNormalMatrix"),   u(m, "uViewProjection"),
             u(m, "uBones"),   u(m, "uBoneCount"),      u(m, "uMainTex"),
             u(m, "uOverTex"), u(m, "uOverAlpha"),      u(m, "uShowOnlyMain"),
             u(m, "uColor"),   u(m, "uLightDirection"), u(m, "uLightColor"),
             u(m, "uAmbient")};
      // glUniform writes to the program in use. Sampler units are stored in the program, so
      // setting them once here is enough.
      glUseProgram(m);
      glUniform1i(p.u.mainTex, 0);
      // Location -1 in programs without an over texture, where the call does nothing.
      glUniform1i(p.u.overTex, 1);
    }
  }
  g.quadProgram = Link(kQuadVertex, kQuadFragment, error);
  if (!g.quadProgram) return nullptr;
  g.quad = {u(g.quadProgram, "uViewProjection"), u(g.quadProgram, "uMainTex"),
            u(g.quadProgram, "uColor"), u(g.quadProgram, "uAlphaCutoff"),
            u(g.quadProgram, "uMask")};
  glUseProgram(g.quadProgram);
  glUniform1i(g.quad.mainTex, 0);
  // Matches the initial usedProgram of 0.
  glUseProgram(0);

  // World quads: QuadVertex; overlay quads: QuadVertex2D.
  glGenVertexArrays(1, &g.quadVao);
  glGenVertexArrays(1, &g.overlayVao);
  glGenBuffers(1, &g.quadVbo);
  glGenBuffers(1, &g.overlayVbo);
  glGenBuffers(1, &g.quadIbo);
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glBindVertexArray(g.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        at(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), at(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        at(offsetof(QuadVertex, color)));
  glBindVertexArray(g.overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
  glEnableVertexAttribArray(0);
  // Two floats feed a vec3 input: GL fills in z = 0, so the overlay can share the quad program
  // with world quads.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex2D),
                        at(offsetof(QuadVertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex2D),
                        at(offsetof(QuadVertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex2D),
                        at(offsetof(QuadVertex2D, color)));
  glBindVertexArray(0);
  // Also attaches the index buffer to both vertex arrays, so it must come after they are made.
  g.EnsureQuadIndices(1024);

  g.white = std::make_shared<Texture2D>(1, 1);
  g.white->name = "white";
  g.white->Fill({255, 255, 255, 255});
  constexpr int kDot = 32;
  g.dot = std::make_shared<Texture2D>(kDot, kDot);
  g.dot->name = "particle dot";
  for (int y = 0; y < kDot; ++y) {
    for (int x = 0; x < kDot; ++x) {
      // Pixel centres mapped to -1..1: x = 0 gives -0.96875 and x = 15 gives -0.03125.
      const float dx = (x + 0.5f) / kDot * 2.0f - 1.0f, dy = (y + 0.5f) / kDot * 2.0f - 1.0f;
      // Fades in a straight line from the centre to the edge: the middle pixels get about 0.956,
      // and the corners, at distance 1.37, are clamped to 0.
      const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      g.dot->SetPixel(x, y, {255, 255, 255, FloatToByte(a)});
    }
  }
  return device;
}

std::string GlesRenderDevice::Description() const {
  return std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + " | " +
         reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

// Two buffers a mesh plus the two quad vertex buffers and the shared index buffer: 10 meshes give
// 23.
size_t GlesRenderDevice::BufferCount() const { return impl_->meshes.size() * 2 + 3; }

int GlesRenderDevice::TargetWidth() const {
  int w = 0, h = 0;
  // Asks for pixels, which can differ from the window size on dense displays.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GlesRenderDevice::TargetHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// ---- textures -------------------------------------------------------------------------------

size_t GlesRenderDevice::SendTexture(const Texture2D& texture, const RectList& rects, bool full,
                                     uint32_t& handle) {
  Impl& g = *impl_;
  // A texture sent for the first time gets the next number, which goes back through `handle`; the
  // lookup below then makes its ring.
  if (!handle) handle = g.nextTexture++;
  GlesTextureRing& ring = g.textures[handle];
  const size_t bytes = full ? ring.SendWhole(texture) : ring.SendRects(texture, rects);
  g.ForgetTextures();
  return bytes;
}

void GlesRenderDevice::ReleaseTexture(uint32_t handle) {
  impl_->textures.erase(handle);
  // GL may give a freed name to the next texture; with the old name still remembered, Bind would
  // take the new one for already bound.
  impl_->ForgetTextures();
}

// ---- drawing --------------------------------------------------------------------------------

namespace {

// Masks mark pixels with 1 in a stencil buffer that each pass clears to 0; later items test for
// that 1.
void SetStencil(StencilMode mode) {
  switch (mode) {
    case StencilMode::None: glDisable(GL_STENCIL_TEST); break;
    case StencilMode::WriteMask:
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_ALWAYS, 1, 0xff);
      // Writes only where the depth test passes too, so a mask behind opaque geometry marks
      // nothing there. Overlapping masks simply write 1 again.
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      break;
    case StencilMode::InsideMask:
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_EQUAL, 1, 0xff);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
    case StencilMode::OutsideMask:
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_NOTEQUAL, 1, 0xff);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
  }
}

}  // namespace

void GlesRenderDevice::Render(const RenderFrame& frame) {
  const int width = TargetWidth();
  const int height = TargetHeight();
  BeginFrame(frame, width, height);
  DrawFrame(frame, width, height);
  // Comes before the fence, so that the fence covers the resolve as well. It also leaves the
  // window's framebuffer bound, which is what ReadFrame reads.
  impl_->ResolveFrameTarget();
  impl_->MarkFrameEnd();
}

std::unique_ptr<RenderTarget> GlesRenderDevice::CreateRenderTarget(int width, int height) {
  return GlesRenderTarget::Create(width, height, Multisampling());
}

void GlesRenderDevice::RenderTo(const RenderFrame& frame, RenderTarget& target) {
  // Unchecked cast: the target must be one that CreateRenderTarget of this kind of device made.
  auto& t = static_cast<GlesRenderTarget&>(target);
  // The target's own setup and other GL work may have changed the state since the last draw.
  impl_->ForgetState();
  t.BindForDrawing();
  PrepareDrawing(frame, t.Width(), t.Height());
  DrawFrame(frame, t.Width(), t.Height());
  t.FinishDrawing();
}

void GlesRenderDevice::DrawFrame(const RenderFrame& frame, int width, int height) {
  // Done once ahead of the passes, as their items refer to ranges of this one buffer.
  SendWorldQuads(frame);
  for (const CameraPass& pass : frame.cameras) DrawPass(pass, frame);
  DrawOverlay(frame, width, height);
  glBindVertexArray(0);
  // Transparent items and the overlay leave depth writes off, and glClear obeys that mask.
  glDepthMask(GL_TRUE);
}

// 0 while frames go straight into the window.
int GlesRenderDevice::MultisampleSamples() const { return impl_->msSamples; }

void GlesRenderDevice::BeginFrame(const RenderFrame& frame, int width, int height) {
  BeginFrameStats();
  impl_
      ->ForgetState();  // whatever ran since the last frame (a capture, a test) may have changed it
  // Waits before anything is sent, since a texture upload may reuse a copy that the older frame
  // was still reading.
  impl_->WaitForFrameSlot();
  PruneTextures();
  impl_->PruneMeshes();
  impl_->BindFrameTarget(Multisampling(), width, height);
  PrepareDrawing(frame, width, height);
}

void GlesRenderDevice::PrepareDrawing(const RenderFrame& frame, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  // glClear respects the scissor box and the write masks, so these are reset before any clear.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  // Clearing is otherwise left to the camera passes; without a camera the old contents would show
  // behind the overlay.
  if (frame.cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
}

void GlesRenderDevice::SendWorldQuads(const RenderFrame& frame) {
  // World quads of every pass go up in one buffer.
  Impl& g = *impl_;
  // Four vertices make a quad. The indices must cover the whole buffer before any item draws from
  // it.
  g.EnsureQuadIndices(frame.quads.size() / 4);
  glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
  // New storage on each call lets the driver keep the old data for draws still running instead of
  // waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.quads.size() * sizeof(QuadVertex)),
               frame.quads.data(), GL_STREAM_DRAW);
}

// Draws one camera: clear, opaque items, masks, then transparent items. The order matters, since
// masks and transparent items test against opaque depth, and transparent items test the stencil
// that the masks wrote.
void GlesRenderDevice::DrawPass(const CameraPass& pass, const RenderFrame& frame) {
  GLbitfield clear = 0;
  if (pass.clear == ClearMode::Color) {
    glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
    clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  } else if (pass.clear == ClearMode::DepthOnly) {
    clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  } else {
    clear = GL_STENCIL_BUFFER_BIT;  // masks belong to one camera
  }
  // The pass before this one ended with depth writes off, which would make the depth clear do
  // nothing.
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  glClear(clear);
  // A new number makes each program take this camera's view at its first use.
  ++impl_->pass;
  const glm::mat4 viewProjection = pass.projection * pass.view;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_STENCIL_TEST);
  for (const DrawItem& item : pass.opaque) DrawPassItem(item, viewProjection, frame);

  // From here on depth is tested but not written, so transparent items are hidden by opaque ones
  // but not by each other; their list order decides what covers what.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // Masks only leave marks in the stencil, not in the picture.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  for (const DrawItem& item : pass.masks) DrawQuads(item, viewProjection);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  for (const DrawItem& item : pass.transparent) {
    // DrawMesh does not touch the stencil, so it has to be set here for meshes.
    SetStencil(item.stencil);
    DrawPassItem(item, viewProjection, frame);
  }
  glDisable(GL_STENCIL_TEST);
}

void GlesRenderDevice::DrawPassItem(const DrawItem& item, const glm::mat4& viewProjection,
                                    const RenderFrame& frame) {
  if (item.kind == DrawItem::Kind::Mesh) DrawMesh(item, viewProjection, frame);
  else DrawQuads(item, viewProjection);
}

// Draws one mesh item. For a skinned one, item.first and item.count are the range of its matrices
// in frame.bones; a count of 0 means the plain model matrix is used.
void GlesRenderDevice::DrawMesh(const DrawItem& item, const glm::mat4& viewProjection,
                                const RenderFrame& frame) {
  if (!item.mesh || !item.material) return;
  Impl& g = *impl_;
  Impl::MeshBuffers& b = g.Buffers(item.mesh);
  if (b.indexCount == 0) return;
  const Material& m = *item.material;
  // Capped to keep the upload within the shader's array; Mesh::kMaxBones must not exceed the 32
  // matrices of uBones.
  const GLsizei bones = static_cast<GLsizei>(std::min<uint32_t>(item.count, Mesh::kMaxBones));
  MeshProgram& p =
      g.meshPrograms[static_cast<size_t>(MeshVariant(MeshMode(m.GetShader()), bones > 0))];
  g.Use(p.program);
  // View and lighting are stored in the program, so 50 meshes sharing one program in a pass send
  // them once.
  if (p.pass != g.pass) {
    p.pass = g.pass;
    glUniformMatrix4fv(p.u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Normalizing a zero vector would give NaN, so a missing direction becomes straight down.
    const glm::vec3 lightDirection = glm::length(frame.lighting.direction) > 0.0f
                                         ? glm::normalize(frame.lighting.direction)
                                         : glm::vec3(0, -1, 0);
    glUniform3fv(p.u.lightDirection, 1, glm::value_ptr(lightDirection));
    const glm::vec3 lightColor = Rgb(frame.lighting.color), ambient = Rgb(frame.lighting.ambient);
    glUniform3fv(p.u.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(p.u.ambient, 1, glm::value_ptr(ambient));
  }
  if (bones > 0) {
    // The shader clamps bone indices to this count: with 3 bones, index 7 uses bone 2.
    glUniform1i(p.u.boneCount, bones);
    // Reads `bones` matrices in a row from item.first on, so the item's range must lie within
    // frame.bones.
    glUniformMatrix4fv(p.u.bones, bones, GL_FALSE, glm::value_ptr(frame.bones[item.first]));
  } else {
    glUniformMatrix4fv(p.u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals at right angles to a surface under uneven scale: scaling
    // by (2, 1, 1) scales normals by (0.5, 1, 1).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(p.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  }
  const RgbaF c = m.GetColor("_Color");
  glUniform4f(p.u.color, c.r, c.g, c.b, c.a);
  // Only the Character programs have this uniform, so the location doubles as the test for the
  // shader.
  if (p.u.overTex >= 0) {
    glUniform1f(p.u.overAlpha, m.GetFloat("_OverAlpha"));
    glUniform1f(p.u.showOnlyMain, m.GetFloat("_ShowOnlyMain"));
    BindTexture(1, m.GetTexture("_OverTexture"), g.white);
  }
  BindTexture(0, m.GetTexture("_MainTex"), g.white);
  g.SetBlend(m.blend);
  glBindVertexArray(b.vao);
  glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
  CountDraw();
}

void GlesRenderDevice::DrawQuads(const DrawItem& item, const glm::mat4& viewProjection) {
  if (!item.material || item.count == 0) return;
  Impl& g = *impl_;
  const Material& m = *item.material;
  g.Use(g.quadProgram);
  if (g.quadPass != g.pass) {
    g.quadPass = g.pass;
    glUniformMatrix4fv(g.quad.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  }
  const RgbaF c = m.GetColor("_Color");
  glUniform4f(g.quad.color, c.r, c.g, c.b, c.a);
  // For a mask the shader discards by alpha and blending is off; its colours are not written
  // anyway.
  const bool mask = item.stencil == StencilMode::WriteMask;
  glUniform1i(g.quad.mask, mask ? 1 : 0);
  glUniform1f(g.quad.alphaCutoff, item.alphaCutoff);
  std::shared_ptr<Texture2D> texture = item.texture;
  // The item's own texture wins over the material's, and the white or dot fallback comes last.
  if (!texture) texture = m.GetTexture("_MainTex");
  BindTexture(0, texture, m.GetShader() == Shader::Particle ? g.dot : g.white);
  g.SetBlend(mask ? BlendMode::Opaque : m.blend);
  SetStencil(item.stencil);
  glBindVertexArray(g.quadVao);
  // Six 4-byte indices a quad: first = 3 and count = 2 draw 12 indices from byte 72, which name
  // the vertices from 12 on.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.count * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<size_t>(item.first) * 6 * 4));
  CountDraw();
}

void GlesRenderDevice::DrawOverlay(const RenderFrame& frame, int width, int height) {
  // The 2D overlay: screen pixels, in order, no depth.
  const QuadBatch2D& overlay = frame.overlay;
  if (overlay.Commands().empty()) return;
  Impl& g = *impl_;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_FALSE);
  // Before the overlay's vertex array is bound, since growing the buffer unbinds it.
  g.EnsureQuadIndices(overlay.QuadCount());
  glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(overlay.Vertices().size() * sizeof(QuadVertex2D)),
               overlay.Vertices().data(), GL_STREAM_DRAW);
  g.Use(g.quadProgram);
  // The overlay counts as a pass of its own, so the quad program does not take its pixel
  // projection for a camera's view, or the other way round.
  ++g.pass;
  g.quadPass = g.pass;
  // Screen pixels of the frame map onto the whole target.
  const float fw = static_cast<float>(frame.width > 0 ? frame.width : width);
  const float fh = static_cast<float>(frame.height > 0 ? frame.height : height);
  // Origin at the bottom left with y up, as for screen positions elsewhere.
  const glm::mat4 ortho = glm::ortho(0.0f, fw, 0.0f, fh, -1.0f, 1.0f);
  glUniformMatrix4fv(g.quad.viewProjection, 1, GL_FALSE, glm::value_ptr(ortho));
  glUniform4f(g.quad.color, 1, 1, 1, 1);
  glUniform1i(g.quad.mask, 0);
  g.SetBlend(BlendMode::Alpha);
  glBindVertexArray(g.overlayVao);
  for (const QuadCommand2D& command : overlay.Commands()) {
    if (command.clip) {
      const RectInt& r = *command.clip;
      glEnable(GL_SCISSOR_TEST);
      // glScissor takes target pixels, not frame pixels: on a target 1080 wide with a frame 540
      // wide, a clip at x = 10 of width 20 becomes 20 and 40.
      glScissor(static_cast<GLint>(std::floor(r.x * width / fw)),
                static_cast<GLint>(std::floor(r.y * height / fh)),
                static_cast<GLsizei>(std::ceil(r.width * width / fw)),
                static_cast<GLsizei>(std::ceil(r.height * height / fh)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    BindTexture(0, command.texture, g.white);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(command.firstQuad) * 6 * 4));
    CountDraw();
  }
  // The last command may have left clipping on, which would also cut later clears.
  glDisable(GL_SCISSOR_TEST);
}

void GlesRenderDevice::BindTexture(int unit, const std::shared_ptr<Texture2D>& texture,
                                   const std::shared_ptr<Texture2D>& fallback) {
  // At least one of the two must be set, as the result is dereferenced.
  const std::shared_ptr<Texture2D>& t = texture ? texture : fallback;
  // Comes first, because the handle and the ring's current copy have to be looked up after any
  // upload.
  SyncTexture(t);
  impl_->Bind(unit, impl_->TextureName(TextureHandle(*t)));
}

void GlesRenderDevice::CountDraw() {
  ++stats_.drawCalls;
  // RenderTo draws come through here too, so they add to the frame's count as well.
  ++stats_.lastFrameDrawCalls;
}

// Reads the framebuffer bound at the time, bottom row first. Call it after Render and before
// Present, since the contents of the back buffer are not guaranteed after a swap.
bool GlesRenderDevice::ReadFrame(std::vector<Rgba32>& pixels, int& width, int& height) {
  width = TargetWidth();
  height = TargetHeight();
  if (width <= 0 || height <= 0) return false;
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Drains old errors, so the result below speaks for this read alone.
  while (glGetError() != GL_NO_ERROR) {}
  // Rows of four-byte pixels always end on a multiple of 4, so no padding gets between them in the
  // vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return glGetError() == GL_NO_ERROR;
}

void GlesRenderDevice::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace dabble
