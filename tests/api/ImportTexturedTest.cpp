// Whole imports of textured documents through the exported reader: the
// primitives' materials, pixels that outlive the file's model, and nothing
// left alive once the result goes.
#include <gtest/gtest.h>

#include "GltfFixture.h"
#include "ImportInspect.h"
#include "ImportRun.h"
#include "KOVPixelImage.h"
#include "MaterialInspect.h"
#include "OrbMaterialStrings.h"
#include "PngFixture.h"

using namespace orbtest;
using nlohmann::json;
using namespace OrbMaterialStrings;

namespace {
// One triangle mesh per material, each used by one node.
GltfFixture texturedTriangles(const json& materials) {
  // Mesh, node and root number m all belong to material m, so a test reaches the result of
  // material i through node i. The meshes share the same three accessors; only the material index
  // tells them apart.
  GltfFixture f;
  const int positions = f.AddFloats(orbtest::kTrianglePositions, "VEC3");
  const int normals = f.AddFloats(orbtest::kTriangleNormals, "VEC3");
  const int uvs = f.AddFloats({0, 0, 1, 0, 0, 1}, "VEC2");
  std::vector<int> roots;
  for (std::size_t m = 0; m < materials.size(); ++m) {
    f.AddMesh({{"POSITION", positions}, {"NORMAL", normals}, {"TEXCOORD_0", uvs}}, -1, 4, static_cast<int>(m));
    roots.push_back(f.AddNode({{"mesh", m}}));
  }
  f.AddScene(roots);
  f.doc["materials"] = materials;
  return f;
}

// The material of the primitive of node i.
const OrbMaterial* materialOfNode(const orbtest::ImportRun& import, int i) {
  // Below the root, child i stands for the node, its first bag child for the level between, and
  // the first surfacic child for the primitive. The result is null when that last rep or its
  // material application is absent, and callers check it before use when a failure should be
  // reported plainly.
  const KOVSurfacicRep* rep = orbtest::SurfacicChild(*orbtest::BagChild(*orbtest::BagChild(import.Root(), i), 0), 0);
  return rep && rep->GetMaterialApplication() ? orbtest::MaterialOf(*rep->GetMaterialApplication()) : nullptr;
}
}  // namespace

TEST(ImportTextured, PixelsOutliveOpenAndNothingOutlivesTheResult) {
  // Counted before anything is imported and compared after the block has closed, because only the
  // end of the block destroys the import and with it the result.
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  {
    // Base colour and metallic-roughness name the same texture, so one image has to serve two
    // parameters with different needs.
    GltfFixture f = texturedTriangles(
        {{{"pbrMetallicRoughness",
           {{"baseColorTexture", {{"index", 0}}}, {"metallicRoughnessTexture", {{"index", 0}}}}}}});
    f.doc["images"] = {{{"uri", orbtest::PngDataUri(2, 1, 4, {10, 20, 30, 40, 50, 60, 70, 80})}}};
    f.doc["textures"] = {{{"source", 0}}};
    const orbtest::ImportRun import(f.Write("textured.gltf"));
    ASSERT_TRUE(import.ok) << import.messages;
    EXPECT_EQ(import.messages, "");
    const OrbMaterial* material = materialOfNode(import, 0);
    ASSERT_NE(material, nullptr);
    const KOVPixelImage* albedo = TextureImageOf(*material, g_albedo);
    ASSERT_NE(albedo, nullptr);
    EXPECT_EQ(PixelsOf(*albedo), (std::vector<unsigned char>{10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(albedo->GetReferenceCount(), 1u);  // the texture's alone
    const KOVPixelImage* metallic = TextureImageOf(*material, g_metallic);
    ASSERT_NE(metallic, nullptr);
    // glTF keeps metalness in the blue channel. The two RGBA texels are (10, 20, 30, 40) and (50,
    // 60, 70, 80), which leaves 30 and 70 as a single-channel extract.
    EXPECT_EQ(PixelsOf(*metallic), (std::vector<unsigned char>{30, 70}));
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

// A tinted copy takes its source's place: the import holds as many objects as
// over an untinted texture, and the copy is referenced by its texture alone.
TEST(ImportTextured, ATintedCopyReplacesItsSource) {
  // The return expression is evaluated while import is still in scope, so the difference counts
  // the objects that the open import holds.
  const auto liveWhileOpen = [](const json& factor) {
    GltfFixture f = texturedTriangles(
        {{{"pbrMetallicRoughness", {{"baseColorFactor", factor}, {"baseColorTexture", {{"index", 0}}}}}}});
    f.doc["images"] = {{{"uri", orbtest::PngDataUri(2, 1, 4, {10, 20, 30, 40, 50, 60, 70, 80})}}};
    f.doc["textures"] = {{{"source", 0}}};
    const long before = KOVBaseUnknown::GetLiveObjectCount();
    const orbtest::ImportRun import(f.Write("tinted-memory.gltf"));
    EXPECT_TRUE(import.ok) << import.messages;
    const OrbMaterial* material = materialOfNode(import, 0);
    const KOVPixelImage* albedo = material ? TextureImageOf(*material, g_albedo) : nullptr;
    EXPECT_NE(albedo, nullptr);
    // A lambda that returns a value cannot use the ASSERT macros, which return nothing, so the
    // null case is guarded by hand.
    if (albedo) {
      EXPECT_EQ(albedo->GetReferenceCount(), 1u);
    }
    return KOVBaseUnknown::GetLiveObjectCount() - before;
  };
  // A factor of all ones is the untinted baseline. If the source image stayed alive beside its
  // tinted copy, the left count would be larger by that object.
  EXPECT_EQ(liveWhileOpen({0.5, 0.2, 0.1, 1}), liveWhileOpen({1, 1, 1, 1}));
}

TEST(ImportTextured, SixteenBitAndMissingImages) {
  // Material 1 uses texture 1 twice, for base colour and for clearcoat. This is why the expected
  // messages name image 1 once but the skipped texture twice.
  GltfFixture f = texturedTriangles(
      {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}},
       {{"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1, 1}}, {"baseColorTexture", {{"index", 1}}}}},
        {"extensions", {{"KHR_materials_clearcoat", {{"clearcoatFactor", 0.5}, {"clearcoatTexture", {{"index", 1}}}}}}}}});
  const std::vector<unsigned char> png = orbtest::Png16(1, 2, 1, {0xabcd, 0x1200});
  // The document names this image by a relative URI, so the file has to be on disk before the
  // import starts.
  orbtest::WriteBytes(orbtest::ScratchPath("grey16.png"), png.data(), png.size());
  f.doc["images"] = {{{"uri", "grey16.png"}}, {{"uri", "nowhere.png"}}};
  f.doc["textures"] = {{{"source", 0}}, {{"source", 1}}};
  const orbtest::ImportRun import(f.Write("sixteen.gltf"), 0);
  ASSERT_TRUE(import.ok) << import.messages;
  EXPECT_EQ(import.messages,
            "OrbGltfReader Error: Image 1 has no usable pixels; textures that use it are skipped\n"
            "OrbGltfReader Error: Texture 1 uses image 1, which has no pixels; the texture is skipped\n"
            "OrbGltfReader Error: Texture 1 uses image 1, which has no pixels; the texture is skipped\n");
  const KOVPixelImage* grey = TextureImageOf(*materialOfNode(import, 0), g_albedo);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->GetFormat(), KOVPixelRGBA8);
  // Each 16-bit sample keeps its high byte, 0xabcd becoming 0xab and 0x1200 becoming 0x12. The
  // grey is repeated over red, green and blue, and alpha is filled with 0xff.
  EXPECT_EQ(PixelsOf(*grey), (std::vector<unsigned char>{0xab, 0xab, 0xab, 0xff, 0x12, 0x12, 0x12, 0xff}));
  const OrbMaterial& missing = *materialOfNode(import, 1);
  EXPECT_EQ(TextureImageOf(missing, g_albedo), nullptr);
  // The factors of a skipped texture still apply as plain values. Colour factors are linear in
  // glTF and stored in sRGB terms here, whereas the clearcoat factor below is no colour and stays
  // 0.5.
  EXPECT_EQ(orbtest::Value3f(missing, g_albedo), (std::array<float, 3>{orbtest::Srgb(0.5), orbtest::Srgb(0.25), 1}));
  // A texture that is skipped leaves no multiplier on the value.
  EXPECT_EQ(orbtest::Modifier3f(missing, g_albedo), (std::array<float, 6>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(TextureImageOf(missing, g_clearcoat), nullptr);
  EXPECT_EQ(orbtest::Value1f(missing, g_clearcoat), 0.5f);
  EXPECT_EQ(orbtest::Modifier1f(missing, g_clearcoat), (std::array<float, 2>{1, 0}));
}
