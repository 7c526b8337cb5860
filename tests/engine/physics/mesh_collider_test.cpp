/*
 * Exercises the mesh collider through rays: what a hit reports, one-sided and two-sided meshes,
 * winding checks, skinned baking, refusal of malformed meshes, and geometry shared by copies or
 * built on a worker thread. The usual path is that the fixture's scene gets an object with a
 * collider, a mesh is set on it, and a cast through the scene's physics service gives an optional
 * hit to compare with values worked out by hand. The random-ray test instead calls the collider
 * directly and holds its two local casts against each other bit for bit. The scene is a fixture
 * member, so tests share no colliders.
 */
#include <bit>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/validation_report.h"
#include "engine/core/worker.h"
#include "engine/physics/mesh_geometry.h"
#include "engine/render/mesh_shapes.h"
#include "tests/engine/physics/physics_fixture.h"

namespace dabble::test {
namespace {

using MeshColliderTest = PhysicsTest;

// The quad spans -1 to 1 in x and y, and its triangles meet on the diagonal from vertex 0 to
// vertex 2. Triangle 0 holds vertices 0, 1 and 2, so its centre is x = (-1 + 1 + 1) / 3 = 1/3 and
// y = (-1 - 1 + 1) / 3 = -1/3.
TEST_F(MeshColliderTest, QuadTextureCoordsAtVerticesEdgeMidpointsAndCentres) {
  MeshCollider& quad = AddQuad({0, 0, 0});
  struct Case {
    const char* what;
    float x, y;
    int triangle;  // -1: either of the two triangles sharing the point
  };
  const Case cases[] = {
      {"vertex 0", -1, -1, -1},
      {"vertex 1", 1, -1, 0},
      {"vertex 2", 1, 1, -1},
      {"vertex 3", -1, 1, 1},
      {"bottom edge middle", 0, -1, 0},
      {"right edge middle", 1, 0, 0},
      {"top edge middle", 0, 1, 1},
      {"left edge middle", -1, 0, 1},
      {"diagonal middle", 0, 0, -1},
      {"centre of 0", 1.0f / 3, -1.0f / 3, 0},
      {"centre of 1", -1.0f / 3, 1.0f / 3, 1},
      {"inside 0", 0.5f, -0.25f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto hit = CastAt(c.x, c.y);
    ASSERT_TRUE(hit);
    // Texture coordinates run from 0 to 1 while the position runs from -1 to 1, so the point (0.5,
    // -0.25) must give (0.75, 0.375).
    EXPECT_NEAR(hit->textureCoord.x, (c.x + 1) / 2, 1e-6f);
    EXPECT_NEAR(hit->textureCoord.y, (c.y + 1) / 2, 1e-6f);
    EXPECT_FLOAT_EQ(hit->distance, 5.0f);
    EXPECT_NEAR(hit->point.x, c.x, 1e-6f);
    EXPECT_NEAR(hit->point.y, c.y, 1e-6f);
    EXPECT_EQ(hit->point.z, 0.0f);
    EXPECT_EQ(hit->normal, Vec3(0, 0, -1));  // facing the ray
    EXPECT_EQ(hit->collider.Get(), &quad);
    // On the diagonal both triangles hold the point and either may be reported, so those cases
    // leave the index unchecked.
    if (c.triangle >= 0) {
      EXPECT_EQ(hit->triangleIndex, c.triangle);
    }
  }
  // Just outside the corners and edges: nothing.
  for (Vec2 outside : {Vec2(-1.001f, -1), Vec2(1, 1.001f), Vec2(0, -1.0001f), Vec2(3, 0)}) {
    // Each of these points leaves the quad along a single axis, so both axes have to be tested to
    // reject them. The smallest overshoot, 0.0001, limits how much tolerance the edge test may
    // have.
    EXPECT_FALSE(CastAt(outside.x, outside.y)) << outside.x << ", " << outside.y;
  }
}

TEST_F(MeshColliderTest, OneSidedQuadIsHitOnlyFromTheFrontTwoSidedFromBothSides) {
  // One collider serves all the cases. Its twoSided flag changes after the mesh was set, so a cast
  // has to honour the current value without the mesh being set again.
  MeshCollider& quad = AddQuad({0, 0, 0});
  struct Case {
    const char* what;
    bool twoSided;
    Vec3 origin, direction;
    bool hits;
    Vec3 normal;  // facing the ray
  };
  const Case cases[] = {
      {"front, one-sided", false, {0.5f, 0.5f, -5}, {0, 0, 1}, true, {0, 0, -1}},
      {"behind, one-sided", false, {0.5f, 0.5f, 5}, {0, 0, -1}, false, {}},
      {"front, two-sided", true, {0.5f, 0.5f, -5}, {0, 0, 1}, true, {0, 0, -1}},
      {"behind, two-sided", true, {0.5f, 0.5f, 5}, {0, 0, -1}, true, {0, 0, 1}},
      {"slanted behind, one-sided", false, {0.5f, 0.5f, 5}, {0.1f, 0, -1}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quad.twoSided = c.twoSided;
    const auto hit = Cast(c.origin, c.direction);
    ASSERT_EQ(hit.has_value(), c.hits);
    // The cases that expect a miss have no hit to look into.
    if (!hit) continue;
    // Seen from behind, a two-sided quad reports +Z instead of its own -Z, because the normal is
    // turned toward the ray's origin.
    EXPECT_EQ(hit->normal, c.normal);
    // The hit is at (0.5, 0.5) from either side, so the coordinate is (0.5 + 1) / 2 = 0.75 both
    // times; it must not be mirrored for the back.
    EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-6f);
    EXPECT_NEAR(hit->textureCoord.y, 0.75f, 1e-6f);
  }
  // The setting travels with a copy.
  quad.twoSided = true;
  // At x = 10 the copy is well clear of the original, which ends at x = 1, so the cast below can
  // meet nothing but the copy.
  SceneObject* copy = scene.Copy(&quad.Owner(), nullptr, {10, 0, 0}, Quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetComponent<MeshCollider>()->twoSided);
  // The ray comes from behind, so a copy that had fallen back to one-sided would be missed.
  EXPECT_TRUE(Cast({10.5f, 0.5f, 5}, {0, 0, -1}));
}

// A closed sphere of radius 1 at the origin in front of a quad at z = 3: a ray from inside the
// sphere passes out through its far wall and meets the quad; from outside it meets the near side.
TEST_F(MeshColliderTest, RayFromInsideAClosedMeshPassesOutThroughItsWall) {
  SceneObject& object = scene.CreateObject("sphere");
  MeshCollider& sphere = object.AddComponent<MeshCollider>();
  sphere.SetSharedMesh(MakeUvSphere(24, 12));
  // The quad faces -Z, toward the sphere, so a ray going along +Z meets its front and
  // one-sidedness does not hide it.
  MeshCollider& behind = AddQuad({0, 0, 3}, "behind");
  struct Case {
    const char* what;
    Vec3 scale;  // a mirrored placement keeps the mesh's outside outside
    Vec3 origin;
    const Collider* expected;
    float distance;
  };
  const Case cases[] = {
      {"from the centre", {1, 1, 1}, {0.1f, 0.1f, 0}, &behind, 3.0f},
      {"just under the near surface", {1, 1, 1}, {0.1f, 0.1f, -0.97f}, &behind, 3.97f},
      {"from outside", {1, 1, 1}, {0.1f, 0.1f, -5}, &sphere, 4.0f},
      {"from outside, mirrored", {-1, 1, 1}, {0.1f, 0.1f, -5}, &sphere, 4.0f},
      {"from the centre, mirrored", {1, 1, -1}, {0.1f, 0.1f, 0}, &behind, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A scale with one negative axis reverses the winding of the placed triangles. The cast has to
    // allow for that, or the mirrored sphere would be hit from inside and missed from outside.
    object.GetTransform().SetLocalScale(c.scale);
    const auto hit = Cast(c.origin, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), c.expected);
    // The wall at x = y = 0.1 lies at a depth of sqrt(1 - 0.02), about 0.99, and the flat facets
    // sit slightly inside the true sphere. The tolerance covers both, so 4.0 stands for roughly
    // 4.01.
    EXPECT_NEAR(hit->distance, c.distance, 0.03f);
    EXPECT_LT(hit->normal.z, 0.0f) << "the outward normal faces the ray";
  }
  // Alone, the sphere is not hit from inside at all.
  behind.SetEnabled(false);
  // The last case left the z axis mirrored, so the plain scale is put back before the remaining
  // checks.
  object.GetTransform().SetLocalScale({1, 1, 1});
  EXPECT_FALSE(Cast({0.1f, 0.1f, 0}, {0, 0, 1}));
  sphere.twoSided = true;
  // The same ray that missed above now stops at the far wall, about 0.99 away, since twoSided is
  // the one thing that changed.
  const auto inside = Cast({0.1f, 0.1f, 0}, {0, 0, 1});
  ASSERT_TRUE(inside);
  EXPECT_NEAR(inside->distance, 1.0f, 0.03f);
  EXPECT_LT(inside->normal.z, 0.0f) << "turned toward the ray";
}

TEST_F(MeshColliderTest, ValidationWarnsAboutInconsistentOrInsideOutWinding) {
  auto flipped = [](std::shared_ptr<Mesh> mesh, size_t triangle) {
    // Swapping two of a triangle's three corners reverses its winding and leaves its shape alone.
    // The mesh is changed in place, so each case passes in a newly made one.
    std::swap(mesh->indices[3 * triangle + 1], mesh->indices[3 * triangle + 2]);
    return mesh;
  };
  auto insideOut = [](std::shared_ptr<Mesh> mesh) {
    // With all triangles turned, neighbours still agree with each other. The fault shows on a
    // closed shape, which has an inside, while the open quad treated the same way is expected to
    // pass without a warning.
    for (size_t t = 0; t < mesh->TriangleCount(); ++t) {
      std::swap(mesh->indices[3 * t + 1], mesh->indices[3 * t + 2]);
    }
    return mesh;
  };
  struct Case {
    const char* what;
    std::shared_ptr<Mesh> mesh;
    // Winding does not decide what a two-sided collider hits, so the same turned triangle brings
    // no warning there.
    bool twoSided;
    bool warns;
  };
  const Case cases[] = {
      {"quad", MakeUvQuad(), false, false},
      {"quad with one triangle turned", flipped(MakeUvQuad(), 1), false, true},
      {"the same, two-sided", flipped(MakeUvQuad(), 1), true, false},
      {"sphere with a seam and poles", MakeUvSphere(16, 8), false, false},
      {"sphere with one triangle turned", flipped(MakeUvSphere(16, 8), 37), false, true},
      {"sphere inside out", insideOut(MakeUvSphere(16, 8)), false, true},
      {"open inside-out quad", insideOut(MakeUvQuad()), false, false},
      {"engine ellipsoid", MakeEllipsoid("e", {0.02f, 0.5f, 3}, 10, 24), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshCollider& collider = scene.CreateObject(c.what).AddComponent<MeshCollider>();
    collider.SetSharedMesh(c.mesh);
    collider.twoSided = c.twoSided;
    ValidationReport report;
    collider.Validate(report);
    // Bad winding is a warning and never an error in these cases, since the mesh can still be
    // used.
    EXPECT_FALSE(report.HasErrors());
    // This has to be an assertion that stops the test, because the lines below read the first
    // issue.
    ASSERT_EQ(report.Issues().size(), c.warns ? 1u : 0u) << report.Text();
    if (c.warns) {
      EXPECT_EQ(report.Issues()[0].severity, Severity::Warning);
      EXPECT_NE(report.Issues()[0].where.find("sharedMesh"), std::string::npos);
    }
  }
}

TEST_F(MeshColliderTest, SingleTriangleMeshIsATreeOfOneLeaf) {
  auto mesh = MakeUvQuad();
  // Three indices leave triangle 0 alone. The four vertices stay, so vertex 3 is no longer used by
  // any triangle, and that must not count as a malformed mesh.
  mesh->indices.resize(3);
  scene.CreateObject("triangle").AddComponent<MeshCollider>().SetSharedMesh(mesh);
  const auto hit = CastAt(0.5f, -0.5f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->triangleIndex, 0);
  EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-6f);
  // This point belonged to the triangle that was cut away.
  EXPECT_FALSE(CastAt(-0.5f, 0.5f));
}

TEST_F(MeshColliderTest, SphereTextureCoordsAtVerticesEdgeMidpointsAndCentres) {
  const auto mesh = MakeUvSphere(16, 8, 2.0f);
  SceneObject& object = scene.CreateObject("sphere");
  object.AddComponent<MeshCollider>().SetSharedMesh(mesh);
  // Triangles of the middle bands, away from the seam and the poles.
  for (uint32_t triangle : {40u, 41u, 60u, 101u, 150u}) {
    SCOPED_TRACE(triangle);
    // Each triangle owns three consecutive indices, so triangle 40 uses entries 120 to 122.
    const uint32_t* corner = mesh->indices.data() + 3 * triangle;
    const Vec3 p[3] = {mesh->positions[corner[0]], mesh->positions[corner[1]],
                       mesh->positions[corner[2]]};
    const Vec2 uv[3] = {mesh->uvs[corner[0]], mesh->uvs[corner[1]], mesh->uvs[corner[2]]};
    // These two checks guard the choice of triangles above: if the mesh layout changed and put a
    // first corner on the seam, the test would stop here instead of failing on odd coordinates.
    ASSERT_GT(uv[0].x, 0.0f);
    ASSERT_LT(uv[0].x, 1.0f);
    Vec3 outward = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
    // The sum of the corners points away from the sphere's centre at the origin. Using it to
    // orient the normal keeps the expected value independent of the mesh's own winding.
    if (glm::dot(outward, p[0] + p[1] + p[2]) < 0) outward = -outward;

    struct Target {
      Vec3 point;
      Vec2 uv;
      bool ownTriangle;  // only this triangle holds the point
    };
    // Coordinates are linear over a triangle, so an edge's middle has the mean of two corners and
    // the centre the mean of all three.
    const Target targets[] = {
        {p[0], uv[0], false},
        {p[1], uv[1], false},
        {p[2], uv[2], false},
        {(p[0] + p[1]) * 0.5f, (uv[0] + uv[1]) * 0.5f, false},
        {(p[1] + p[2]) * 0.5f, (uv[1] + uv[2]) * 0.5f, false},
        {(p[2] + p[0]) * 0.5f, (uv[2] + uv[0]) * 0.5f, false},
        {(p[0] + p[1] + p[2]) / 3.0f, (uv[0] + uv[1] + uv[2]) / 3.0f, true},
    };
    for (const Target& target : targets) {
      // The sphere is convex: a ray along the inward face normal first meets it at the target.
      const auto hit = Cast(target.point + outward * 3.0f, -outward);
      ASSERT_TRUE(hit);
      // The ray starts 3 units out along a unit normal, so the distance must come back as 3.
      EXPECT_NEAR(hit->distance, 3.0f, 1e-5f);
      EXPECT_NEAR(glm::length(hit->point - target.point), 0.0f, 1e-5f);
      EXPECT_NEAR(hit->textureCoord.x, target.uv.x, 1e-5f);
      EXPECT_NEAR(hit->textureCoord.y, target.uv.y, 1e-5f);
      EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-6f);
      // Corners and edge middles also belong to neighbouring triangles, and any of those may be
      // reported with its own index and normal.
      if (target.ownTriangle) {
        EXPECT_EQ(hit->triangleIndex, static_cast<int>(triangle));
        EXPECT_NEAR(glm::dot(hit->normal, outward), 1.0f, 1e-6f);
      }
    }
  }
}

// Compares bit patterns, which is stricter than ==: 0.0 and -0.0 count as different, while two
// NaNs with the same bits count as equal. Going field by field keeps padding bytes out of the
// result.
bool SameBytes(const LocalRayHit& a, const LocalRayHit& b) {
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return bits(a.distance) == bits(b.distance) && bits(a.normal.x) == bits(b.normal.x) &&
         bits(a.normal.y) == bits(b.normal.y) && bits(a.normal.z) == bits(b.normal.z) &&
         bits(a.textureCoord.x) == bits(b.textureCoord.x) &&
         bits(a.textureCoord.y) == bits(b.textureCoord.y) && a.triangleIndex == b.triangleIndex;
}

// The parameter is the collider's twoSided flag, so the comparison runs once for each way of
// treating back faces.
class TreeCastTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TreeCastTest, TreeCastMatchesEveryTriangleCastOnRandomRays) {
  const auto mesh = MakeUvSphere(40, 30);
  SceneObject& object = scene.CreateObject("sphere");
  MeshCollider& collider = object.AddComponent<MeshCollider>();
  collider.SetSharedMesh(mesh);
  collider.twoSided = GetParam();

  // The fixed seed makes a build draw the same rays on each run, so a case number in a failure
  // message can be found again.
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  auto randomVector = [&] { return Vec3(unit(random), unit(random), unit(random)); };
  int hits = 0;
  int cases = 0;
  // An ASSERT inside this lambda leaves just the lambda; the loops go on with the next ray.
  auto check = [&](const Vec3& origin, const Vec3& direction, float maxDistance) {
    ++cases;
    const auto fast = collider.CastLocal(origin, direction, maxDistance);
    const auto plain = collider.CastLocalPlain(origin, direction, maxDistance);
    ASSERT_EQ(fast.has_value(), plain.has_value()) << "case " << cases;
    // Both casts agree at this point, so an empty result here means that both missed.
    if (!fast) return;
    ++hits;
    EXPECT_TRUE(SameBytes(*fast, *plain)) << "case " << cases;
  };
  // Rays from outside at random points near the surface, some from inside, some too short,
  // and rays through vertices (where triangles meet) with unnormalised directions.
  for (int i = 0; i < 2000; ++i) {
    const Vec3 origin = glm::normalize(randomVector()) * 3.0f;
    // Targets fill a cube reaching 1.1 on each axis, so many rays cross the sphere and some pass
    // its side, which tests agreement on misses as well.
    const Vec3 target = randomVector() * 1.1f;
    // Every tenth ray (i = 0, 10, 20 and so on) has the short limit, so the two casts must also
    // agree on where a ray ends.
    check(origin, target - origin, i % 10 == 0 ? 1.5f : 100.0f);
    // These origins are at most 0.5 * sqrt(3), about 0.87, from the centre and therefore inside
    // the sphere.
    check(randomVector() * 0.5f, randomVector(), 100.0f);
  }
  for (size_t v = 0; v < mesh->positions.size(); v += 7) {
    const Vec3 origin = mesh->positions[v] * 2.5f + randomVector() * 0.01f;
    // The direction is shortened to 0.37 of the way to the vertex and the limit is infinite, so
    // neither a unit direction nor a finite limit may be taken for granted.
    check(origin, (mesh->positions[v] - origin) * 0.37f, INFINITY);
  }
  // Two casts that missed everything would agree perfectly; asking for hits in more than a quarter
  // of the cases keeps the comparison meaningful.
  EXPECT_GT(hits, cases / 4);
}

INSTANTIATE_TEST_SUITE_P(Sides, TreeCastTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TwoSided" : "OneSided"; });

TEST_F(MeshColliderTest, BakePosesASkinnedMeshInTheColliderSpace) {
  auto mesh = MakeUvQuad();
  // Bottom vertices follow bone 0, top ones bone 1.
  mesh->boneIndices = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  // Each vertex gives its full weight to the first index, so the zeros in the other three index
  // slots have no effect.
  mesh->boneWeights = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  // Identity bind poses mean that a posed vertex is simply its bone's matrix applied to its
  // position in the mesh.
  mesh->bindPoses = {glm::mat4(1.0f), glm::mat4(1.0f)};

  SceneObject& object = scene.CreateObject("character");
  object.GetTransform().SetLocalPosition({10, 0, 0});
  MeshCollider& collider = object.AddComponent<MeshCollider>();
  collider.SetSharedMesh(mesh);
  // Unbaked: the bind pose in local space.
  auto hit = CastAt(10, 0);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 5.0f);

  // The top edge's bone moves 2 units along +Z: the quad tilts, its middle is at z = 1.
  const glm::mat4 bones[] = {glm::translate(glm::mat4(1.0f), {10, 0, 0}),
                             glm::translate(glm::mat4(1.0f), {10, 0, 2})};
  ASSERT_TRUE(collider.Bake(mesh, bones));
  // The bone matrices are in world space and the result is in the collider's: vertex 2 at (1, 1,
  // 0) goes to (11, 1, 2), and taking off the object's x = 10 leaves (1, 1, 2).
  EXPECT_EQ(collider.Positions()[2], Vec3(1, 1, 2));
  hit = CastAt(10, 0);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 6.0f);
  EXPECT_NEAR(hit->textureCoord.x, 0.5f, 1e-6f);
  EXPECT_NEAR(hit->textureCoord.y, 0.5f, 1e-6f);
  // The tilted quad rises along (0, 2, 2) from the bottom edge to the top, so its front normal
  // lies along (0, 2, -2).
  EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(Vec3(0, 2, -2))), 1.0f, 1e-6f);

  // The baked shape then follows its object.
  object.GetTransform().SetLocalPosition({20, 0, 0});
  // Nothing was baked again: the stored positions are local, so moving the object is enough to
  // move the shape.
  hit = CastAt(20, 0);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 6.0f);

  // Too few bones: refused, logged, and the baked pose stays.
  const size_t logged = scene.GetLog().Lines().size();
  // The span holds one matrix while the top vertices need bone 1.
  EXPECT_FALSE(collider.Bake(mesh, std::span(bones, 1)));
  EXPECT_GT(scene.GetLog().Lines().size(), logged);
  EXPECT_EQ(collider.Positions()[2], Vec3(1, 1, 2));
}

TEST_F(MeshColliderTest, BakeBlendsWeightedBones) {
  auto mesh = MakeUvQuad();
  mesh->boneIndices = {{0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}};
  // The four vertices cover an even blend, each bone alone, and an uneven blend.
  mesh->boneWeights = {{0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0.25f, 0.75f, 0, 0}};
  // Bone 1's bind pose is a shift by -1 in x; posed at +3 it moves its vertices by +2.
  mesh->bindPoses = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), {-1, 0, 0})};
  MeshCollider& collider = scene.CreateObject("skinned").AddComponent<MeshCollider>();
  const glm::mat4 bones[] = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), {3, 0, 0})};
  ASSERT_TRUE(collider.Bake(mesh, bones));
  // Bone 0 leaves a vertex in place and bone 1 adds 2 in x. Vertex 0 moves by 0.5 * 2 = 1, from -1
  // to 0; vertex 2 by the full 2, from 1 to 3; vertex 3 by 0.75 * 2 = 1.5, from -1 to 0.5.
  EXPECT_EQ(collider.Positions()[0], Vec3(0, -1, 0));
  EXPECT_EQ(collider.Positions()[1], Vec3(1, -1, 0));
  EXPECT_EQ(collider.Positions()[2], Vec3(3, 1, 0));
  EXPECT_EQ(collider.Positions()[3], Vec3(0.5f, 1, 0));
}

TEST_F(MeshColliderTest, MalformedMeshIsReportedAndHitsNothing) {
  auto mesh = MakeUvQuad();
  // Entry 4 is the second corner of triangle 1, and the quad has just vertices 0 to 3.
  mesh->indices[4] = 9;
  MeshCollider& collider = scene.CreateObject("broken").AddComponent<MeshCollider>();
  collider.SetSharedMesh(mesh);
  ASSERT_FALSE(scene.GetLog().Lines().empty());
  EXPECT_EQ(scene.GetLog().Lines().back().level, LogLevel::Error);
  // The ray goes through triangle 0, whose own indices are still good: one bad index rules out the
  // whole mesh.
  EXPECT_FALSE(CastAt(0.5f, -0.5f));
  ValidationReport report;
  collider.Validate(report);
  EXPECT_TRUE(report.HasErrors());

  // UVs that do not match the positions are malformed too.
  mesh = MakeUvQuad();
  mesh->uvs.pop_back();
  EXPECT_FALSE(MeshCollider::MeshProblem(*mesh).empty());
  EXPECT_TRUE(MeshCollider::MeshProblem(*MakeUvQuad()).empty());
}

TEST_F(MeshColliderTest, CopiedColliderCollidesWithItsSharedMesh) {
  SceneObject& source = scene.CreateTemplate("template");
  source.AddComponent<MeshCollider>().SetSharedMesh(MakeUvQuad());
  EXPECT_FALSE(CastAt(0.5f, 0.5f));  // templates are outside the running scene
  SceneObject* copy = scene.Copy(&source, nullptr, {4, 0, 0}, Quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  // x = 4.5 is 0.5 in the space of the copy placed at x = 4, hence the 0.75 below.
  const auto hit = CastAt(4.5f, 0.5f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), copy->GetComponent<MeshCollider>());
  EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-6f);
}

TEST_F(MeshColliderTest, CopiesShareTheTreeOfTheirMeshUntilTheMeshChanges) {
  const auto mesh = MakeUvQuad();
  SceneObject& source = scene.CreateTemplate("template");
  MeshCollider& original = source.AddComponent<MeshCollider>();
  original.SetSharedMesh(mesh);
  SceneObject* first = scene.Copy(&source, nullptr);
  ASSERT_NE(first, nullptr);
  // The addresses are compared, not the contents: the copy must use the very same array as its
  // source.
  EXPECT_EQ(&first->GetComponent<MeshCollider>()->Positions(), &original.Positions());

  // A mesh changed in place and marked so is built again for the next copy.
  for (Vec3& p : mesh->positions) p.x += 4.0f;
  // Raising the revision is what tells the collider code that the contents changed behind an
  // unchanged pointer.
  ++mesh->revision;
  SceneObject* second = scene.Copy(&source, nullptr);
  ASSERT_NE(second, nullptr);
  const auto& moved = second->GetComponent<MeshCollider>()->Positions();
  EXPECT_NE(&moved, &original.Positions());
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved[0], mesh->positions[0]);
  // The rebuilt quad spans x from 3 to 5, while the first copy still ends at x = 1, so this ray
  // tells them apart.
  const auto hit = CastAt(4.5f, 0.5f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), second->GetComponent<MeshCollider>());
}

TEST_F(MeshColliderTest, GeometryBuiltOnAnotherThreadCollidesAsTheMeshWould) {
  // The job writes to this string through a reference, so it is declared before the worker and
  // outlives it; it is read after Get has handed over the result.
  std::string problem;
  Worker worker(Worker::Mode::kThread);
  const std::shared_ptr<const MeshGeometry> geometry =
      worker.Run([&problem] { return MeshGeometry::Of(MakeUvQuad(), problem); }).Get();
  ASSERT_TRUE(geometry) << problem;
  MeshCollider& prepared = scene.CreateObject("prepared").AddComponent<MeshCollider>();
  prepared.SetSharedGeometry(geometry);
  EXPECT_EQ(prepared.SharedMesh(), geometry->SharedMesh());
  const auto hit = CastAt(0.5f, 0.5f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &prepared);
  EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-6f);

  auto broken = MakeUvQuad();
  broken->indices[4] = 9;
  // The failure is a null geometry with the reason left in the string, so a caller on any thread
  // can report it.
  EXPECT_FALSE(MeshGeometry::Of(broken, problem));
  EXPECT_FALSE(problem.empty());
}

}  // namespace
}  // namespace dabble::test
