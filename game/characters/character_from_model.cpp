/*
 * Turns a glTF model and a level's textures into a paintable, animated character. The check comes
 * first: it proves the node, mesh and image lookups that the build later indexes without testing.
 * Preparation then decodes the pictures and gets the collision geometry, and its result is passed
 * to the build, which instantiates the nodes and wires the components to each other. The check,
 * the preparation and the build find the body and its skin through the same two helpers, so they
 * agree on which image is the canvas.
 */
#include "game/characters/character_from_model.h"

#include <array>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gltf_instance.h"
#include "game/frame/character.h"
#include "game/frame/character_animation.h"
#include "game/painting/paint_canvas.h"

namespace dabble {
namespace {

// Each name serves both as the clip looked up in the model and as the animator state that plays
// it. The order matters: the build starts in state 0, so "Idle" must stay first.
constexpr std::array<const char*, 3> kStates{"Idle", "Pose", "Shot"};

// The body's primitive, or null.
const GltfPrimitive* BodyPrimitive(const GltfModel& model, const std::string& body) {
  const int node = model.FindNode(body);
  if (node < 0) return nullptr;
  const int mesh = model.nodes[static_cast<size_t>(node)].mesh;
  // Exactly one primitive is required because the preparation takes only the first one's mesh and
  // the build replaces only the renderer's first material. The index is tested first, since a node
  // without a mesh has a negative one.
  if (mesh < 0 || model.meshes[static_cast<size_t>(mesh)].primitives.size() != 1) return nullptr;
  return &model.meshes[static_cast<size_t>(mesh)].primitives[0];
}

// The image of the body's skin, or -1.
int SkinImage(const GltfModel& model, const GltfPrimitive& body) {
  // A primitive may have no material, and the image index returned below may be negative too, so
  // callers test the result before using it as an index.
  if (body.material < 0) return -1;
  return model.materials[static_cast<size_t>(body.material)].baseColorImage;
}

// The level textures, each with the layer bit that asks for it.
std::array<std::pair<unsigned, const std::shared_ptr<const EncodedImage>*>, 5> Layers(
    const CharacterSource& source) {
  // The order must match the out array in PrepareCharacter, which pairs with it by position. The
  // entries point at the source's own members, so the source must outlive the array.
  return {{{kPatternLayer, &source.pattern},
           {kPattern2Layer, &source.pattern2},
           {kStencilLayer, &source.stencil},
           {kOverlayLayer, &source.overlay},
           {kStencil2Layer, &source.stencil2}}};
}

std::shared_ptr<Texture2D> Decode(const std::shared_ptr<const EncodedImage>& image) {
  std::string error;  // CheckCharacterSource has read the header; a failure leaves no texture
  return image ? image->Decode(error) : nullptr;
}

}  // namespace

// Returns the first problem found. The tests build on each other: the later ones dereference what
// the earlier ones have proved to be there.
std::string CheckCharacterSource(const CharacterSource& source, const CharacterSettings& settings) {
  const GltfModel* model = source.model.get();
  if (!model) return "names no model";
  if (model->roots.size() != 1) return "the model must have one root node, the character";
  const GltfPrimitive* body = BodyPrimitive(*model, source.body);
  if (!body) return "the model has no node \"" + source.body + "\" with a mesh of one primitive";
  const int skin = SkinImage(*model, *body);
  if (skin < 0 || !model->images[static_cast<size_t>(skin)])
    return "the body's material has no base colour texture (the skin)";
  // Both sides must equal the canvas size: with a canvas of 1024, a picture of 1024 x 512 is
  // refused.
  const auto sized = [&settings](const EncodedImage& image) {
    return image.width == settings.canvasSize && image.height == settings.canvasSize;
  };
  const std::string size = std::to_string(settings.canvasSize);
  if (!sized(*model->images[static_cast<size_t>(skin)]))
    return "the skin is not " + size + " x " + size + " pixels (the canvas size)";
  if (model->FindNode(source.head) < 0) return "the model has no node \"" + source.head + "\"";
  for (const char* state : kStates)
    if (!model->FindAnimation(state)) return std::string("the model has no clip \"") + state + "\"";
  for (const auto& [bit, image] : Layers(source)) {
    // Layers nobody asks for are not checked. With paintLayers 5 (pattern 1 and stencil 4), a
    // level that names no overlay still passes.
    if (!settings.Wants(bit)) continue;
    if (!*image) return "a level texture the selectors use is not named";
    if (!sized(**image))
      return "the level texture \"" + (*image)->name + "\" is not " + size + " x " + size +
             " pixels";
  }
  return {};
}

PreparedCharacter PrepareCharacter(const CharacterSource& source, const CharacterSettings& settings,
                                   Worker* helper) {
  PreparedCharacter prepared;
  if (!source.model) return prepared;
  const GltfModel& model = *source.model;
  Job<std::shared_ptr<const MeshGeometry>> tree;
  if (const GltfPrimitive* body = BodyPrimitive(model, source.body)) {
    prepared.body = body->mesh;
    // The lambda holds its own share of the mesh, so the mesh stays alive for as long as the job
    // needs it, whatever happens to the source.
    auto build = [mesh = body->mesh] {
      std::string problem;  // a collider reports a malformed mesh
      return MeshGeometry::Of(mesh, problem);
    };
    // The job is started before any picture is decoded, so the two kinds of work overlap. Without
    // a helper the tree is built here, on the calling thread.
    if (helper) {
      tree = helper->Run(std::move(build));
    } else {
      prepared.bodyGeometry = build();
    }
    const int skin = SkinImage(model, *body);
    if (skin >= 0) prepared.canvas = Decode(model.images[static_cast<size_t>(skin)]);
  }
  CharacterPaintAssets& paint = prepared.paint;
  std::shared_ptr<Texture2D>* out[] = {&paint.pattern, &paint.pattern2, &paint.stencil,
                                       &paint.overlay, &paint.stencil2};
  size_t i = 0;
  for (const auto& [bit, image] : Layers(source)) {
    if (settings.Wants(bit)) *out[i] = Decode(*image);
    // The index advances for skipped layers as well, which keeps the pairing right. With
    // paintLayers 5, pattern goes to slot 0, pattern2 is passed over at 1, and stencil still lands
    // in slot 2.
    ++i;
  }
  // Collected last, so that waiting for the tree does not hold up the decoding. The job is not
  // valid when there was no helper or no body.
  if (tree.Valid()) prepared.bodyGeometry = tree.Get();
  return prepared;
}

// Needs a source that CheckCharacterSource accepts with these settings: the root, body and head
// are indexed here without further tests.
Character& BuildCharacter(Scene& scene, SceneObject* parent, const CharacterSource& source,
                          const CharacterSettings& settings, const PreparedCharacter& prepared) {
  const GltfModel& model = *source.model;
  // The slots line up with the model's images by index. Only the skin's is filled, with the
  // texture the preparation has already decoded.
  std::vector<std::shared_ptr<Texture2D>> textures(model.images.size());
  const GltfPrimitive* bodyPrimitive = BodyPrimitive(model, source.body);
  const int skin = bodyPrimitive ? SkinImage(model, *bodyPrimitive) : -1;
  if (skin >= 0) textures[static_cast<size_t>(skin)] = prepared.canvas;
  const GltfInstance instance = InstantiateGltf(scene, model, parent, textures);
  SceneObject& root = *instance.roots[0];

  SceneObject& body = *instance.nodes[static_cast<size_t>(model.FindNode(source.body))];
  body.SetLayer(settings.layer);
  auto& renderer = *body.GetComponent<MeshRenderer>();
  // The name is read before the slot is overwritten below, so the new material keeps the name of
  // the one it replaces.
  const std::string materialName = renderer.sharedMaterials[0]->name;
  auto material = std::make_shared<Material>(Shader::Character, materialName);
  material->SetTexture("_MainTex", prepared.canvas);
  material->SetFloat("_OverAlpha", 0.0f);
  material->SetFloat("_ShowOnlyMain", 0.0f);
  renderer.sharedMaterials[0] = std::move(material);
  auto& collider = body.AddComponent<MeshCollider>();
  if (prepared.bodyGeometry) {
    collider.SetSharedGeometry(prepared.bodyGeometry);
  } else {
    collider.SetSharedMesh(renderer.mesh);
  }
  auto& canvas = body.AddComponent<PaintCanvas>();
  canvas.targetRenderer = renderer;
  canvas.targetCollider = collider;
  canvas.canvasSize = settings.canvasSize;
  const Texture2D& skinTexture = *prepared.canvas;
  // An alpha of 0 means no colour was chosen. The default canvasColor takes that path, and a skin
  // of 1024 x 1024 then gives its pixel (512, 512).
  canvas.intColor = source.canvasColor.a != 0
                        ? source.canvasColor
                        : skinTexture.GetPixel(skinTexture.Width() / 2, skinTexture.Height() / 2);
  canvas.color = settings.brushColor;

  auto controller = std::make_shared<AnimatorController>();
  AnimatorLayer base;
  base.name = "Base";
  for (const char* state : kStates)
    base.states.push_back({state, model.FindAnimation(state), 1.0f});
  base.defaultState = 0;
  controller->layers.push_back(std::move(base));
  auto& animator = root.AddComponent<Animator>();
  animator.controller = std::move(controller);
  auto& animation = root.AddComponent<CharacterAnimation>();
  animation.animator = animator;

  auto& character = root.AddComponent<Character>();
  character.paintCanvas = canvas;
  character.coll = collider;
  character.headBone =
      instance.nodes[static_cast<size_t>(model.FindNode(source.head))]->GetTransform();
  character.anim = animation;
  return character;
}

}  // namespace dabble
