// The characters' paintable bodies: paint never lands twice (no texel of the canvas lies on two
// places of the surface), the triangles face out (a ray from outside meets a front face), and
// every generator gives the same bytes each time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "tools/character_export/builders/characters.h"
#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "game/frame/character.h"
#include "game/frame/character_animation.h"
#include "game/painting/paint_canvas.h"

namespace dabble {
namespace {

constexpr int kCanvas = 1024;
// Two samples in one texel further apart than this are two places sharing it.
constexpr float kFar = 0.05f;

// The scene owns the character, and the other pointers are borrowed from it, so they are good only
// while this object lives. A test must keep the Built for as long as it uses its mesh or collider.
struct Built {
  Scene scene;
  Character* character = nullptr;
  const Mesh* mesh = nullptr;
  MeshCollider* collider = nullptr;
};

// The scene is ticked once before the collider is fetched. If the character's collider is not a
// MeshCollider, the cast gives null and `mesh` stays null too, so callers assert on them before
// use.
std::unique_ptr<Built> Build(const CharacterEntry& entry) {
  auto built = std::make_unique<Built>();
  CharacterSettings settings;
  settings.canvasSize = kCanvas;
  built->character = &BuildCharacter(entry, built->scene, nullptr, settings);
  built->scene.TickWith(1.0 / 60.0);
  built->collider = dynamic_cast<MeshCollider*>(built->character->Collider());
  if (built->collider) built->mesh = built->collider->SharedMesh().get();
  return built;
}

// Records the first surface point seen in each texel and counts the texels that a later
// point far from it also maps to.
struct TexelMap {
  // One entry for each texel, row by row: 1024 x 1024 is 1,048,576. An entry here means something
  // only where `seen` is set.
  std::vector<Vec3> first = std::vector<Vec3>(static_cast<size_t>(kCanvas) * kCanvas);
  std::vector<uint8_t> seen = std::vector<uint8_t>(static_cast<size_t>(kCanvas) * kCanvas, 0);
  // Goes up once for each far sample, not once for each texel, so a single bad texel can add
  // several. The tests rely only on it being zero.
  int shared = 0;

  void Add(Vec2 uv, Vec3 point) {
    // A coordinate of exactly 1.0 would give 1024, one past the end, and is clamped to 1023;
    // negative ones go to 0. For example, uv (0.5, 0.25) gives x 512 and y 256, so index 512 + 256
    // * 1024 = 262656.
    const int x = std::min(kCanvas - 1, std::max(0, static_cast<int>(uv.x * kCanvas)));
    const int y = std::min(kCanvas - 1, std::max(0, static_cast<int>(uv.y * kCanvas)));
    const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * kCanvas;
    if (!seen[i]) {
      // The first point stays the reference for its texel. Later ones are measured against it and
      // never replace it, so small steps cannot add up unnoticed.
      seen[i] = 1;
      first[i] = point;
    } else if (glm::length(first[i] - point) > kFar) {
      ++shared;
    }
  }
};

class CharacterSurfaceTest : public ::testing::TestWithParam<CharacterEntry> {};

TEST_P(CharacterSurfaceTest, BodyIsOneIslandWithNoSharedTexels) {
  auto built = Build(GetParam());
  ASSERT_NE(built->mesh, nullptr);
  const Mesh& mesh = *built->mesh;
  ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
  TexelMap map;
  constexpr int kSteps = 6;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    // Samples a triangular grid of weights that sum to 1, with corners and edges included: 7 + 6 +
    // ... + 1 = 28 points for each triangle. At i = 2 and j = 1 the weights are about 0.33 for b,
    // 0.17 for c and 0.5 for a. Edges shared by two triangles are sampled twice, which does no
    // harm where both give the same point.
    for (int i = 0; i <= kSteps; ++i) {
      for (int j = 0; i + j <= kSteps; ++j) {
        const float wb = static_cast<float>(i) / kSteps, wc = static_cast<float>(j) / kSteps;
        const float wa = 1.0f - wb - wc;
        map.Add(mesh.uvs[a] * wa + mesh.uvs[b] * wb + mesh.uvs[c] * wc,
                mesh.positions[a] * wa + mesh.positions[b] * wb + mesh.positions[c] * wc);
      }
    }
  }
  EXPECT_EQ(map.shared, 0);
}

TEST_P(CharacterSurfaceTest, RaysFromOutsideMeetFrontFacesAndDistinctTexels) {
  auto built = Build(GetParam());
  ASSERT_NE(built->collider, nullptr);
  const Mesh& mesh = *built->mesh;
  const glm::mat4 toWorld = built->collider->GetTransform().LocalToWorld();
  // The bounds start inside out, so the first vertex sets both. They are taken in world space
  // because the rays are cast there.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& p : mesh.positions) {
    const Vec3 w = Vec3(toWorld * glm::vec4(p, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  const Vec3 centre = (lo + hi) * 0.5f;
  // The box's full diagonal is far enough to start outside: the aim point lies at most 0.2 of a
  // diagonal from the centre, so each origin is at least 0.8 of one away, while the corners are at
  // 0.5.
  const float reach = glm::length(hi - lo);
  Physics& physics = built->scene.Service<Physics>();
  TexelMap map;
  int hits = 0, backFaces = 0;
  constexpr int kDirections = 600;
  for (int i = 0; i < kDirections; ++i) {
    // Directions spread evenly over the sphere, aimed a little off the centre.
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kDirections;
    const float r = std::sqrt(1.0f - y * y), a = 2.39996f * static_cast<float>(i);
    const Vec3 direction(r * std::cos(a), y, r * std::sin(a));
    const Vec3 aim = centre + (hi - lo) * 0.2f *
                                  Vec3(std::sin(a * 3.0f), std::cos(a * 5.0f), std::sin(a * 7.0f));
    const auto hit = physics.CastRay(Ray(aim - direction * reach, direction));
    // Misses and hits on other colliders are left out; only the paintable body is judged.
    if (!hit || hit->collider.Get() != built->collider) continue;
    ++hits;
    const size_t t = static_cast<size_t>(hit->triangleIndex) * 3;
    const Vec3 pa = mesh.positions[mesh.indices[t]], pb = mesh.positions[mesh.indices[t + 1]],
               pc = mesh.positions[mesh.indices[t + 2]];
    // The device's front is counter-clockwise on screen: in the left-handed world the edges'
    // cross product points into the surface.
    const Vec3 front = -glm::cross(pb - pa, pc - pa);
    const Vec3 frontWorld = glm::mat3(toWorld) * front;
    // A front face looks against the ray, so the dot product must be negative; a face met edge-on
    // counts as a back face.
    if (glm::dot(frontWorld, direction) >= 0.0f) ++backFaces;
    // These points are in world space, so kFar is a world distance here, while the test above
    // measures in the mesh's own space.
    map.Add(hit->textureCoord, hit->point);
  }
  // More than 200 of the 600 rays must land; without this, a body that no ray meets would pass the
  // two checks below.
  EXPECT_GT(hits, kDirections / 3);
  EXPECT_EQ(backFaces, 0);
  EXPECT_EQ(map.shared, 0);
}

TEST_P(CharacterSurfaceTest, PaintAssetsAreCanvasSizedAndTheSameEachTime) {
  constexpr int kSize = 128;
  CharacterSettings settings;
  settings.canvasSize = kSize;
  const PreparedCharacter a = GetParam().prepare(settings);
  const PreparedCharacter b = GetParam().prepare(settings);
  // The fixed order pairs each texture of one preparation with its counterpart in the other.
  auto textures = [](const PreparedCharacter& p) {
    return std::vector<std::shared_ptr<Texture2D>>{p.canvas, p.paint.pattern, p.paint.pattern2,
                                                   p.paint.stencil, p.paint.overlay};
  };
  const auto all = textures(a), again = textures(b);
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& ta = all[i];
    const auto& tb = again[i];
    ASSERT_TRUE(ta && tb);
    SCOPED_TRACE(ta->name);
    EXPECT_EQ(ta->Width(), kSize);
    EXPECT_EQ(ta->Height(), kSize);
    const auto pa = ta->Pixels(), pb = tb->Pixels();
    // Given both ends of each range, std::equal also fails when the lengths differ.
    EXPECT_TRUE(std::equal(pa.begin(), pa.end(), pb.begin(), pb.end(), [](Rgba32 x, Rgba32 y) {
      return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }));
  }
  // A pattern that is one flat level, or a stencil that lets everything through, shows nothing.
  auto varies = [](const Texture2D& t) {
    // Only the red channel is compared, so a texture that differs just in green, blue or alpha
    // counts as flat.
    const Rgba32 first = t.Pixels()[0];
    for (const Rgba32& p : t.Pixels())
      if (p.r != first.r) return true;
    return false;
  };
  EXPECT_TRUE(varies(*a.paint.pattern));
  EXPECT_TRUE(varies(*a.paint.pattern2));
  EXPECT_TRUE(varies(*a.paint.stencil));
}

TEST_P(CharacterSurfaceTest, BodyMeshIsTheSameEachTime) {
  // Two complete builds in separate scenes, so equality shows that generating the mesh again gives
  // the same result.
  auto first = Build(GetParam());
  auto second = Build(GetParam());
  ASSERT_TRUE(first->mesh && second->mesh);
  EXPECT_EQ(first->mesh->positions, second->mesh->positions);
  EXPECT_EQ(first->mesh->uvs, second->mesh->uvs);
  EXPECT_EQ(first->mesh->indices, second->mesh->indices);
  // The level finds what it needs on the character.
  EXPECT_NE(first->character->HeadBone(), nullptr);
  EXPECT_NE(first->character->Animation(), nullptr);
  EXPECT_EQ(first->character->PaintCanvas()->canvasSize, kCanvas);
}

// Every transform under `t`, world matrices, depth first.
void CollectPlacements(const Transform& t, std::vector<glm::mat4>& out) {
  // The root itself comes first. Two lists match entry for entry only while the hierarchy is
  // unchanged, so the caller checks their sizes before comparing them.
  out.push_back(t.LocalToWorld());
  for (size_t i = 0; i < t.ChildCount(); ++i) CollectPlacements(t.GetChild(i), out);
}

TEST_P(CharacterSurfaceTest, EveryStateMovesAPartAndIdleAndPoseKeepTheBodyStill) {
  auto built = Build(GetParam());
  Animator* animator = built->character->Animation()->animator.Get();
  ASSERT_NE(animator, nullptr);
  const Transform& root = built->character->GetTransform();
  const Transform& body = built->collider->GetTransform();
  for (const char* state : {"Idle", "Pose", "Shot"}) {
    SCOPED_TRACE(state);
    ASSERT_TRUE(animator->Play(state, 0));
    // Three ticks run before the first snapshot, so it is taken with the state already playing.
    // The second follows 20 ticks, a third of a second, later.
    for (int i = 0; i < 3; ++i) built->scene.TickWith(1.0 / 60.0);
    std::vector<glm::mat4> before, after;
    CollectPlacements(root, before);
    const glm::mat4 bodyBefore = body.LocalToWorld();
    for (int i = 0; i < 20; ++i) built->scene.TickWith(1.0 / 60.0);
    CollectPlacements(root, after);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_NE(before, after);  // something visibly moved
    // Shot may move the body. In the other two states its matrix must be exactly equal to the copy
    // taken before the ticks.
    if (std::string(state) != "Shot") {
      EXPECT_EQ(bodyBefore, body.LocalToWorld());
    }
  }
}

// The range's begin and end come from two separate calls, so GameCharacters must hand out the same
// lasting list each time.
INSTANTIATE_TEST_SUITE_P(Characters, CharacterSurfaceTest,
                         ::testing::ValuesIn(GameCharacters().begin(), GameCharacters().end()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dabble
