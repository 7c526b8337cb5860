#pragma once
// RenderFrame: everything one frame draws, built by RenderWorld from the scene's cameras,
// renderers and overlays and handed to the RenderDevice. Raw pointers in it are valid only during
// RenderDevice::Render.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/quad_batch_2d.h"
#include "engine/render/rect_int.h"

namespace dabble {

enum class ClearMode : uint8_t { Color, DepthOnly, Nothing };

// How an item uses the stencil buffer, which holds the shapes of the sprite masks.
enum class StencilMode : uint8_t {
  None,
  WriteMask,    // a mask shape: writes 1 where its texture alpha exceeds alphaCutoff; no colour
  InsideMask,   // drawn only where a mask was written
  OutsideMask,  // drawn only where no mask was written
};

// A world-space quad corner (sprites and particles); four per quad: bl, br, tr, tl.
struct QuadVertex {
  glm::vec3 position;
  glm::vec2 uv;
  RgbaF color;
};

struct DrawItem {
  enum class Kind : uint8_t { Mesh, Quads };
  Kind kind = Kind::Mesh;
  const Material* material = nullptr;
  std::shared_ptr<const Mesh> mesh;    // Kind::Mesh
  std::shared_ptr<Texture2D> texture;  // Kind::Quads: the sprite/particle texture
  glm::mat4 model{1.0f};               // Kind::Mesh, unskinned
  uint32_t first = 0;                  // Mesh: first bone in RenderFrame::bones; Quads: first quad
  uint32_t count = 0;                  // Mesh: bone count (0: not skinned); Quads: quad count
  StencilMode stencil = StencilMode::None;
  float alphaCutoff = 0.0f;  // WriteMask
  int sortingOrder = 0;      // transparent items: lower first
  float sortDepth = 0.0f;    // view depth: transparent items of one sortingOrder far to near
};

struct CameraPass {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  ClearMode clear = ClearMode::Color;
  RgbaF clearColor{0, 0, 0, 1};
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> masks;        // written to the stencil before the transparent items
  std::vector<DrawItem> transparent;  // sortingOrder, then far to near
};

struct Lighting {
  glm::vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels (world, normalised on use)
  RgbaF color{1, 1, 1, 1};
  RgbaF ambient{0.35f, 0.35f, 0.35f, 1};
};

struct RenderFrame {
  int width = 0;  // screen pixels
  int height = 0;
  Lighting lighting;
  std::vector<CameraPass> cameras;  // in camera depth order
  std::vector<glm::mat4> bones;     // skin matrices (bone local-to-world times bind pose)
  std::vector<QuadVertex> quads;    // world-space quads of every pass
  QuadBatch2D overlay;              // screen-space quads after all cameras
};

}  // namespace dabble
