#pragma once
// A camera (turned and moved away from the origin, so placement is checked in its own frame)
// and a transition whose cover is a square black sprite, drawn only outside a round mask on a
// child object. The mask's circle encloses the view at scale 1 for any aspect.
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "game/base/camera_brain.h"
#include "game/base/ui_transition.h"

namespace dabble::testing {

struct TransitionRig {
  static constexpr int kCoverPixels = 64;  // 0.64 units at 100 pixels per unit
  static constexpr int kMaskPixels = 96;   // 1.5 times the cover

  TransitionRig() {
    CameraBrain::ResetDefault();
    scene.GetLog().ClearSinks();
    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition(Vec3(1.0f, 2.0f, -10.0f));
    cameraObject.GetTransform().SetRotation(glm::angleAxis(glm::radians(25.0f), Vec3(0, 1, 0)));
    camera = &cameraObject.AddComponent<Camera>();
    camera->backgroundColor = RgbaF{0.0f, 0.0f, 1.0f, 1.0f};
    cameraObject.AddComponent<CameraBrain>().cam = camera;

    auto coverTexture = std::make_shared<Texture2D>(kCoverPixels, kCoverPixels);
    coverTexture->Fill(Rgba32{255, 255, 255, 255});
    auto maskTexture = std::make_shared<Texture2D>(kMaskPixels, kMaskPixels);
    const float r = kMaskPixels * 0.5f;
    for (int y = 0; y < kMaskPixels; ++y) {
      for (int x = 0; x < kMaskPixels; ++x) {
        const float dx = x + 0.5f - r, dy = y + 0.5f - r;
        const bool inside = dx * dx + dy * dy <= r * r;
        maskTexture->SetPixel(x, y, Rgba32{255, 255, 255, static_cast<uint8_t>(inside ? 255 : 0)});
      }
    }

    SceneObject& object = scene.CreateObject("Transition");
    cover = &object.AddComponent<SpriteRenderer>();
    cover->sprite = Sprite::Create(coverTexture);
    cover->color = RgbaF{0.0f, 0.0f, 0.0f, 1.0f};
    cover->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    cover->sortingOrder = 100;
    cover->SetEnabled(false);  // the transition switches it on
    SceneObject& maskObject = scene.CreateObject("Mask", &object);
    mask = &maskObject.AddComponent<SpriteMask>();
    mask->sprite = Sprite::Create(maskTexture);
    transition = &object.AddComponent<UITransition>();
    transition->image = cover;
    transition->mask = mask;
  }

  ~TransitionRig() { CameraBrain::ResetDefault(); }

  float MaskScale() const { return mask->GetTransform().LocalScale().x; }
  // A corner of the cover in world space; (0, 0) bottom-left, (1, 1) top-right.
  Vec3 CoverCorner(int sx, int sy) const {
    const glm::vec2 lo = cover->sprite->WorldMin();
    const glm::vec2 size = cover->sprite->WorldSize();
    return cover->GetTransform().TransformPoint(Vec3(lo.x + size.x * sx, lo.y + size.y * sy, 0.0f));
  }
  // Every corner of the cover projects outside the screen, on its own side.
  bool CoverEnclosesScreen() const {
    const Screen& screen = const_cast<Scene&>(scene).GetScreen();
    for (int sx = 0; sx < 2; ++sx) {
      for (int sy = 0; sy < 2; ++sy) {
        const glm::vec3 p = camera->WorldToScreenPoint(CoverCorner(sx, sy));
        if (!(p.z > camera->nearClipPlane)) return false;
        if (sx == 0 ? !(p.x < 0.0f) : !(p.x > screen.width)) return false;
        if (sy == 0 ? !(p.y < 0.0f) : !(p.y > screen.height)) return false;
      }
    }
    return true;
  }

  Scene scene;
  Camera* camera = nullptr;
  SpriteRenderer* cover = nullptr;
  SpriteMask* mask = nullptr;
  UITransition* transition = nullptr;
};

}  // namespace dabble::testing
