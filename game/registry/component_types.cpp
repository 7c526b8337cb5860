/*
 * Builds the set of names through which scene content can refer to the game's component classes,
 * enum values and data assets. ContentSceneTypes is the entry point: it starts from the engine's
 * types and passes the matching part of the set to each registration function, then the whole set
 * to the sandbox and content registrations. The ReflectFields overloads list the named fields of
 * the plain data types, two of which are registered as assets. Nothing is kept in this code
 * between calls; the result is the returned set.
 */
#include "game/registry/component_types.h"

#include "game/registry/game_callables.h"
#include "game/registry/game_types.h"
#include "game/sandbox/sandbox_types.h"
#include "game/audio/music.h"
#include "game/audio/sound_holder.h"
#include "game/audio/sound_option.h"
#include "game/audio/sound_pack.h"
#include "game/base/camera_brain.h"
#include "game/base/field_ranges.h"
#include "game/base/game_data.h"
#include "game/base/ui_drag.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_panel.h"
#include "game/base/ui_state.h"
#include "game/base/ui_transition.h"
#include "game/casting/path_follower.h"
#include "game/casting/point_path.h"
#include "game/casting/tool_color.h"
#include "game/casting/tool_effect_action.h"
#include "game/casting/tool_effect_active.h"
#include "game/casting/tool_hit.h"
#include "game/casting/tool_part_rotator.h"
#include "game/casting/tool_part_shake.h"
#include "game/casting/tool_ray.h"
#include "game/casting/tool_sound_action.h"
#include "game/casting/tool_sound_active.h"
#include "game/decor/controller_decor_placer.h"
#include "game/decor/decor_points.h"
#include "game/decor/holder_decor.h"
#include "game/economy/money_animation.h"
#include "game/economy/money_bank_flight.h"
#include "game/economy/money_counter.h"
#include "game/economy/money_service.h"
#include "game/frame/character.h"
#include "game/frame/character_animation.h"
#include "game/frame/character_framing.h"
#include "game/frame/gallery_recorder.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/frame/scriptable_initializer.h"
#include "game/painting/controller_paint.h"
#include "game/painting/controller_selector.h"
#include "game/painting/paint_action_circle.h"
#include "game/painting/paint_action_circle_spilling.h"
#include "game/painting/paint_canvas.h"
#include "game/pooling/effect_dynamic.h"
#include "game/pooling/effect_dynamic_animated.h"
#include "game/pooling/effect_dynamic_look_at_camera_action.h"
#include "game/pooling/effect_dynamic_particle_action.h"
#include "game/pooling/effect_dynamic_scale_animation.h"
#include "game/pooling/effect_dynamic_simple_move_action.h"
#include "game/pooling/effect_dynamic_text_fade_action.h"
#include "game/pooling/effect_info_dynamic.h"
#include "game/pooling/pool_manager.h"
#include "game/pooling/pool_object.h"
#include "game/pooling/simple_physics.h"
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
#include "game/ui/ui_bonus_brush.h"
#include "game/ui/ui_brush_element.h"
#include "game/ui/ui_brush_list.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_button_animation.h"
#include "game/ui/ui_button_sound.h"
#include "game/ui/ui_button_switch_panel.h"
#include "game/ui/ui_button_text.h"
#include "game/ui/ui_counter_fps.h"
#include "game/ui/ui_creative_cursor.h"
#include "game/ui/ui_gallery.h"
#include "game/ui/ui_image_color.h"
#include "game/ui/ui_panel_fail.h"
#include "game/ui/ui_panel_process.h"
#include "game/ui/ui_panel_select.h"
#include "game/ui/ui_panel_start.h"
#include "game/ui/ui_panel_win.h"
#include "game/ui/ui_pop_text.h"
#include "game/ui/ui_progress_bar.h"
#include "game/ui/ui_progress_bar_text.h"
#include "game/ui/ui_win_celebration.h"
#include "game/ui/ui_target_image.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_text_level.h"

namespace dabble {

// One line a type; keep them in folder order.
void RegisterGameComponentTypes(ComponentTypes& t) {
  // Each string repeats its class name exactly, and each class appears once. The string is
  // separate from the C++ name, so renaming a class in code leaves the registered name as it was
  // until the string is changed too, and content that uses the old name has to change with it.
  t.Register<Music>("Music");
  t.Register<CameraBrain>("CameraBrain");
  t.Register<UIDrag>("UIDrag");
  t.Register<UIManager>("UIManager");
  t.Register<UIPanel>("UIPanel");
  t.Register<UITransition>("UITransition");
  t.Register<PathFollower>("PathFollower");
  t.Register<PointPath>("PointPath");
  t.Register<ToolColor>("ToolColor");
  t.Register<ToolHit>("ToolHit");
  t.Register<ToolRay>("ToolRay");
  t.Register<Character>("Character");
  t.Register<CharacterAnimation>("CharacterAnimation");
  t.Register<CharacterFraming>("CharacterFraming");
  t.Register<GalleryRecorder>("GalleryRecorder");
  t.Register<LevelManager>("LevelManager");
  t.Register<LevelMaster>("LevelMaster");
  t.Register<ScriptableInitializer>("ScriptableInitializer");
  t.Register<ControllerPaint>("ControllerPaint");
  t.Register<ControllerSelector>("ControllerSelector");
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
  t.Register<ToolEffectAction>("ToolEffectAction");
  t.Register<ToolEffectActive>("ToolEffectActive");
  t.Register<ToolPartRotator>("ToolPartRotator");
  t.Register<ToolPartShake>("ToolPartShake");
  t.Register<ToolSoundAction>("ToolSoundAction");
  t.Register<ToolSoundActive>("ToolSoundActive");
  t.Register<ControllerDecorPlacer>("ControllerDecorPlacer");
  t.Register<DecorPoints>("DecorPoints");
  t.Register<HolderDecor>("HolderDecor");
  t.Register<MoneyAnimation>("MoneyAnimation");
  t.Register<MoneyBankFlight>("MoneyBankFlight");
  t.Register<MoneyCounter>("MoneyCounter");
  t.Register<MoneyService>("MoneyService");
  // The effect classes are registered one by one because a derived effect is a type of its own,
  // also for pooling. With the default specifier "base" the pool keys are "EffectDynamicbase",
  // "EffectDynamicAnimatedbase" and "EffectInfoDynamicbase", so the three kinds never share parked
  // objects.
  t.Register<EffectDynamic>("EffectDynamic");
  t.Register<EffectDynamicAnimated>("EffectDynamicAnimated");
  // Only concrete actions and animations can be listed: EffectDynamicAction and
  // EffectDynamicAnimationBase have pure virtual methods, so no object of either can be created. A
  // new action therefore needs its own line here, while an effect refers to it through the base
  // class.
  t.Register<EffectDynamicLookAtCameraAction>("EffectDynamicLookAtCameraAction");
  t.Register<EffectDynamicParticleAction>("EffectDynamicParticleAction");
  t.Register<EffectDynamicScaleAnimation>("EffectDynamicScaleAnimation");
  // This action declares no Reflect of its own, so its speed is not a setting and starts at 1 unit
  // per second. The look-at-camera action, PoolManager and SimplePhysics likewise add no fields.
  t.Register<EffectDynamicSimpleMoveAction>("EffectDynamicSimpleMoveAction");
  t.Register<EffectDynamicTextFadeAction>("EffectDynamicTextFadeAction");
  t.Register<EffectInfoDynamic>("EffectInfoDynamic");
  // The manager is a component like the others and needs a scene object, since the roots of its
  // pools become children of that object. Without a manager an effect that ends is switched off
  // and reset in place, not parked for reuse.
  t.Register<PoolManager>("PoolManager");
  // The base class is registered as well, for pooled objects that need no more than the standard
  // reset. With the default specifier its key is "PoolObjectbase".
  t.Register<PoolObject>("PoolObject");
  // Does not move on its own: the component that owns it has to call Execute once per frame.
  t.Register<SimplePhysics>("SimplePhysics");
  t.Register<UIBrushElement>("UIBrushElement");
  t.Register<UIBonusBrush>("UIBonusBrush");
  t.Register<UIBrushList>("UIBrushList");
  t.Register<UICounterFPS>("UICounterFPS");
  t.Register<UICreativeCursor>("UICreativeCursor");
  t.Register<UIGallery>("UIGallery");
  t.Register<UIImageColor>("UIImageColor");
  t.Register<UIPanelFail>("UIPanelFail");
  t.Register<UIPanelProcess>("UIPanelProcess");
  t.Register<UIPanelSelect>("UIPanelSelect");
  t.Register<UIPanelStart>("UIPanelStart");
  t.Register<UIPanelWin>("UIPanelWin");
  t.Register<UIPopText>("UIPopText");
  t.Register<UIProgressBar>("UIProgressBar");
  t.Register<UIProgressBarText>("UIProgressBarText");
  t.Register<UIWinCelebration>("UIWinCelebration");
  t.Register<UITargetImage>("UITargetImage");
  t.Register<UIText>("UIText");
  t.Register<UITextLevel>("UITextLevel");
}

// Pairs each name with an enumerator, not with a position, so reordering an enum's declaration
// does not change what a name means. A newly added enumerator has no name until it is listed here.
void RegisterGameEnums(EnumNames& e) {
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
  // These names are lower case, unlike those of UIState and CameraState: "win" belongs to
  // LevelState, "Win" to the other two. Keep the spelling of each list, as the names are plain
  // strings and the compiler cannot catch a mismatch with content.
  e.Register<LevelState>({{"start", LevelState::start},
                          {"process", LevelState::process},
                          {"win", LevelState::win},
                          {"fail", LevelState::fail}});
  // Has no "Select", which of the three game-phase enums only UIState offers, so the lists are not
  // interchangeable.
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

// Lists every field unconditionally, so no value hides another: lazyCursorSpeed is still visited
// when enableLazyCursor is off. The object comes by non-const reference, which lets a reflector
// write the fields as well as read them.
void ReflectFields(GameData& d, Reflector& r) {
  r.Field("startMoney", d.startMoney);
  // Multipliers take kScaleRange and speeds take kSpeedRange, so a change to either constant
  // affects all the fields that share it. The remaining fields are passed without a range.
  r.Field("inputScale", d.inputScale, kScaleRange);
  r.Field("toolMoveSpeed", d.toolMoveSpeed, kSpeedRange);
  r.Field("toolLerpSpeed", d.toolLerpSpeed, kSpeedRange);
  r.Field("toolRotateSpeed", d.toolRotateSpeed, kSpeedRange);
  r.Field("enableTutorial", d.enableTutorial);
  r.Field("enableCursor", d.enableCursor);
  r.Field("cursorAnimDurationScale", d.cursorAnimDurationScale, kScaleRange);
  r.Field("enableLazyCursor", d.enableLazyCursor);
  r.Field("lazyCursorUseLerp", d.lazyCursorUseLerp);
  r.Field("lazyCursorSpeed", d.lazyCursorSpeed, kSpeedRange);
  r.Field("cursorToolSpeed", d.cursorToolSpeed, kSpeedRange);
  r.Field("UIColor", d.UIColor);
  r.Field("UITitleColor", d.UITitleColor);
  r.Field("antialiasSamples", d.antialiasSamples);
  r.Field("canvasMipmaps", d.canvasMipmaps);
}

// The sound data is nested: soundPacks leads to the key and sounds of a pack, and sounds to the
// clip and volume of an option. The overloads share one name and are told apart by their first
// parameter.
void ReflectFields(SoundHolder& h, Reflector& r) { r.Field("soundPacks", h.soundPacks); }

void ReflectFields(SoundPack& p, Reflector& r) {
  r.Field("key", p.key);
  r.Field("sounds", p.sounds);
}

void ReflectFields(SoundOption& o, Reflector& r) {
  r.Field("clip", o.clip);
  r.Field("volume", o.volume);
}

// Only the outer data types become assets. SoundPack and SoundOption have field lists but no entry
// here, because they are parts of a SoundHolder.
void RegisterGameAssetTypes(AssetTypes& a) {
  a.AddReflectedType<GameData, DataHolder>("GameData");
  a.AddReflectedType<SoundHolder, DataHolder>("SoundHolder");
}

// Returns a new set by value on each call, so a caller can add types to its own set without
// registering them here.
SceneTypes ContentSceneTypes() {
  // The engine's types come first, so the game's registrations extend that set instead of starting
  // from an empty one.
  SceneTypes types = SceneTypes::WithEngineTypes();
  RegisterGameComponentTypes(types.components);
  RegisterGameEnums(types.enums);
  RegisterGameAssetTypes(types.assets);
  RegisterGameCallables(types.callables);
  // From here on the functions receive the whole set, so they can add to more than one of its
  // registries; the calls above each get a single one.
  RegisterSandboxTypes(types);
  RegisterGameContentTypes(types);
  return types;
}

}  // namespace dabble
