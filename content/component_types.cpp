/*
 * Pairs the game's component classes, enumerators and data assets with text names, and lists the
 * fields of its data types under text keys. ContentSceneTypes is the entry point: it starts from
 * the engine's types, passes the component, enum and asset tables to one function each, then lets
 * the sandbox add its own. The ReflectFields overloads are chosen by argument type, and each
 * offers the members of the object it is given. These functions keep no state between calls, so
 * each call of ContentSceneTypes assembles its own set.
 */
#include "content/component_types.h"

#include "content/sandbox/sandbox_types.h"
#include "game/audio/music.h"
#include "game/audio/sound_holder.h"
#include "game/audio/sound_option.h"
#include "game/audio/sound_pack.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/base/ui_drag.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_panel.h"
#include "game/base/ui_state.h"
#include "game/base/ui_transition.h"
#include "game/casting/path_follower.h"
#include "game/casting/point_path.h"
#include "game/casting/tool_color.h"
#include "game/casting/tool_hit.h"
#include "game/casting/tool_ray.h"
#include "game/frame/character.h"
#include "game/frame/character_animation.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/frame/scriptable_initializer.h"
#include "game/painting/controller_paint.h"
#include "game/painting/controller_selector.h"
#include "game/painting/paint_action_circle.h"
#include "game/painting/paint_action_circle_spilling.h"
#include "game/painting/paint_canvas.h"
#include "game/steps/camera_object.h"
#include "game/steps/camera_state.h"
#include "game/steps/camera_system.h"
#include "game/steps/controller_base.h"
#include "game/steps/controller_camera.h"
#include "game/steps/controller_input_handler.h"
#include "game/steps/controller_on_action.h"
#include "game/steps/controller_on_action_sound.h"
#include "game/steps/controller_on_action_ui_change.h"
#include "game/steps/controller_state_machine.h"
#include "game/tutorial/ui_hint_draw.h"
#include "game/tutorial/ui_hint_hold.h"
#include "game/tutorial/ui_tutorial_cursor.h"
#include "game/tutorial/ui_tutorial_master.h"
#include "game/tutorial/ui_tutorial_sub_press.h"
#include "game/tutorial/ui_tutorial_sub_test.h"
#include "game/ui/multi_image_button.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_button_animation.h"
#include "game/ui/ui_button_sound.h"
#include "game/ui/ui_button_switch_panel.h"
#include "game/ui/ui_button_text.h"

namespace dabble {

// One line a type; keep them in folder order.
void RegisterGameComponentTypes(ComponentTypes& t) {
  // The text is a literal of its own and is not derived from the class, so renaming a class leaves
  // its registered name as it was until the string is changed too. In this list the two are
  // spelled alike.
  t.Register<Music>("Music");
  t.Register<CameraBrain>("CameraBrain");
  t.Register<UIDrag>("UIDrag");
  t.Register<UIManager>("UIManager");
  t.Register<UIPanel>("UIPanel");
  t.Register<UITransition>("UITransition");
  // An example of the order: a new component from game/casting goes into this run, from
  // PathFollower to ToolRay, in its place by name, and game/frame follows with Character.
  t.Register<PathFollower>("PathFollower");
  t.Register<PointPath>("PointPath");
  t.Register<ToolColor>("ToolColor");
  t.Register<ToolHit>("ToolHit");
  t.Register<ToolRay>("ToolRay");
  t.Register<Character>("Character");
  t.Register<CharacterAnimation>("CharacterAnimation");
  t.Register<LevelManager>("LevelManager");
  t.Register<LevelMaster>("LevelMaster");
  t.Register<ScriptableInitializer>("ScriptableInitializer");
  t.Register<ControllerPaint>("ControllerPaint");
  t.Register<ControllerSelector>("ControllerSelector");
  // ControllerPaint holds its action through the PaintAction base, so the step does not tell which
  // kind it has. Each concrete action therefore needs a name of its own here.
  t.Register<PaintActionCircle>("PaintActionCircle");
  t.Register<PaintActionCircleSpilling>("PaintActionCircleSpilling");
  t.Register<PaintCanvas>("PaintCanvas");
  t.Register<CameraObject>("CameraObject");
  t.Register<CameraSystem>("CameraSystem");
  t.Register<ControllerCamera>("ControllerCamera");
  t.Register<ControllerInputHandler>("ControllerInputHandler");
  t.Register<ControllerOnActionSound>("ControllerOnActionSound");
  t.Register<ControllerOnActionUIChange>("ControllerOnActionUIChange");
  t.Register<ControllerStateMachine>("ControllerStateMachine");
  t.Register<UIHintDraw>("UIHintDraw");
  t.Register<UIHintHold>("UIHintHold");
  t.Register<UITutorialCursor>("UITutorialCursor");
  t.Register<UITutorialMaster>("UITutorialMaster");
  t.Register<UITutorialSubPress>("UITutorialSubPress");
  t.Register<UITutorialSubTest>("UITutorialSubTest");
  t.Register<MultiImageButton>("MultiImageButton");
  t.Register<UIButton>("UIButton");
  t.Register<UIButtonAnimation>("UIButtonAnimation");
  t.Register<UIButtonSound>("UIButtonSound");
  t.Register<UIButtonSwitchPanel>("UIButtonSwitchPanel");
  t.Register<UIButtonText>("UIButtonText");
}

void RegisterGameEnums(EnumNames& e) {
  // A name counts only together with its enum type: "Start" is registered for UIState, CameraState
  // and LevelManagerAction, and stands for a value of a different type in each.
  e.Register<UIState>({{"Start", UIState::Start},
                       {"Select", UIState::Select},
                       {"Process", UIState::Process},
                       {"Win", UIState::Win},
                       {"Fail", UIState::Fail}});
  e.Register<OnActionEnum>({{"OnAppear", OnActionEnum::OnAppear},
                            {"OnAppearHandleEnd", OnActionEnum::OnAppearHandleEnd},
                            {"OnFinish", OnActionEnum::OnFinish},
                            {"OnHide", OnActionEnum::OnHide},
                            {"OnHideHandleEnd", OnActionEnum::OnHideHandleEnd}});
  e.Register<AnimState>({{"inIdle", AnimState::inIdle}, {"inPose", AnimState::inPose}});
  // The text follows the enumerator's own case, so a level's "win" and a camera's "Win" are
  // different strings.
  e.Register<LevelState>({{"start", LevelState::start},
                          {"process", LevelState::process},
                          {"win", LevelState::win},
                          {"fail", LevelState::fail}});
  e.Register<CameraState>({{"Start", CameraState::Start},
                           {"Process", CameraState::Process},
                           {"Win", CameraState::Win},
                           {"Fail", CameraState::Fail}});
  e.Register<ControllerState>({{"none", ControllerState::none},
                               {"inAppear", ControllerState::inAppear},
                               {"inProcess", ControllerState::inProcess},
                               {"inHide", ControllerState::inHide},
                               {"finished", ControllerState::finished}});
  e.Register<LevelManagerAction>({{"None", LevelManagerAction::None},
                                  {"Start", LevelManagerAction::Start},
                                  {"Restart", LevelManagerAction::Restart},
                                  {"Next", LevelManagerAction::Next}});
}

// Fields are listed by hand, so a member added to GameData stays unknown to a reflector until it
// gets a line here. The object arrives by non-const reference, which leaves room for a reflector
// that fills the fields as well as one that reads them.
void ReflectFields(GameData& d, Reflector& r) {
  r.Field("startMoney", d.startMoney);
  r.Field("inputScale", d.inputScale);
  r.Field("toolMoveSpeed", d.toolMoveSpeed);
  r.Field("toolLerpSpeed", d.toolLerpSpeed);
  r.Field("toolRotateSpeed", d.toolRotateSpeed);
  r.Field("enableTutorial", d.enableTutorial);
  r.Field("enableCursor", d.enableCursor);
  r.Field("cursorAnimDurationScale", d.cursorAnimDurationScale);
  r.Field("enableLazyCursor", d.enableLazyCursor);
  r.Field("lazyCursorUseLerp", d.lazyCursorUseLerp);
  r.Field("lazyCursorSpeed", d.lazyCursorSpeed);
  r.Field("cursorToolSpeed", d.cursorToolSpeed);
  r.Field("UIColor", d.UIColor);
  r.Field("UITitleColor", d.UITitleColor);
}

// The member is named as a whole; SoundPack and SoundOption list their own fields in the overloads
// below.
void ReflectFields(SoundHolder& h, Reflector& r) { r.Field("soundPacks", h.soundPacks); }

void ReflectFields(SoundPack& p, Reflector& r) {
  r.Field("key", p.key);
  r.Field("sounds", p.sounds);
}

void ReflectFields(SoundOption& o, Reflector& r) {
  r.Field("clip", o.clip);
  r.Field("volume", o.volume);
}

// Only GameData and SoundHolder get an asset name here. SoundPack and SoundOption have field lists
// but no entry of their own.
void RegisterGameAssetTypes(AssetTypes& a) {
  a.AddReflectedType<GameData, DataHolder>("GameData");
  a.AddReflectedType<SoundHolder, DataHolder>("SoundHolder");
}

SceneTypes ContentSceneTypes() {
  // The engine's types form the base that the calls below add to. The set is a local returned by
  // value, so the caller owns the result.
  SceneTypes types = SceneTypes::WithEngineTypes();
  RegisterGameComponentTypes(types.components);
  RegisterGameEnums(types.enums);
  RegisterGameAssetTypes(types.assets);
  // The sandbox receives the whole set, where the three calls above get one table each, so it can
  // add to more than one kind.
  RegisterSandboxTypes(types);
  return types;
}

}  // namespace dabble
