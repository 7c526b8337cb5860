/*
 * Fills the lookup tables that tie the names written in content files to the engine's C++ types
 * and enum values. One function builds a complete set by passing each table of a new SceneTypes to
 * its own registration function; the component and enum functions can also be called on a table
 * directly. Names are plain strings beside the C++ identifiers, so renaming a class or enumerator
 * in code leaves the content spelling as it was, while changing a string here changes what content
 * must say.
 */
#include "engine/scene/scene_types.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/rig/virtual_camera.h"
#include "engine/rig/virtual_camera_brain.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/world_label.h"

namespace dabble {

// Each call builds a new set and returns it by value. SceneLoader takes the set by const reference
// and hands it back as const, so a program adds its own component types or enums to the returned
// object, not through the loader.
SceneTypes SceneTypes::WithEngineTypes() {
  SceneTypes types;
  RegisterEngineComponentTypes(types.components);
  RegisterEngineEnums(types.enums);
  RegisterEngineAssetTypes(types.assets);
  RegisterEngineCallables(types.callables);
  return types;
}

// The template argument picks the class and the string is the name that stands for it, as in
// {"component": "MeshRenderer"}. Nothing ties the two together at compile time: a class paired
// with another class's name still builds, so check both halves when copying a line. Entries are
// grouped by engine area (animation, audio, physics, render, rig, UI) and sorted by name within
// each group.
void RegisterEngineComponentTypes(ComponentTypes& types) {
  types.Register<Animator>("Animator");
  types.Register<AudioListener>("AudioListener");
  types.Register<AudioSource>("AudioSource");
  types.Register<BoxCollider>("BoxCollider");
  types.Register<MeshCollider>("MeshCollider");
  types.Register<SphereCollider>("SphereCollider");
  types.Register<Camera>("Camera");
  types.Register<MeshRenderer>("MeshRenderer");
  types.Register<ParticleSystem>("ParticleSystem");
  types.Register<SpriteMask>("SpriteMask");
  types.Register<SpriteRenderer>("SpriteRenderer");
  types.Register<VirtualCamera>("VirtualCamera");
  types.Register<VirtualCameraBrain>("VirtualCameraBrain");
  types.Register<Button>("Button");
  types.Register<Canvas>("Canvas");
  types.Register<CanvasGroup>("CanvasGroup");
  types.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  types.Register<Image>("Image");
  types.Register<Label>("Label");
  types.Register<RectTransform>("RectTransform");
  types.Register<WorldLabel>("WorldLabel");
}

// Each call covers one enum and lists its text and value pairs. Values are given by enumerator,
// not by number, so reordering an enum in its header keeps every text on the right value. The
// compiler does not notice a missing pair: a new enumerator has no name in this table until it is
// added here.
void RegisterEngineEnums(EnumNames& e) {
  e.Register<ClearMode>({{"Color", ClearMode::Color},
                         {"DepthOnly", ClearMode::DepthOnly},
                         {"Nothing", ClearMode::Nothing}});
  e.Register<SpriteMaskInteraction>(
      {{"None", SpriteMaskInteraction::None},
       {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask},
       {"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask}});
  // The enum type is part of each registration because texts repeat between enums: "Point" is a
  // particle shape here and a texture filter under FilterMode, and "None" belongs to both
  // SpriteMaskInteraction and Button::Transition.
  e.Register<ParticleShape>({{"Point", ParticleShape::Point},
                             {"Sphere", ParticleShape::Sphere},
                             {"Hemisphere", ParticleShape::Hemisphere},
                             {"Cone", ParticleShape::Cone},
                             {"Circle", ParticleShape::Circle},
                             {"Box", ParticleShape::Box}});
  e.Register<SimulationSpace>(
      {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
  // The enums nested in Image and Button are registered by their qualified C++ type, but their
  // texts carry no class prefix: content says "Filled", not "Image.Filled".
  e.Register<Image::Type>({{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
  e.Register<Image::FillMethod>(
      {{"Horizontal", Image::FillMethod::Horizontal}, {"Radial360", Image::FillMethod::Radial360}});
  e.Register<Button::Transition>(
      {{"None", Button::Transition::None}, {"ColorTint", Button::Transition::ColorTint}});
  // Three rows by three columns give nine names, with the row first: "UpperLeft", not "LeftUpper".
  e.Register<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                          {"UpperCenter", TextAnchor::UpperCenter},
                          {"UpperRight", TextAnchor::UpperRight},
                          {"MiddleLeft", TextAnchor::MiddleLeft},
                          {"MiddleCenter", TextAnchor::MiddleCenter},
                          {"MiddleRight", TextAnchor::MiddleRight},
                          {"LowerLeft", TextAnchor::LowerLeft},
                          {"LowerCenter", TextAnchor::LowerCenter},
                          {"LowerRight", TextAnchor::LowerRight}});
  e.Register<BlendMode>({{"Opaque", BlendMode::Opaque},
                         {"Alpha", BlendMode::Alpha},
                         {"Additive", BlendMode::Additive}});
  // These texts select a Shader enumerator, not a shader file, so a new shader needs an enumerator
  // as well as a pair here.
  e.Register<Shader>({{"Lit", Shader::Lit},
                      {"Unlit", Shader::Unlit},
                      {"Character", Shader::Character},
                      {"Sprite", Shader::Sprite},
                      {"UI", Shader::UI},
                      {"Particle", Shader::Particle}});
  e.Register<FilterMode>({{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}});
  e.Register<WrapMode>({{"Clamp", WrapMode::Clamp}, {"Repeat", WrapMode::Repeat}});
  // Linear stands alone; the other ten curve families each have an In, an Out and an InOut form,
  // which makes 1 + 10 * 3 = 31 names. A new family needs three pairs to keep the pattern.
  e.Register<Ease>({{"Linear", Ease::Linear},          {"InSine", Ease::InSine},
                    {"OutSine", Ease::OutSine},        {"InOutSine", Ease::InOutSine},
                    {"InQuad", Ease::InQuad},          {"OutQuad", Ease::OutQuad},
                    {"InOutQuad", Ease::InOutQuad},    {"InCubic", Ease::InCubic},
                    {"OutCubic", Ease::OutCubic},      {"InOutCubic", Ease::InOutCubic},
                    {"InQuart", Ease::InQuart},        {"OutQuart", Ease::OutQuart},
                    {"InOutQuart", Ease::InOutQuart},  {"InQuint", Ease::InQuint},
                    {"OutQuint", Ease::OutQuint},      {"InOutQuint", Ease::InOutQuint},
                    {"InExpo", Ease::InExpo},          {"OutExpo", Ease::OutExpo},
                    {"InOutExpo", Ease::InOutExpo},    {"InCirc", Ease::InCirc},
                    {"OutCirc", Ease::OutCirc},        {"InOutCirc", Ease::InOutCirc},
                    {"InBack", Ease::InBack},          {"OutBack", Ease::OutBack},
                    {"InOutBack", Ease::InOutBack},    {"InElastic", Ease::InElastic},
                    {"OutElastic", Ease::OutElastic},  {"InOutElastic", Ease::InOutElastic},
                    {"InBounce", Ease::InBounce},      {"OutBounce", Ease::OutBounce},
                    {"InOutBounce", Ease::InOutBounce}});
}

}  // namespace dabble
