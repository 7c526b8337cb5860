/*
 * Makes the sandbox's component and its procedural meshes and textures available to scene files by
 * name. Each parametrised generator reads its values from AssetParams and passes them to the
 * matching maker function. A size or count out of range is reported through Fail and comes back as
 * 0, which the generator turns into a null asset, so no maker runs with a rejected number.
 */
#include "game/sandbox/sandbox_types.h"

#include "game/sandbox/sandbox_meshes.h"
#include "game/sandbox/sandbox_process.h"
#include "game/sandbox/sandbox_textures.h"
#include "engine/scene/scene_types.h"

namespace dabble {
namespace {

constexpr int kMaxTextureSize = 4096;

int Size(AssetParams& p) {
  // A missing "size" reads as 0, which is out of range, so it is reported just like a wrong one.
  int size = p.Value("size", 0);
  if (size < 1 || size > kMaxTextureSize) {
    p.Fail("\"size\" must be 1.." + std::to_string(kMaxTextureSize), "size");
    return 0;
  }
  return size;
}

// A texture generator taking {"size": n}.
void AddSizedTexture(AssetTypes& a, const char* name, std::shared_ptr<Texture2D> (*make)(int)) {
  // The function pointer is captured by value, so the generator can still call it after
  // AddSizedTexture has returned.
  a.AddGenerator<Texture2D>(name, [make](AssetParams& p) -> std::shared_ptr<Texture2D> {
    const int size = Size(p);
    return size > 0 ? make(size) : nullptr;
  });
}

// Ring and segment counts of the round parts: enough for a closed surface, few enough to stay
// a small mesh.
int Count(AssetParams& p, const char* key, int min) {
  // The result 0 means failure, so min must be at least 1; the callers pass 2 and 3.
  const int n = p.Value(key, 0);
  if (n < min || n > 512) {
    p.Fail(std::string("\"") + key + "\" must be " + std::to_string(min) + "..512", key);
    return 0;
  }
  return n;
}

}  // namespace

void RegisterSandboxTypes(SceneTypes& types) {
  types.components.Register<SandboxProcess>("SandboxProcess");
  AssetTypes& a = types.assets;
  a.AddGenerator<Mesh>("sandbox.figureBody", [](AssetParams&) { return MakeFigureBodyMesh(); });
  a.AddGenerator<Mesh>("sandbox.ellipsoid", [](AssetParams& p) -> std::shared_ptr<Mesh> {
    const Vec3 radii = p.Value("radii", Vec3(0.5f));
    // Both counts are read before either is tested, so a file with two bad counts has Fail called
    // for each.
    const int rings = Count(p, "rings", 2);
    const int segments = Count(p, "segments", 3);
    if (rings == 0 || segments == 0) return nullptr;
    return MakeEllipsoidMesh(radii, rings, segments);
  });
  a.AddGenerator<Mesh>("sandbox.tube", [](AssetParams& p) -> std::shared_ptr<Mesh> {
    const float r0 = p.Value("r0", 0.5f);
    const float r1 = p.Value("r1", 0.5f);
    const float length = p.Value("length", 1.0f);
    const int segments = Count(p, "segments", 3);
    if (segments == 0) return nullptr;
    return MakeTubeMesh(r0, r1, length, segments);
  });
  AddSizedTexture(a, "sandbox.bodyCanvas", MakeBodyCanvasTexture);
  AddSizedTexture(a, "sandbox.stripes", MakeStripePattern);
  AddSizedTexture(a, "sandbox.heart", MakeHeartStencil);
  AddSizedTexture(a, "sandbox.targetPicture", MakeTargetPicture);
}

}  // namespace dabble
