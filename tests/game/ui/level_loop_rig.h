/*
 * Assembles a playable game scene in code and drives it frame by frame. The constructor fixes the
 * clock and screen size, then one call to Build creates cameras, touch surface, level templates
 * and panels in that order and hands them to the UI manager at the end. Level builders run inside
 * Build and use the content helpers to fill their template. After that a test pushes pointer
 * events through Frame or Tap, which tick the scene, and reads the outcome through the stored
 * pointers, Level and CurrentStep.
 */
#pragma once
// A headless scene assembled like the game, for the panel tests: the real camera with its
// virtual-camera brain (cuts), the covering transition, a camera system whose Win camera
// object carries a disabled camera, the level manager, the UI manager with the five real panels
// (start, select with its brush list, process with its hints, pop-up and target picture, win
// with its bar, fail), and a full-screen touch surface under the panels, all reached through
// the event system's pointer routing at 1080 x 1920 screen pixels (the reference resolution).
//
// Levels are built by a caller-supplied function into level templates; helpers make the
// character (a 2 x 2 quad at z = 0 on layer 8 with a canvas), a display tool, camera, selector
// and path-mode paint steps and the hooks that switch the UI state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/curve.h"
#include "engine/render/camera.h"
#include "engine/rig/virtual_camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_holder.h"
#include "game/base/game_data.h"
#include "game/base/ui_drag.h"
#include "game/base/ui_manager.h"
#include "game/casting/path_follower.h"
#include "game/casting/point_path.h"
#include "game/casting/tool_hit.h"
#include "game/frame/character.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/pooling/simple_physics.h"
#include "game/painting/controller_paint.h"
#include "game/painting/controller_selector.h"
#include "game/painting/paint_action_circle.h"
#include "game/steps/camera_system.h"
#include "game/steps/controller_camera.h"
#include "game/steps/controller_on_action_ui_change.h"
#include "game/steps/controller_state_machine.h"
#include "game/ui/ui_brush_list.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_panel_fail.h"
#include "game/ui/ui_panel_process.h"
#include "game/ui/ui_panel_select.h"
#include "game/ui/ui_panel_start.h"
#include "game/ui/ui_panel_win.h"
#include "game/ui/ui_pop_text.h"
#include "game/ui/ui_progress_bar.h"
#include "game/ui/ui_target_image.h"
#include "tests/game/base/ui_transition_rig.h"
#include "tests/game/steps/step_view.h"
#include "tests/support/game_services.h"
#include "tests/support/paintable_figure.h"
#include "tests/support/placed_rect.h"
#include "tests/support/test_meshes.h"
#include "game/tutorial/ui_hint_draw.h"
#include "game/tutorial/ui_hint_hold.h"
#include "game/tutorial/ui_tutorial_cursor.h"

namespace dabble::testing {

// Frame time of the level-loop scenes (other rigs in this test program have their own).
inline constexpr float kLoopFrame = 1.0f / 60.0f;

// GameServicesReset is the first base, so it is constructed before and destroyed after everything
// else in the rig, TransitionRig's part included. The scene and the transition used below are
// inherited, not declared here.
struct LevelLoopRig : GameServicesReset, TransitionRig {
  static constexpr int kLayer = 8;
  static constexpr int kCanvasSize = 64;
  static constexpr Vec2 kScreen{1080.0f, 1920.0f};
  // Where the panels' buttons sit, in screen pixels; the finger paints at kFinger.
  static constexpr Vec2 kStartButton{540, 1000};
  // The buttons in the middle column are 200 pixels apart and AddButton makes them 120 high, which
  // leaves 80 free pixels between neighbours, so a tap at one centre cannot land on the next. Keep
  // such a gap when moving or adding one.
  static constexpr Vec2 kSkipButton{540, 800};
  static constexpr Vec2 kNextButton{540, 600};
  static constexpr Vec2 kFailButton{540, 400};
  static constexpr Vec2 kRestartButton{150, 1800};
  static constexpr Vec2 kFinishButton{930, 1800};
  static constexpr Vec2 kBrushRow{540, 200};
  static constexpr Vec2 kFinger{540, 1400};

  using LevelBuilder = std::function<void(SceneObject& root, LevelMaster& level)>;

  // The fixed clock makes each tick advance by exactly kLoopFrame, so frame counts turn into times
  // without depending on the machine. toolLerpSpeed is set before Init so that Init already sees
  // the test value.
  LevelLoopRig() {
    scene.SetClock(std::make_unique<FixedClock>(kLoopFrame));
    scene.GetScreen() = {static_cast<int>(kScreen.x), static_cast<int>(kScreen.y)};
    data = std::make_shared<GameData>();
    data->toolLerpSpeed = 30;
    data->Init();
    sounds = std::make_shared<SoundHolder>();
    sounds->Init();
  }

  // ---- UI ----------------------------------------------------------------------------------

  SceneObject& AddRect(const std::string& name, SceneObject& parent, Vec2 centre, Vec2 size) {
    SceneObject& o = scene.CreateObject(name, &parent);
    test::PlaceRect(o, centre, size);
    return o;
  }
  // Anchors at 0 and 1 tie the rectangle to its parent's full area. With a null parent the object
  // becomes a root of the scene, which is how the panels are made.
  SceneObject& AddStretched(const std::string& name, SceneObject* parent) {
    SceneObject& o = scene.CreateObject(name, parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = Vec2(0.0f);
    rt.anchorMax = Vec2(1.0f);
    return o;
  }
  // An element of kind T on a root canvas of its own (sort order `order`) covering the screen.
  template <class T>
  T& AddElement(const std::string& name, int order, SceneObject* parent = nullptr) {
    // The element's canvas and group fields are filled here, so callers only wire what is
    // particular to their type. Sort orders decide who is on top: touch surface 0, panels 10,
    // brush list 11, hints 12.
    SceneObject& o = AddStretched(name, parent);
    auto& canvas = o.AddComponent<Canvas>();
    canvas.sortOrder = order;
    auto& group = o.AddComponent<CanvasGroup>();
    T& element = o.AddComponent<T>();
    element.canvas = canvas;
    element.group = group;
    return element;
  }
  template <class T = UIButton>
  T& AddButton(const std::string& name, SceneObject& parent, Vec2 centre, Vec2 size = {300, 120}) {
    // The toolkit Button is added before the game's button because the latter refers to it. A fade
    // duration of 0 makes colour changes immediate, so no tint is still running when a test looks.
    SceneObject& o = AddRect(name, parent, centre, size);
    o.AddComponent<Image>();
    auto& toolkit = o.AddComponent<Button>();
    toolkit.colors.fadeDuration = 0;
    T& game = o.AddComponent<T>();
    game.button = toolkit;
    return game;
  }
  UITargetImage& AddTargetImage(SceneObject& parent) {
    SceneObject& holder = AddRect("Target", parent, {540, 1200}, {400, 400});
    // Replaces the local position that AddRect gave, so of the placement only the 400 x 400 size
    // matters and the picture starts 800 units to the left of its parent's origin.
    holder.GetTransform().SetLocalPosition(Vec3(-800.0f, 0.0f, 0.0f));
    auto& picture = holder.AddComponent<Image>();
    picture.pointerTarget = false;  // a picture, not a control
    auto& target = holder.AddComponent<UITargetImage>();
    target.targetTransform = holder.GetTransform();
    target.target = picture;
    return target;
  }

  // Builds the whole game UI, the camera system and the level manager over `builders`
  // (one level template each), created the way content creates them.
  void Build(const std::vector<LevelBuilder>& builders) {
    // Scope-bound: the batch stays open until Build returns, so everything below, up to the UI
    // manager wired last, is created within it. Do not narrow its scope, since fields are filled
    // in after AddComponent.
    Scene::CreationBatch batch(scene);
    const test::StepView view = test::BuildStepView(scene, {0, 0, -5});
    viewCamera = view.camera;
    startCamera = view.stepCamera;

    SceneObject& winCameraObject = scene.CreateObject("Win Camera");
    winCameraObject.GetTransform().SetPosition(Vec3(0, 0, -6));
    winCameraObject.AddComponent<VirtualCamera>();
    auto& winCam = winCameraObject.AddComponent<CameraObject>();
    winCam.cam = *winCameraObject.GetComponent<VirtualCamera>();
    SceneObject& winLens = scene.CreateObject("Lens", &winCameraObject);
    // The lens starts disabled so that finding it enabled later proves the Win camera object was
    // really activated.
    winCameraLens = &winLens.AddComponent<Camera>();
    winCameraLens->SetEnabled(false);
    cameras = &scene.CreateObject("Cameras").AddComponent<CameraSystem>();
    // Start and process share one camera object, and win and fail share another, so a test must
    // tell those pairs apart by the camera system's state and not by the camera in use.
    cameras->_startCamera = *startCamera;
    cameras->_processCamera = *startCamera;
    cameras->_winCamera = winCam;
    cameras->_failCamera = winCam;

    // The touch surface: a full-screen image on the lowest canvas.
    SceneObject& surfaceObject = AddStretched("Touch", nullptr);
    // Order 0 puts the surface beneath every panel, so it gets the presses that no control above
    // it takes. This is why pictures and pop-ups turn pointerTarget off.
    surfaceObject.AddComponent<Canvas>().sortOrder = 0;
    surfaceObject.AddComponent<Image>();
    touch = &surfaceObject.AddComponent<UIDrag>();

    // Template i is named after its index, which RunningTemplate relies on. The red value gives
    // each level its own target picture: 10 for level 0, 30 for level 1; from i = 13 the sum
    // passes 255 and wraps, 270 becoming 14. The picture is set before the builder runs, so a
    // builder may replace it.
    for (size_t i = 0; i < builders.size(); ++i) {
      SceneObject& root = scene.CreateTemplate("Level " + std::to_string(i));
      LevelMaster& master = root.AddComponent<LevelMaster>();
      auto picture = std::make_shared<Texture2D>(4, 4);
      picture->Fill(Rgba32{static_cast<uint8_t>(20 * i + 10), 0, 0, 255});
      master.targetImage = Sprite::Create(picture);
      builders[i](root, master);
      templates.push_back(&master);
    }
    // The manager receives the templates in builder order, so its level numbering and the index in
    // templates agree.
    levels = &scene.CreateObject("Levels").AddComponent<LevelManager>();
    for (LevelMaster* t : templates) levels->levels.emplace_back(t);

    start = &AddElement<UIPanelStart>("Start", 10);
    // Start is the one panel told not to hide itself at the beginning, since the game opens on it;
    // the other panels keep their default.
    start->hideOnStart = false;
    start->button = AddButton("Start Button", start->Owner(), kStartButton);
    start->skip = AddButton("Skip Button", start->Owner(), kSkipButton);
    start->target = AddTargetImage(start->Owner());

    select = &AddElement<UIPanelSelect>("Select", 10);
    brushList = &AddElement<UIBrushList>("Brushes", 11);
    // The row is 1000 wide: six swatches of 150 with five gaps of 20 fill it exactly (900 + 100).
    // More colours than that in one selector would need a wider row or smaller swatches.
    SceneObject& row = AddRect("Row", brushList->Owner(), kBrushRow, {1000, 150});
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.childAlignment = TextAnchor::MiddleCenter;
    layout.spacing = 20;
    brushList->layout = layout;
    // A template and not a live button: the brush list makes its elements from it, one for each
    // brush. The button and image fields point at components of the template itself.
    SceneObject& elementTemplate = scene.CreateTemplate("Brush Button");
    {
      auto& rt = elementTemplate.AddComponent<RectTransform>();
      rt.sizeDelta = {150, 150};
      auto& swatch = elementTemplate.AddComponent<Image>();
      auto& toolkit = elementTemplate.AddComponent<Button>();
      toolkit.colors.fadeDuration = 0;
      auto& element = elementTemplate.AddComponent<UIBrushElement>();
      element.button = toolkit;
      element.image = swatch;
      brushList->elementTemplate = element;
    }
    select->brushList = *brushList;

    process = &AddElement<UIPanelProcess>("Process", 10);
    // The buttons get a canvas group of their own, apart from the panel's, so that they can be
    // faded out during a self-finishing step while the panel stays shown.
    SceneObject& buttons = AddStretched("Buttons", &process->Owner());
    process->buttonGroup = buttons.AddComponent<CanvasGroup>();
    process->restartButton = AddButton("Restart", buttons, kRestartButton);
    process->finishButton = AddButton("Finish", buttons, kFinishButton);
    // AddHint passes no parent, so the hints are root objects with their own canvases and do not
    // inherit the process panel's group.
    process->hintDraw = AddHint<UIHintDraw>("Hint Draw");
    process->hintHold = AddHint<UIHintHold>("Hint Hold");
    process->hintFree = AddHint<UIHintDraw>("Hint Free");
    // Not laid out: the pop-up moves its own transform.
    SceneObject& pop = scene.CreateObject("Pop", &process->Owner());
    pop.GetTransform().SetLocalPosition(Vec3(30.0f, 40.0f, 0.0f));
    process->popText = BuildPopText(pop);
    process->target = AddTargetImage(process->Owner());

    win = &AddElement<UIPanelWin>("Win", 10);
    win->button = AddButton("Next", win->Owner(), kNextButton);
    win->target = AddRect("Picture", win->Owner(), {540, 1300}, {400, 400}).AddComponent<Image>();
    win->fail = AddRect("Stamp", win->Owner(), {540, 1300}, {400, 400}).AddComponent<Image>();
    // Picture and stamp lie in the same rectangle; neither may take presses.
    win->target->pointerTarget = win->fail->pointerTarget = false;
    SceneObject& barObject = AddRect("Bar", win->Owner(), {540, 900}, {600, 60});
    auto& fill = barObject.AddComponent<Image>();
    fill.type = Image::Type::Filled;
    bar = &barObject.AddComponent<UIProgressBar>();
    bar->progress = fill;
    win->progress = *bar;

    fail = &AddElement<UIPanelFail>("Fail", 10);
    fail->button = AddButton("Fail Button", fail->Owner(), kFailButton);

    // Comes last because it dereferences the panel pointers, the touch surface and the inherited
    // transition, which must all be set by now.
    ui = &scene.CreateObject("UI").AddComponent<UIManager>();
    ui->start = *start;
    ui->select = *select;
    ui->process = *process;
    ui->win = *win;
    ui->fail = *fail;
    ui->transition = *transition;
    ui->input = *touch;
  }

  // The two hint types have different fields, so the choice must be made at compile time: with a
  // plain if, the branch for the other type would not compile. The curves describe a level sweep:
  // x goes from -1 to 1 over the time 0 to 1, passing 0 halfway, while y stays 0.
  template <class T>
  T& AddHint(const std::string& name) {
    T& hint = AddElement<T>(name, 12);
    SceneObject& areaObject = AddRect("Area", hint.Owner(), {540, 960}, {400, 400});
    RectTransform& area = *areaObject.GetComponent<RectTransform>();
    if constexpr (std::is_same_v<T, UIHintDraw>) {
      hint.rect = area;
      SceneObject& cursor = scene.CreateObject("Cursor", &hint.Owner());
      cursor.AddComponent<CanvasGroup>();
      hint.cursor = cursor.AddComponent<UITutorialCursor>();
      hint.xCurve = std::make_shared<Curve>(Curve::Linear(0.0f, -1.0f, 1.0f, 1.0f));
      hint.yCurve = std::make_shared<Curve>(Curve::Linear(0.0f, 0.0f, 1.0f, 0.0f));
    } else {
      hint.target = area;
    }
    return hint;
  }

  // With a single sprite in the list, whichever one the pop-up picks is known in advance.
  UIPopText& BuildPopText(SceneObject& object) {
    auto& picture = object.AddComponent<Image>();
    picture.pointerTarget = false;
    auto& physics = object.AddComponent<SimplePhysics>();
    auto& pop = object.AddComponent<UIPopText>();
    pop.graphics = picture;
    pop.physics = physics;
    auto texture = std::make_shared<Texture2D>(4, 4);
    texture->Fill(Rgba32{255, 255, 0, 255});
    pop.sprites = {Sprite::Create(texture)};
    return pop;
  }

  // ---- level content -----------------------------------------------------------------------

  struct LevelParts {
    // These pointers lead into the level template while it is being built. To inspect the level
    // being played, go through Level() instead.
    Character* character = nullptr;
    ControllerStateMachine* machine = nullptr;
    SceneObject* root = nullptr;
  };

  // The character and an empty step machine under `root`.
  LevelParts AddCharacterAndMachine(SceneObject& root, LevelMaster& level) {
    // Must be called before AddStep, which needs the machine. The canvas starts plain white, so
    // pixels in a brush colour can be counted as painted.
    LevelParts parts;
    parts.root = &root;
    parts.character = test::AddPaintableFigure(scene, &root, test::MakeUvQuad(), kLayer,
                                               kCanvasSize, {255, 255, 255, 255})
                          .character;
    level.character = *parts.character;
    SceneObject& steps = scene.CreateObject("Steps", &root);
    parts.machine = &steps.AddComponent<ControllerStateMachine>();
    level.controllers = *parts.machine;
    return parts;
  }

  CameraObject& AddCameraObject(SceneObject& parent, const std::string& name, Vec3 position) {
    SceneObject& o = scene.CreateObject(name, &parent);
    // SetPosition is used, not the local variant, so the camera's place does not depend on where
    // its parent stands.
    o.GetTransform().SetPosition(position);
    auto& vcam = o.AddComponent<VirtualCamera>();
    auto& cam = o.AddComponent<CameraObject>();
    cam.cam = vcam;
    return cam;
  }

  ToolHit& AddTool(SceneObject& parent, const std::string& name) {
    SceneObject& o = scene.CreateObject(name, &parent);
    return o.AddComponent<ToolHit>();
  }

  // Steps are played in the order of these calls, because each is appended to the machine's list.
  // Adding Look, Choose and Paint gives them the indices 0, 1 and 2 that tests compare with
  // CurrentIndex.
  template <class Step>
  Step& AddStep(LevelParts& parts, const std::string& name) {
    SceneObject& o = scene.CreateObject(name, &parts.machine->Owner());
    Step& step = o.AddComponent<Step>();
    parts.machine->controllers.emplace_back(&step);
    return step;
  }

  // A hook on `step` that switches the UI to `state` when `action` happens.
  void AddUIHook(ControllerBase& step, OnActionEnum action, UIState state) {
    // The hook sits on the step's own object, so a step can carry several, one for each action.
    auto& hook = step.Owner().AddComponent<ControllerOnActionUIChange>();
    hook.controller = step;
    hook.action = action;
    hook.toState = state;
  }

  // The camera step "Look" on `cam`, switching the UI to Process as it appears.
  ControllerCamera& AddLookStep(LevelParts& parts, CameraObject& cam) {
    auto& camera = AddStep<ControllerCamera>(parts, "Look");
    camera.cam = cam;
    // 0.2 s is twelve frames at kLoopFrame, long enough for a test to see the step still hiding
    // right after the tap that ended it.
    camera.hideDelay = 0.2f;
    AddUIHook(camera, OnActionEnum::OnAppear, UIState::Process);
    return camera;
  }

  // The selector step "Choose" on `cam` with a display tool and a brush of each colour,
  // switching the UI to Select as it appears.
  ControllerSelector& AddChooseStep(LevelParts& parts, CameraObject& cam,
                                    std::initializer_list<Rgba32> colours) {
    auto& selector = AddStep<ControllerSelector>(parts, "Choose");
    selector.cam = cam;
    selector.hideDelay = 0.2f;
    selector.tool = AddTool(selector.Owner(), "Display");
    // The shown and hidden positions must differ: the glide between them is what keeps the step
    // from being in process at once.
    selector.localViewToolPos = {0.5f, -0.5f, 2.0f};
    selector.localHideToolPos = {2.0f, -3.0f, 2.0f};
    // Brushes keep the order of the colours given, so brush i matches element i of the brush list;
    // tests tap an element and compare with Paints() at the same index.
    for (Rgba32 c : colours) {
      auto brush = std::make_shared<PaintTool>();
      brush->color = c;
      selector.paints.push_back(brush);
    }
    AddUIHook(selector, OnActionEnum::OnAppear, UIState::Select);
    return selector;
  }

  // A path-mode paint step over the quad: one quadratic piece from (-0.8, 0) to (0.8, 0).
  ControllerPaint& AddPathPaint(LevelParts& parts, const std::string& name, CameraObject& cam) {
    ControllerPaint& step = AddStep<ControllerPaint>(parts, name);
    SceneObject& o = step.Owner();
    auto& follower = o.AddComponent<PathFollower>();
    follower.speed = 4.0f;
    SceneObject& pathObject = scene.CreateObject("Path", &o);
    auto& path = pathObject.AddComponent<PointPath>();
    // Three evenly spaced points on one line make the quadratic piece a straight stroke 1.6 long,
    // covered evenly: nine tenths of the way is x = -0.8 + 0.9 * 1.6 = 0.64. At z = -0.5 the path
    // floats in front of the quad at z = 0, on the side the cameras look from.
    for (Vec3 p : {Vec3(-0.8f, 0, -0.5f), Vec3(0, 0, -0.5f), Vec3(0.8f, 0, -0.5f)}) {
      SceneObject& point = scene.CreateObject("Point", &pathObject);
      point.GetTransform().SetPosition(p);
      path.points.emplace_back(point.GetTransform());
    }
    follower.path = path;
    step.follower = follower;
    step.cam = cam;
    // This field is a bit mask, while AddCharacterAndMachine passes the bare layer number: layer 8
    // becomes 1 << 8 = 256.
    step.targetLayer = 1u << kLayer;
    step.tool = AddTool(o, "Brush Tool");
    step.action = o.AddComponent<PaintActionCircle>();
    step.hideDelay = 0.2f;
    return step;
  }

  // ---- driving -----------------------------------------------------------------------------

  void Frame(std::initializer_list<PointerEvent> events = {}) {
    // Events are queued before the tick so that this very frame handles them; several events in
    // one call fall into the same frame.
    for (const PointerEvent& e : events) scene.GetInput().PushPointer(e);
    scene.Tick();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Ticks until `done` holds (at most `limit` frames); the number of frames run.
  int FramesUntil(const std::function<bool()>& done, int limit = 2000) {
    // The condition is checked before each frame, so 0 means it already held. A result equal to
    // limit is ambiguous, as the condition may have come true on the last frame, so assert it
    // again afterwards. The default of 2000 frames is about 33 seconds of scene time.
    int n = 0;
    for (; n < limit && !done(); ++n) Frame();
    return n;
  }
  void Tap(Vec2 at) {
    // Press and release take a frame each, so a tap moves the clock on by two frames; allow for
    // that when measuring times around it.
    Frame({{PointerAction::Down, 0, at}});
    Frame({{PointerAction::Up, 0, at}});
  }
  // Screen centre of a UI object.
  static Vec2 CentreOf(const Component& c) {
    // The object must have a RectTransform. Corners 0 and 2 are diagonal opposites, so their mean
    // is the centre: (465, 125) and (615, 275) give (540, 200).
    const auto* rt = c.Owner().GetComponent<RectTransform>();
    const auto corners = rt->WorldCorners();
    return Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
  }
  float Now() { return scene.GetTime().now; }

  LevelMaster* Level() const { return levels ? levels->CurrentLevel() : nullptr; }
  // Yields null as soon as a link is missing (no manager, level, machine or current step), so a
  // polling condition may call it while no level is loaded.
  ControllerBase* CurrentStep() const {
    const LevelMaster* l = Level();
    const ControllerStateMachine* m = l ? l->Controllers() : nullptr;
    return m ? m->Current() : nullptr;
  }
  int RunningTemplate() const {
    // Compares object names, so it holds as long as the running level bears its template's name
    // and the names stay unique. The result is -1 when no level runs or no name matches.
    const LevelMaster* level = Level();
    for (size_t i = 0; level && i < templates.size(); ++i) {
      if (level->Owner().Name() == templates[i]->Owner().Name()) return static_cast<int>(i);
    }
    return -1;
  }

  std::shared_ptr<GameData> data;
  std::shared_ptr<SoundHolder> sounds;
  // The raw pointers from here on refer to objects the scene owns. They are null until Build sets
  // them and must not be deleted or used after their object is destroyed.
  Camera* viewCamera = nullptr;
  CameraObject* startCamera = nullptr;
  Camera* winCameraLens = nullptr;
  CameraSystem* cameras = nullptr;
  UIDrag* touch = nullptr;
  LevelManager* levels = nullptr;
  // Indexed like the builders given to Build, which appends here without clearing.
  std::vector<LevelMaster*> templates;
  UIPanelStart* start = nullptr;
  UIPanelSelect* select = nullptr;
  UIBrushList* brushList = nullptr;
  UIPanelProcess* process = nullptr;
  UIPanelWin* win = nullptr;
  UIProgressBar* bar = nullptr;
  UIPanelFail* fail = nullptr;
  UIManager* ui = nullptr;
};

}  // namespace dabble::testing
