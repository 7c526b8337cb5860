// glTF models: what each feature of a good file becomes, and each kind of bad file refused with
// its glTF path, never a crash.
#include "engine/scene/gltf_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gltf_instance.h"
#include "tests/engine/scene/gltf_fixture.h"
#include "tests/engine/scene/scene_file_fixture.h"

namespace dabble::test {
namespace {

class GltfModelTest : public SceneFileTest {
 protected:
  // Takes the builder by non-const reference because Glb() writes the buffer's length into its
  // document. Clearing `problems` first lets a test load several models and see just the last
  // one's messages.
  std::shared_ptr<GltfModel> LoadGlb(GltfBuilder& b, const std::string& name = "m.glb") {
    WriteBytes(folder / name, b.Glb());
    problems.clear();
    return GltfModel::Load(folder / name, problems);
  }
  std::string Problems() const {
    std::string text;
    for (const auto& p : problems) text += p + "\n";
    return text;
  }
  std::vector<std::string> problems;
};

TEST_F(GltfModelTest, GlbGivesMeshesNodeTreeAndMaterialWithEmbeddedTexture) {
  GltfBuilder b;
  // Two pixels wide and three high, so swapped sides or flipped rows would show in the pixel check
  // below.
  const int image = b.EmbeddedImage(TestPng(2, 3));
  b.Push("textures", {{"source", image}});
  b.Push("materials",
         {{"name", "Skin"},
          {"pbrMetallicRoughness",
           {{"baseColorFactor", {0.25, 0.5, 0.75, 1.0}}, {"baseColorTexture", {{"index", 0}}}}}});
  const int mesh = b.Triangle(0);
  b.Node({{"name", "Root"}, {"children", {1}}, {"translation", {1.0, 2.0, 3.0}}});
  b.Node({{"name", "Body"},
          {"mesh", mesh},
          {"rotation", {0.0, 0.70710677, 0.0, 0.70710677}},
          {"scale", {2.0, 2.0, 2.0}}});
  b.Scene({0});
  const auto model = LoadGlb(b);
  ASSERT_TRUE(model) << Problems();
  ASSERT_EQ(model->roots, std::vector<int>{0});
  EXPECT_EQ(model->nodes[1].parent, 0);
  // Mirrored into the engine's left-handed space: z negated, rotations turned the other way.
  EXPECT_EQ(model->nodes[0].translation, Vec3(1, 2, -3));
  // glTF stores a quaternion as x, y, z, w while Quat takes w first. Mirroring z keeps w and z and
  // negates x and y, so this quarter turn about y goes from +0.7071 to -0.7071.
  EXPECT_EQ(model->nodes[1].rotation, Quat(0.70710677f, 0, -0.70710677f, 0));
  EXPECT_EQ(model->nodes[1].scale, Vec3(2.0f));
  const Mesh& tri = *model->meshes[0].primitives[0].mesh;
  EXPECT_EQ(tri.positions[1], Vec3(1, 0, 0));
  EXPECT_EQ(tri.normals[2], Vec3(0, 0, 1));
  EXPECT_EQ(tri.uvs[2], Vec2(0, 1));
  // The index order stays as in the file although z is mirrored; a loader that also swapped
  // corners would fail here.
  EXPECT_EQ(tri.indices, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(model->materials[0].baseColor, (RgbaF{0.25f, 0.5f, 0.75f, 1.0f}));
  ASSERT_EQ(model->materials[0].baseColorImage, 0);
  std::string error;
  const auto texture = model->images[0]->Decode(error);
  ASSERT_TRUE(texture) << error;
  // The image's top row is texture row 0 (glTF's texture space).
  EXPECT_EQ(texture->Width(), 2);
  // TestPng colours pixel (x, y) as (x * 40, y * 40, 200, 255), so (1, 2), in the bottom row of
  // three, is (40, 80, 200, 255).
  EXPECT_EQ(texture->GetPixel(1, 2), (Rgba32{40, 80, 200, 255}));

  // Decoding is left to the caller, which passes the textures in; entry 0 is the decoded image
  // that the material's baseColorImage names.
  const GltfInstance instance = InstantiateGltf(scene, *model, nullptr, {texture});
  ASSERT_EQ(instance.roots.size(), 1u);
  SceneObject& body = instance.roots[0]->Child(0);
  EXPECT_EQ(body.Name(), "Body");
  EXPECT_EQ(body.GetTransform().LocalScale(), Vec3(2.0f));
  auto* renderer = body.GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->mesh, model->meshes[0].primitives[0].mesh);
  EXPECT_EQ(renderer->sharedMaterials[0]->GetTexture("_MainTex"), texture);
  EXPECT_EQ(renderer->sharedMaterials[0]->GetColor("_Color"), (RgbaF{0.25f, 0.5f, 0.75f, 1}));
}

TEST_F(GltfModelTest, GltfReadsExternalBufferAndImageBesideIt) {
  GltfBuilder b;
  WriteBytes(folder / "skin.png", TestPng(4, 4));
  b.Push("images", {{"uri", "skin.png"}});
  b.Push("textures", {{"source", 0}});
  b.Push("materials", {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}});
  b.Node({{"name", "Tri"}, {"mesh", b.Triangle(0)}});
  // The document names its buffer "ext.bin" and its image "skin.png", so both have to be looked up
  // in the folder of the .gltf.
  const auto model = GltfModel::Load(b.WriteGltf(folder, "ext"), problems);
  ASSERT_TRUE(model) << Problems();
  EXPECT_EQ(model->roots, std::vector<int>{0});  // no scene: the parentless nodes
  EXPECT_EQ(model->meshes[0].primitives[0].mesh->positions.size(), 3u);
  ASSERT_TRUE(model->images[0]);
  EXPECT_EQ(model->images[0]->width, 4);
  std::string error;
  EXPECT_TRUE(model->images[0]->Decode(error)) << error;
}

TEST_F(GltfModelTest, SkinGivesJointsWeightsAndBindPoses) {
  GltfBuilder b;
  const int pos = b.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
  // Each row of four belongs to one vertex and indexes the skin's joints list, not the nodes: 1
  // means the skin's second joint, which is node 3. The matching weights add up to 1 per vertex.
  const int joints = b.Shorts({0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}, "VEC4", 4);
  const int weights = b.Floats({0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 0.25f, 0.75f, 0, 0}, "VEC4", 4);
  const glm::mat4 shifted = glm::mat4(1.0f) * 1.0f;
  // Two 4 x 4 matrices, stored column by column. Steps of 5 hit the diagonal (0, 5, 10, 15),
  // making both identity; element 13 is column 3, row 1, the y translation, read back below as
  // bindPoses[1][3][1].
  std::vector<float> ibm(32, 0.0f);
  for (int m = 0; m < 2; ++m)
    for (int i = 0; i < 4; ++i) ibm[static_cast<size_t>(m * 16 + i * 5)] = 1.0f;
  // Undoes Spine's translation of +1 in y, as an inverse bind matrix must. Mirroring z leaves y
  // alone, so -1 is still expected after loading.
  ibm[16 + 13] = -1.0f;  // joint 1: translated by -1 in y
  const int ibmAccessor = b.Floats(ibm, "MAT4", 16);
  b.Push("meshes",
         {{"primitives",
           {{{"attributes", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}}}}}});
  b.Node({{"name", "Figure"}, {"children", {1, 2}}});
  b.Node({{"name", "Skin"}, {"mesh", 0}, {"skin", 0}});
  b.Node({{"name", "Hip"}, {"children", {3}}});
  b.Node({{"name", "Spine"}, {"translation", {0.0, 1.0, 0.0}}});
  b.Push("skins", {{"joints", {2, 3}}, {"inverseBindMatrices", ibmAccessor}});
  b.Scene({0});
  const auto model = LoadGlb(b);
  ASSERT_TRUE(model) << Problems();
  const Mesh& mesh = *model->meshes[0].primitives[0].mesh;
  ASSERT_TRUE(mesh.IsSkinned());
  EXPECT_EQ(mesh.boneIndices[0], (std::array<uint8_t, 4>{0, 1, 0, 0}));
  EXPECT_EQ(mesh.boneWeights[2], glm::vec4(0.25f, 0.75f, 0, 0));
  ASSERT_EQ(mesh.bindPoses.size(), 2u);
  EXPECT_EQ(mesh.bindPoses[1][3][1], -1.0f);
  EXPECT_EQ(mesh.bindPoses[0], shifted);

  const GltfInstance instance = InstantiateGltf(scene, *model, nullptr, {});
  // instance.nodes runs parallel to the glTF nodes, which are numbered as pushed: 1 is the object
  // made for Skin and 3 the one for Spine.
  auto* renderer = instance.nodes[1]->GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->boneNames, (std::vector<std::string>{"Hip", "Spine"}));
  ASSERT_TRUE(renderer->IsSkinned());
  ASSERT_EQ(renderer->Bones().size(), 2u);
  EXPECT_EQ(renderer->Bones()[1].Get(), &instance.nodes[3]->GetTransform());
}

TEST_F(GltfModelTest, AnimationsBecomeClipsByNameWithLinearAndStepKeys) {
  GltfBuilder b;
  b.Node({{"name", "Root"}, {"children", {1, 2}}});
  b.Node({{"name", "Arm"}, {"children", {3}}});
  b.Node({{"name", "Leg"}, {"children", {4}}});
  b.Node({{"name", "Tip"}});
  b.Node({{"name", "Tip"}});  // a second "Tip": reached by its path
  b.Scene({0});
  const int times = b.Floats({0.0f, 1.0f, 2.0f}, "SCALAR", 1);
  // At times 0, 1 and 2 y is 0, 1 and 2. The same values serve a LINEAR and a STEP sampler, so
  // their samples differ through the interpolation alone.
  const int moves = b.Floats({0, 0, 0, 0, 1, 0, 0, 2, 0}, "VEC3", 3);
  const int turns = b.Floats({0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1}, "VEC4", 4);
  // The third sampler names no interpolation, for which glTF's default is LINEAR. The loop flag
  // comes from the extras; Idle has none and is expected to loop.
  b.Push("animations", {{"name", "Wave"},
                        {"extras", {{"loop", false}}},
                        {"samplers",
                         {{{"input", times}, {"output", moves}, {"interpolation", "LINEAR"}},
                          {{"input", times}, {"output", moves}, {"interpolation", "STEP"}},
                          {{"input", times}, {"output", turns}}}},
                        {"channels",
                         {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}},
                          {{"sampler", 1}, {"target", {{"node", 3}, {"path", "scale"}}}},
                          {{"sampler", 2}, {"target", {{"node", 4}, {"path", "rotation"}}}}}}});
  b.Push("animations",
         {{"name", "Idle"},
          {"samplers", {{{"input", times}, {"output", moves}}}},
          {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}}}});
  const auto model = LoadGlb(b);
  ASSERT_TRUE(model) << Problems();
  const auto wave = model->FindAnimation("Wave");
  ASSERT_TRUE(wave);
  EXPECT_FALSE(wave->loop);
  EXPECT_TRUE(model->FindAnimation("Idle")->loop);
  EXPECT_FLOAT_EQ(wave->length, 2.0f);
  // Bones are named relative to the root, so the root's own name is empty. "Tip" is enough for the
  // first match, while the second needs "Leg/Tip", since the bare name would reach the one under
  // Arm.
  ASSERT_EQ(wave->bones.size(), 3u);
  EXPECT_EQ(wave->bones[0].bone, "");  // the root itself
  EXPECT_EQ(wave->bones[1].bone, "Tip");
  EXPECT_EQ(wave->bones[2].bone, "Leg/Tip");
  EXPECT_EQ(AnimationClip::Sample(wave->bones[0].position, 0.5f), Vec3(0, 0.5f, 0));
  // Step keys hold until the next key's time.
  EXPECT_EQ(AnimationClip::Sample(wave->bones[1].scale, 0.99f), Vec3(0, 0, 0));
  EXPECT_EQ(AnimationClip::Sample(wave->bones[1].scale, 1.0f), Vec3(0, 1, 0));
  EXPECT_EQ(AnimationClip::Sample(wave->bones[1].scale, 1.5f), Vec3(0, 1, 0));
  EXPECT_EQ(wave->bones[2].rotation[0].value, Quat(1, 0, 0, 0));
  // The half turn is (0, 1, 0, 0) in the file, w last; mirroring negates its y.
  EXPECT_EQ(wave->bones[2].rotation[1].value, Quat(0, 0, -1, 0));
}

// Normals as normalised bytes or shorts (glTF's mesh quantization, as the export tool writes
// them) come back as unit vectors.
TEST_F(GltfModelTest, QuantisedNormalsReadAsUnitVectors) {
  for (const int type : {5120, 5122}) {
    SCOPED_TRACE(type);
    GltfBuilder b;
    b.Node({{"name", "Tri"}, {"mesh", b.Triangle()}});
    // The component types need vectors of different C++ types, so each lambda builds its own and
    // is called at once. View copies the bytes into the buffer, so the vector may end with the
    // lambda. A fourth, unused value pads each normal to 4 or 8 bytes.
    const int view = type == 5120 ? [&] {
      const std::vector<int8_t> n = {127, 0, 0, 0, 90, 90, 0, 0, 0, 0, -127, 0};
      return b.View(n.data(), n.size());
    }() : [&] {
      const std::vector<int16_t> n = {32767, 0, 0, 0, 23170, 23170, 0, 0, 0, 0, -32767, 0};
      return b.View(n.data(), n.size() * 2);
    }();
    // Without a stride the three-byte elements would be read back to back: vertex 1 would start at
    // byte 3 and give (0, 90, 90) in place of (90, 90, 0).
    b.doc["bufferViews"][static_cast<size_t>(view)]["byteStride"] = type == 5120 ? 4 : 8;
    b.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] =
        b.Push("accessors", {{"bufferView", view},
                             {"componentType", type},
                             {"normalized", true},
                             {"count", 3},
                             {"type", "VEC3"}});
    b.doc["extensionsRequired"] = {"KHR_mesh_quantization"};
    const auto model = LoadGlb(b);
    ASSERT_TRUE(model) << Problems();
    const Mesh& tri = *model->meshes[0].primitives[0].mesh;
    // Mirrored into the engine's space (z negated), each at unit length.
    EXPECT_EQ(tri.normals[0], Vec3(1, 0, 0));
    // 90 / 127 is about 0.7087, not 0.7071, and would give a length of 1.002, so the loader has to
    // rescale to unit length after converting.
    EXPECT_NEAR(tri.normals[1].y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(glm::length(tri.normals[1]), 1.0f, 1e-6f);
    EXPECT_EQ(tri.normals[2], Vec3(0, 0, 1));
  }
}

// ---- bad files ----

struct BadGltf {
  const char* name;
  // Runs on the document before packing and is called without a check, so a case with nothing to
  // edit passes NoEdit. `corrupt` works on the packed bytes and may be null.
  std::function<void(GltfBuilder&)> edit;              // on a good one-triangle model
  std::function<void(std::vector<uint8_t>&)> corrupt;  // on its .glb bytes
  const char* expected;                                // the start of the problem
};

void NoEdit(GltfBuilder&) {}

// The edits start from a file with node 0, mesh 0 and accessors 0 to 3: positions, normals,
// texture coordinates and indices. The expected text has to open the first problem, so the order
// of the loader's checks matters too.
const BadGltf kBadFiles[] = {
    {"WrongMagic", NoEdit, [](std::vector<uint8_t>& f) { f[0] = 'x'; },
     "header: neither the glb magic"},
    {"TruncatedChunk", NoEdit,
     [](std::vector<uint8_t>& f) {
       f.erase(f.end() - 8, f.end());  // not resize: GCC 12 at -O1 misreads it as a huge fill
       // The total length sits at byte 8 of the glb header. Writing the shortened size there lets
       // the header check pass, so the cut is found in the second chunk and not reported as a
       // length mismatch.
       const uint32_t n = static_cast<uint32_t>(f.size());
       std::memcpy(f.data() + 8, &n, 4);
     },
     "chunks[1]: truncated"},
    {"LengthDisagrees", NoEdit, [](std::vector<uint8_t>& f) { f.push_back(0); },
     "header: the file is"},
    {"AccessorPastItsBuffer", [](GltfBuilder& b) { b.doc["accessors"][0]["count"] = 1000; },
     nullptr, "accessors[0]: reaches past the end of its buffer view"},
    {"ViewPastTheBuffer", [](GltfBuilder& b) { b.doc["bufferViews"][0]["byteLength"] = 100000; },
     nullptr, "bufferViews[0]: reaches past the end of its buffer"},
    {"IndexPastTheVertices",
     [](GltfBuilder& b) {
       b.doc["meshes"][0]["primitives"][0]["indices"] = b.Shorts({0, 1, 7}, "SCALAR", 1);
     },
     nullptr, "meshes[0].primitives[0].indices: index 7 (at 2) is past the 3 vertices"},
    {"NotTriangles", [](GltfBuilder& b) { b.doc["meshes"][0]["primitives"][0]["mode"] = 1; },
     nullptr, "meshes[0].primitives[0].mode: only triangles are read (mode 1)"},
    {"MoreThanFourInfluences",
     [](GltfBuilder& b) { b.doc["meshes"][0]["primitives"][0]["attributes"]["JOINTS_1"] = 0; },
     nullptr,
     "meshes[0].primitives[0].attributes.JOINTS_1: more than 4 influences per vertex are not read"},
    {"NaNPosition",
     [](GltfBuilder& b) {
       const float nan = std::numeric_limits<float>::quiet_NaN();
       b.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] =
           b.Floats({0, 0, 0, nan, 0, 0, 0, 1, 0}, "VEC3", 3);
     },
     nullptr, "meshes[0].primitives[0].attributes.POSITION: holds positions that are not finite"},
    {"InfinitePosition",
     [](GltfBuilder& b) {
       // Tested apart from NaN, because a check such as x != x finds NaN but lets infinity
       // through.
       const float inf = std::numeric_limits<float>::infinity();
       b.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"] =
           b.Floats({0, 0, 0, 1, inf, 0, 0, 1, 0}, "VEC3", 3);
     },
     nullptr, "meshes[0].primitives[0].attributes.POSITION: holds positions that are not finite"},
    {"MissingImage",
     [](GltfBuilder& b) {
       // No material or texture uses this image, yet the file is refused: a missing image counts
       // even when nothing needs it.
       b.Push("images", {{"uri", "gone.png"}});
     },
     nullptr, "images[0]: cannot read"},
    {"ImageOutsideTheFolder",
     [](GltfBuilder& b) {
       // A path that climbs out of the model's folder gets its own message, so it is turned down
       // for its form and not for being unreadable.
       b.Push("images", {{"uri", "../../etc/passwd"}});
     },
     nullptr, "images[0]: \"../../etc/passwd\" is not a file beside the model"},
    {"BrokenEmbeddedImage",
     [](GltfBuilder& b) {
       // Forty bytes of value 7 hold no image header, so this fails at load; an image with a good
       // header and broken pixels fails later, in Decode.
       const std::vector<uint8_t> junk(40, 7);
       b.EmbeddedImage(junk);
     },
     nullptr, "images[0]: not a readable image"},
    {"CubicSpline",
     [](GltfBuilder& b) {
       // A glTF cubic spline holds three values per key, and v holds one. The interpolation has to
       // be reported ahead of any mismatch in counts.
       const int t = b.Floats({0.0f}, "SCALAR", 1), v = b.Floats({0, 0, 0}, "VEC3", 3);
       b.Push(
           "animations",
           {{"samplers", {{{"input", t}, {"output", v}, {"interpolation", "CUBICSPLINE"}}}},
            {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}}}}});
     },
     nullptr, "animations[0].samplers[0].interpolation: only LINEAR and STEP are read"},
    {"UnnormalisedByteNormals",
     [](GltfBuilder& b) {
       // Uses the same four-byte stride as the quantised normals above, but the accessor lacks the
       // normalized flag, which leaves 127 a plain number and not 1.0.
       const std::vector<int8_t> n = {0, 0, 127, 0, 0, 0, 127, 0, 0, 0, 127, 0};
       const int view = b.View(n.data(), n.size());
       b.doc["bufferViews"][static_cast<size_t>(view)]["byteStride"] = 4;
       b.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] =
           b.Push("accessors",
                  {{"bufferView", view}, {"componentType", 5120}, {"count", 3}, {"type", "VEC3"}});
     },
     nullptr,
     "meshes[0].primitives[0].attributes.NORMAL: must be floats or normalised signed bytes"},
    {"NodeCycle",
     [](GltfBuilder& b) {
       // Node 0 is the triangle's, so these become 1 and 2, each the other's child. A walk up the
       // parents would not end without a check.
       b.Node({{"name", "A"}, {"children", {2}}});
       b.Node({{"name", "B"}, {"children", {1}}});
     },
     nullptr, "nodes[1]: is its own ancestor"},
};

class BadGltfFile : public GltfModelTest, public ::testing::WithParamInterface<BadGltf> {};

TEST_P(BadGltfFile, IsRefusedNamingItsGltfPath) {
  const BadGltf& c = GetParam();
  GltfBuilder b;
  b.Node({{"name", "Tri"}, {"mesh", b.Triangle()}});
  // The edit comes before Glb(), which records the buffer's final size and so counts data the edit
  // appended. The corruption comes after, on bytes that nothing rebuilds.
  c.edit(b);
  std::vector<uint8_t> file = b.Glb();
  if (c.corrupt) c.corrupt(file);
  WriteBytes(folder / "bad.glb", file);
  const auto model = GltfModel::Load(folder / "bad.glb", problems);
  EXPECT_FALSE(model);
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << Problems();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadGltfFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// An image whose header reads but whose compressed pixels are broken fails to decode with a
// reason, at the time a level decodes it.
TEST_F(GltfModelTest, DamagedImagePixelsGiveAnErrorOnDecoding) {
  std::vector<uint8_t> png = TestPng(16, 16);
  // The PNG signature (8 bytes), the IHDR chunk (25) and the IDAT length and type (8) end before
  // byte 41, and the last 16 bytes are the IDAT checksum and the IEND chunk. Sparing both ends
  // keeps the header readable.
  for (size_t i = 45; i + 16 < png.size(); ++i) png[i] ^= 0x5A;  // inside the IDAT chunk
  std::string error;
  const auto image = EncodedImage::FromBytes(png, error);
  ASSERT_TRUE(image) << error;
  EXPECT_FALSE(image->Decode(error));
  EXPECT_EQ(error.rfind("cannot decode the image: ", 0), 0u) << error;
}

TEST_F(GltfModelTest, FileAboveTheSizeLimitIsRefusedUnread) {
  { std::ofstream(folder / "huge.glb", std::ios::binary) << "glTF"; }
  // One byte over the limit, reached by growing the file and not by writing data. A single problem
  // shows that loading stops at the size and does not go on to complain about the contents.
  std::filesystem::resize_file(folder / "huge.glb", GltfModel::kMaxFileBytes + 1);
  EXPECT_FALSE(GltfModel::Load(folder / "huge.glb", problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("larger than"), std::string::npos) << problems[0];
}

// A Model asset with a bad file lands in the content check's list as "file: glTF path: message".
TEST_F(GltfModelTest, BadModelAssetIsListedByTheContentCheck) {
  GltfBuilder b;
  b.Node({{"name", "Tri"}, {"mesh", b.Triangle()}});
  b.doc["meshes"][0]["primitives"][0]["mode"] = 0;
  // The comma expression creates the folder while the arguments are evaluated, hence before
  // WriteBytes opens the file; an ofstream does not create folders.
  WriteBytes(folder / "chars" / "bad.glb",
             (std::filesystem::create_directories(folder / "chars"), b.Glb()));
  // The scene has no objects, so the asset has to be checked even though nothing uses it.
  Write("scene.json",
        "{\"assets\": {\n  \"hero\": {\"type\": \"Model\", \"file\": \"chars/bad.glb\"}}}");
  Load();
  EXPECT_NE(ProblemText().find("assets/hero: file: chars/bad.glb: meshes[0].primitives[0].mode: "
                               "only triangles are read (mode 0)"),
            std::string::npos)
      << ProblemText();
}

}  // namespace
}  // namespace dabble::test
