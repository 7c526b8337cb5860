/*
 * Assembles the whole sandbox in code: tuning values, cameras, ground, figure, brush and touch
 * surface, then a level whose machine holds a single paint step. BuildPaintSandbox links what the
 * builders return through reference fields, and does so inside one creation batch. SandboxProcess
 * is wired last, because it needs the touch surface, level, step, brushes and textures made before
 * it. Nothing is started here; the process does that in its first frame.
 */
#include "game/sandbox/sandbox_scene.h"

#include <memory>
#include <string>

#include "game/frame/canvas_report.h"
#include "game/sandbox/sandbox_brush.h"
#include "game/sandbox/sandbox_figure.h"
#include "game/sandbox/sandbox_meshes.h"
#include "game/sandbox/sandbox_process.h"
#include "game/sandbox/sandbox_textures.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/rig/virtual_camera.h"
#include "engine/rig/virtual_camera_brain.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/casting/path_follower.h"
#include "game/casting/point_path.h"
#include "game/casting/tool_hit.h"
#include "game/frame/character.h"
#include "game/base/game_data.h"
#include "game/frame/level_master.h"
#include "game/painting/controller_paint.h"
#include "game/painting/paint_action_circle.h"
#include "game/painting/paint_action_circle_spilling.h"
#include "game/base/camera_brain.h"
#include "game/steps/camera_object.h"
#include "game/steps/controller_state_machine.h"
#include "game/base/ui_drag.h"

namespace dabble {
namespace {

constexpr int kCanvasSize = 1024;
// A layer index, not a mask: the figure takes 8 as it is, while the step's targetLayer needs the
// bit 1u << 8 = 256.
constexpr int kCharacterLayer = 8;
// Shared by the real camera and the paint step's virtual camera, so there is no distance to blend
// over when the virtual camera goes live.
const Vec3 kViewPosition(0.0f, 1.02f, -3.4f);

// The local pointer is dropped on return, so whatever keeps the asset alive has to be set up in
// Init. The values are filled in before that call, so the asset is complete when it is registered.
void RegisterTuning() {
  auto data = std::make_shared<GameData>();
  data->toolLerpSpeed = 10;
  data->toolMoveSpeed = 5;
  data->toolRotateSpeed = 180;
  data->Init();
}

// Returns the selectable view, not the real camera: the step refers to the CameraObject, whose
// Select raises its virtual camera's priority, and the brain on the main camera then makes that
// one live. Neither object is rotated, so both look along +Z from z = -3.4 at the figure's front,
// which faces -Z.
CameraObject& BuildCameras(Scene& scene) {
  SceneObject& view = scene.CreateObject("Main Camera");
  view.GetTransform().SetPosition(kViewPosition);
  auto& camera = view.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  camera.nearClipPlane = 0.1f;
  camera.backgroundColor = RgbaF{0.70f, 0.83f, 0.93f, 1.0f};
  auto& brain = view.AddComponent<VirtualCameraBrain>();
  brain.SetDefaultBlendTime(1.0f);
  auto& cameraBrain = view.AddComponent<CameraBrain>();
  cameraBrain.cam = camera;
  cameraBrain.brain = brain;

  SceneObject& paintView = scene.CreateObject("Paint View");
  paintView.GetTransform().SetPosition(kViewPosition);
  auto& virtualCamera = paintView.AddComponent<VirtualCamera>();
  auto& cameraObject = paintView.AddComponent<CameraObject>();
  cameraObject.cam = virtualCamera;
  return cameraObject;
}

void BuildGround(Scene& scene) {
  SceneObject& ground = scene.CreateObject("Ground");
  // The ellipsoid's y radius is 0.04 and its centre lies at -0.04, so its top just reaches y = 0,
  // the height of the body mesh's feet. Change the two values together.
  ground.GetTransform().SetPosition({0.0f, -0.04f, 0.3f});
  auto material = std::make_shared<Material>(Shader::Lit, "SandboxGround");
  material->SetColor("_Color", {0.62f, 0.82f, 0.55f, 1});
  auto& renderer = ground.AddComponent<MeshRenderer>();
  renderer.mesh = MakeEllipsoidMesh({1.9f, 0.04f, 1.4f}, 8, 48);
  renderer.sharedMaterials.push_back(std::move(material));
}

UIDrag& BuildTouchSurface(Scene& scene, bool keyHelp) {
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  SceneObject& surface = scene.CreateObject("Touch", &canvasObject);
  auto& rect = surface.AddComponent<RectTransform>();
  // Anchors at opposite corners with no extra size stretch the rect over its whole parent, so a
  // press anywhere on the canvas lands on it.
  rect.anchorMin = Vec2(0.0f);
  rect.anchorMax = Vec2(1.0f);
  rect.sizeDelta = Vec2(0.0f);
  auto& image = surface.AddComponent<Image>();
  image.color = RgbaF{1, 1, 1, 0};  // takes the touches, draws nothing
  auto& drag = surface.AddComponent<UIDrag>();
  if (keyHelp) {
    SceneObject& help = scene.CreateObject("Key Help", &canvasObject);
    auto& helpRect = help.AddComponent<RectTransform>();
    helpRect.anchorMin = {0.0f, 0.0f};
    helpRect.anchorMax = {1.0f, 0.0f};
    // The anchors span the bottom edge, so x is relative (the parent's width less 60) while y is
    // an absolute height of 150.
    helpRect.sizeDelta = {-60.0f, 150.0f};
    helpRect.SetAnchoredPosition({0.0f, 110.0f});
    auto& label = help.AddComponent<Label>();
    label.fontSize = 40.0f;
    label.color = RgbaF{0.16f, 0.22f, 0.34f, 1};
    label.alignment = TextAnchor::MiddleCenter;
    label.text = "1-4 colour   5 soft   6 spill   7 stripes   8 heart\nR restart   F fill";
  }
  return drag;
}

// Each point becomes a child object, and the path refers to the points' transforms in the order
// given, which is the order of travel.
PointPath& BuildPath(Scene& scene, SceneObject& parent, const std::vector<Vec3>& points) {
  SceneObject& object = scene.CreateObject("Path", &parent);
  auto& path = object.AddComponent<PointPath>();
  for (size_t i = 0; i < points.size(); ++i) {
    // NamePoints gives the points their names.
    SceneObject& point = scene.CreateObject("Point", &object);
    point.GetTransform().SetPosition(points[i]);
    path.points.emplace_back(point.GetTransform());
  }
  path.NamePoints();
  return path;
}

}  // namespace

PaintSandbox BuildPaintSandbox(Scene& scene, const PaintSandboxOptions& options) {
  RegisterTuning();
  PaintSandbox sandbox;
  // Stays open until the function returns, so all the wiring below falls inside it. SandboxProcess
  // reads touch, step and level in OnCreate, so those fields must be filled before that handler
  // runs.
  Scene::CreationBatch batch(scene);

  CameraObject& paintView = BuildCameras(scene);
  BuildGround(scene);
  SandboxFigureSettings figure;
  figure.canvasSize = kCanvasSize;
  figure.layer = kCharacterLayer;
  Character& character = BuildSandboxFigure(scene, nullptr, figure);
  ToolHit& tool = BuildSandboxBrush(scene, nullptr);
  UIDrag& touch = BuildTouchSurface(scene, options.keyHelp);

  SceneObject& levelObject = scene.CreateObject("Level");
  auto& level = levelObject.AddComponent<LevelMaster>();
  auto& machine = levelObject.AddComponent<ControllerStateMachine>();
  level.character = character;
  level.controllers = machine;
  level.targetImage = Sprite::Create(MakeTargetPicture(128));

  SceneObject& brushes = scene.CreateObject("Brushes", &levelObject);
  auto& soft = brushes.AddComponent<PaintActionCircle>();
  auto& spilling = brushes.AddComponent<PaintActionCircleSpilling>();

  SceneObject& stepObject = scene.CreateObject("Paint Step", &levelObject);
  auto& follower = stepObject.AddComponent<PathFollower>();
  follower.speed = options.pathSpeed;
  // With no points the follower keeps an empty path, which leaves the step in touch mode, and
  // sandbox.path stays empty as well.
  if (!options.path.empty()) {
    PointPath& path = BuildPath(scene, stepObject, options.path);
    follower.path = path;
    sandbox.path = path;
  }
  // The touch depth set below is tied to kViewPosition: 2.8 ahead of z = -3.4 is z = -0.6, taken
  // as the depth of the figure's front. Moving the camera nearer or farther means changing
  // nearTouch by the same amount.
  auto& step = stepObject.AddComponent<ControllerPaint>();
  step.cam = paintView;
  step.follower = follower;
  step.targetLayer = 1u << kCharacterLayer;
  step.touchMove = true;
  // The camera looks along +Z: converting the touch at the depth of the figure's front and
  // casting from the view's plane puts the stroke under the finger.
  step.nearTouch = 2.8f;
  step.lazySpeed = 14.0f;
  step.tool = tool;
  step.localViewToolPos = {0.75f, -0.55f, 2.2f};
  step.localHideToolPos = {1.9f, -2.4f, 2.0f};
  step.moveToolToHit = true;
  step.toolHitOffset = 0.06f;
  step.toolSpeedScale = 2.0f;
  step.toolAppearSpeedScale = 1.0f;
  // Only the starting brush: SandboxProcess::SelectBrush replaces this reference when key 5 or 6
  // is pressed.
  step.action = soft;
  // A free-drawing step never finishes by itself; the F key fills the canvas and finishes it.
  step.autoFinish = false;
  step.hideDelay = 0.3f;
  machine.controllers.emplace_back(step);

  auto& process = levelObject.AddComponent<SandboxProcess>();
  process.touch = touch;
  process.level = level;
  process.step = step;
  // The index is the key order. The first entry is the same red as the heart in MakeTargetPicture,
  // so key 1 paints in the target's colour; change both together.
  process.colors = {
      {230, 60, 70, 255}, {40, 110, 230, 255}, {250, 200, 40, 255}, {60, 180, 90, 255}};
  process.softBrush = soft;
  process.spillingBrush = spilling;
  // Pattern and stencil are made at the size of the figure's canvas, so one of their texels
  // corresponds to one canvas texel.
  process.pattern = MakeStripePattern(kCanvasSize);
  process.stencil = MakeHeartStencil(kCanvasSize);

  RegisterCanvasReport(scene);

  sandbox.character = character;
  sandbox.step = step;
  sandbox.tool = tool;
  sandbox.process = process;
  return sandbox;
}

void BuildPaintSandboxScene(Scene& scene) { BuildPaintSandbox(scene); }

}  // namespace dabble
