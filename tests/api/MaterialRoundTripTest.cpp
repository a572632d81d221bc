// Materials and textures both ways through the exported classes: a textured,
// physically based assembly of our own exported and imported again, and a
// glTF texture transform imported and exported again.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "GltfFixture.h"
#include "GltfValidator.h"
#include "ImportRun.h"
#include "KOV3DBagRep.h"
#include "KOVGraphicMaterial.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVPixelImage.h"
#include "KOVSupport.h"
#include "KOVSurfacicRep.h"
#include "KOVVizVertexBuffer.h"
#include "MaterialInspect.h"
#include "OrbExportToGltf.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialFactory.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialStrings.h"
#include "OrbTextureFactory.h"
#include "PngFixture.h"
#include "SceneParts.h"
#include "SurfacicSceneBuilder.h"

using nlohmann::json;
using namespace OrbMaterialStrings;

namespace {
using namespace orbtest;
using Bytes = std::vector<unsigned char>;
const float kMinus30Degrees = static_cast<float>(-M_PI / 6);
const char* const kTileSet = "tile";

// What a textured parameter is given: a 2 x 2 image of one (L8) or three
// (RGB8) components.
struct TextureSource {
  // The tests compare this pointer with the OrbMaterialStrings constants by address, not by text,
  // so the tables must hold those constants and not equal literals.
  const char* parameter;
  KOVPixelImageFormat format;
  Bytes pixels;
};
// No two entries share the same pixels, so an image that came back on the wrong parameter, or a
// channel packed into the wrong place, fails the comparison of bytes.
const TextureSource kTextures[] = {
    {g_albedo, KOVPixelRGB8, {230, 200, 40, 40, 60, 200, 40, 60, 200, 230, 200, 40}},
    {g_normal, KOVPixelRGB8, {128, 128, 255, 160, 128, 240, 128, 160, 240, 96, 96, 230}},
    {g_metallic, KOVPixelL8, {0, 85, 170, 255}},
    {g_roughness, KOVPixelL8, {255, 128, 64, 0}},
    {g_transparency, KOVPixelL8, {10, 20, 30, 40}},
    {g_specular, KOVPixelL8, {200, 150, 100, 50}},
    {g_specularTint, KOVPixelRGB8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}},
    {g_sheenColor, KOVPixelRGB8, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240}},
    {g_sheenRoughness, KOVPixelL8, {5, 105, 205, 255}},
    {g_clearcoat, KOVPixelL8, {255, 200, 100, 0}},
    {g_clearcoatRoughness, KOVPixelL8, {1, 2, 3, 4}},
    {g_clearcoatNormal, KOVPixelRGB8, {128, 128, 255, 128, 128, 255, 96, 160, 230, 160, 96, 230}},
};

// Values that glTF carries both ways. Not among them: cut-out opacity (the
// base colour's alpha is not imported), translucency, index of refraction,
// a sheen weight other than 1 (glTF has none; it multiplies the colour),
// subsurface scattering and anisotropy (no import), and emission, whose colour
// and strength come back only as their product.
struct ValueSource {
  const char* parameter;
  // One element is a scalar and three are a colour; the check after the import picks its getter by
  // this size. The exception is g_thinWalled, which is read back as an integer.
  std::vector<float> value;
};
const ValueSource kValues[] = {
    {g_albedo, {0.7f, 0.3f, 0.2f}},
    {g_metallic, {0.3f}},
    {g_roughness, {0.4f}},
    {g_emissionValue, {1}},
    {g_transparency, {0.2f}},
    {g_specular, {0.5f}},
    {g_specularTint, {1, 0.9f, 0.8f}},
    {g_sheen, {1}},
    {g_sheenColor, {0.2f, 0.4f, 1}},
    {g_sheenRoughness, {0.3f}},
    {g_clearcoat, {0.8f}},
    {g_clearcoatRoughness, {0.1f}},
    {g_thinWalled, {0}},
    {g_attenuationDistance, {500}},
    {g_attenuationColor, {0.9f, 0.6f, 0.5f}},
};

IOrbTexturePtr makeTexture(const TextureSource& source) {
  // The image constructor gets a pointer to this local copy. KOVPixelsCopied matters because the
  // vector ends with the function while the image lives on in the texture.
  Bytes pixels = source.pixels;
  auto* image = new KOVPixelImage(2, 2, source.format, pixels.data(), KOVPixelsCopied);
  IOrbTexturePtr texture = OrbTextureFactory::CreateTexture(image, false, true);
  // Gives up the reference from new, once the texture has been created with the image. Without it
  // the live object counts at the end of the tests would not return to their start.
  image->Release();
  return texture;
}

// The application UV transform of the textured tile: scale 2, rotate by -30
// degrees (host sense: the U axis turns to (cos, sin)), translate (0.25, 0.5).
KOV3x3Matrix tileUV() {
  // The scale is uniform, so it leaves the direction of the rotated axes alone: the U axis becomes
  // 2 * (0.866, -0.5) = (1.732, -1), still at -30 degrees. The round trip test relies on this when
  // it reads the angle back with atan2.
  const float c = std::cos(kMinus30Degrees), s = std::sin(kMinus30Degrees);
  return KOV3x3Matrix(KOVMathVector2Df(2, 0), KOVMathVector2Df(0, 2), KOVMathPoint2Df(0, 0)) *
         KOV3x3Matrix(KOVMathVector2Df(c, s), KOVMathVector2Df(-s, c), KOVMathPoint2Df(0, 0)) *
         KOV3x3Matrix(KOVMathVector2Df(0.25f, 0.5f));
}

// A 30 x 30 mm tile at x whose physically based material is filled by fill.
void addTile(KOV3DBagRep& root, float x, const std::function<void(OrbMaterial&, OrbMaterialApplication&)>& fill) {
  OrbMaterialFactory factory;
  OrbMaterial* material = factory.CreateMaterial(factory.GetKBXPBRModel_Versioned(OrbMaterialModelVersion::Release::R4230));
  KOVMaterialApplication application;
  KOVMaterialApplicationOperations::SetMaterial(&application, factory.CreateGraphicMaterialWrapper(material));
  // Binds UV slot 1 to the coordinate set named kTileSet, the name given to the set created below.
  // This comes before fill so that a caller such as mapTile can put another mapping on the same
  // slot.
  KOVMaterialApplicationOperations::SetExplicitMapping(&application, OrbMaterialEnum::UVSlot1, kTileSet, nullptr);
  fill(*material, *KOVMaterialApplicationOperations::GetImpl(application));
  // The creation reference is dropped only after fill has finished with the material; from here on
  // the wrapper in the application has to keep it alive.
  material->Release();

  HostRef<KOVSurfacicRep> tile(KOVSurfacicRep::CreateRep());
  HostRef<KOVVizVertexBuffer> buffer(
      samples::MakeBuffer({0, 0, 0, 30, 0, 0, 30, 30, 0, 0, 30, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
  // The corners (0, 0), (30, 0), (30, 30) and (0, 30) get (0, 1), (1, 1), (1, 0) and (0, 0), so u
  // grows with x while v falls as y grows. The order must follow the vertices of the buffer.
  HostRef<KOVOrbTextureCoordinateSet> set(KOVOrbTextureCoordinateSet::Create(kTileSet, 2, {0, 1, 1, 1, 1, 0, 0, 0}));
  buffer->AddTextureCoordinateSet(set.get());
  // Two triangles share the diagonal from vertex 0 to vertex 2 and form a single face, which is
  // why the application is set on face 0.
  samples::AddFace(*tile.get(), {.triangles = {0, 1, 2, 0, 2, 3}}, KOVGraphicAttribute{}, buffer.get());
  tile->SetFaceMaterialApplication(0, &application);
  samples::Place(root, tile.get(), samples::Move(x, 0, 0));
}

// Tile 0 carries values only, tile 1 a texture on every parameter above.
HostRef<KOV3DBagRep> buildAssembly() {
  HostRef<KOV3DBagRep> root(KOV3DBagRep::CreateRep());
  addTile(*root.get(), 0, [](OrbMaterial& m, OrbMaterialApplication&) {
    // The status is checked for each value, so a parameter that the model refuses is reported here
    // and not later as a loss in the round trip.
    for (const ValueSource& v : kValues) EXPECT_EQ(samples::SetParameterValues(m, v.parameter, v.value), S_OK);
  });
  addTile(*root.get(), 40, [](OrbMaterial& m, OrbMaterialApplication& application) {
    for (const TextureSource& t : kTextures)
      m.SetParameterTexture(orbtest::ParameterOf(m, t.parameter), makeTexture(t));
    samples::SetParameterValues(m, g_sheen, {1});
    // These three calls must describe the same transform as tileUV, which is what the imported
    // matrices are compared with. Change both together.
    application.SetUVScale(2);
    application.SetUVRotation(kMinus30Degrees);
    application.SetUVTranslation(0.25f, 0.5f);
  });
  return root;
}

long exportRoot(KOVRep& root, const std::string& path) {
  OrbExportToGltf exporter;
  KOVSupport support;
  // What the exporter prints is held back and shown only if the export fails. Each capture has to
  // be ended by GetCapturedStdout before another one can start.
  testing::internal::CaptureStdout();
  const long status = exporter.Export(path.c_str(), root, support, OrbGltfExportSettings());
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << printed;
  // The expectation above only records a failure. The status is returned as well so that callers
  // can stop before they read a file that was not written.
  return status;
}

void collectSurfacic(const KOVRep& rep, std::vector<const KOVSurfacicRep*>& found) {
  // Walks depth first and visits children in their stored order, so the reps are found in the
  // order in which the tiles were added. Tests that index the result by tile depend on that.
  if (rep.IsAKindOf(KOVSurfacicRep::ClassName())) found.push_back(static_cast<const KOVSurfacicRep*>(&rep));
  if (rep.IsAKindOf(KOV3DBagRep::ClassName()))
    for (const KOVRep* child : static_cast<const KOV3DBagRep&>(rep).GetChildren()) collectSurfacic(*child, found);
}

// The applications of the imported primitives, in the order of the hierarchy.
std::vector<const KOVMaterialApplication*> importedApplications(const orbtest::ImportRun& import) {
  std::vector<const KOVSurfacicRep*> reps;
  collectSurfacic(import.Root(), reps);
  std::vector<const KOVMaterialApplication*> applications;
  // A rep without an application leaves a null entry and is not dropped, so positions still match
  // the reps. The pointers are borrowed from the import and are valid only while it lives.
  for (const KOVSurfacicRep* rep : reps) applications.push_back(rep->GetMaterialApplication());
  return applications;
}

// The samples of channels [first, first + count) of every pixel of an imported image.
Bytes channels(const KOVPixelImage& image, int first, int count) {
  const int components = KOVPixelImage::GetComponentCount(image.GetFormat());
  const Bytes pixels = orbtest::PixelsOf(image);
  Bytes out;
  // Steps by the image's own component count, so the source format need not match the imported
  // one. For an RGBA image with first 0 and count 3, the bytes 10, 20, 30, 255 give 10, 20, 30.
  for (std::size_t p = 0; p + components <= pixels.size(); p += components)
    out.insert(out.end(), pixels.begin() + p + first, pixels.begin() + p + first + count);
  return out;
}

void expectMatrixNear(const KOV3x3Matrix& actual, const KOV3x3Matrix& expected, const std::string& where) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(actual.GetCoefficient(r, c), expected.GetCoefficient(r, c), 1e-5f) << where << " " << r << c;
}

// The parser throws on a file that is absent or malformed, which ends the test as a failure.
json readJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}
}  // namespace

TEST(MaterialRoundTrip, PhysicallyBasedAssemblyComesBack) {
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  const std::string path = orbtest::ScratchPath("assembly.gltf");
  {
    // The assembly lives only in this block. It is gone before the import begins, so whatever is
    // compared below comes from the file.
    HostRef<KOV3DBagRep> root = buildAssembly();
    ASSERT_EQ(exportRoot(*root.get(), path), 0);
  }
  {
    const orbtest::ImportRun import(path, 0);
    ASSERT_TRUE(import.ok) << import.messages;
    EXPECT_EQ(import.messages, "");
    const std::vector<const KOVMaterialApplication*> applications = importedApplications(import);
    // One primitive per tile is expected, with the tile of values first and the textured one
    // second, as buildAssembly added them.
    ASSERT_EQ(applications.size(), 2u);
    ASSERT_NE(applications[0], nullptr);
    ASSERT_NE(applications[1], nullptr);

    const OrbMaterial& plain = *orbtest::MaterialOf(*applications[0]);
    for (const ValueSource& v : kValues) {
      if (v.parameter == g_thinWalled) {
        EXPECT_EQ(orbtest::Value1i(plain, g_thinWalled), 0);
      } else if (v.value.size() == 1) {
        EXPECT_NEAR(orbtest::Value1f(plain, v.parameter), v.value[0], 1e-5f) << v.parameter;
      } else {
        const std::array<float, 3> value = orbtest::Value3f(plain, v.parameter);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(value[i], v.value[i], 1e-5f) << v.parameter << " " << i;
      }
      // A parameter that was given only a value must not gain a texture on the way.
      EXPECT_EQ(TextureImageOf(plain, v.parameter), nullptr) << v.parameter;
    }

    const OrbMaterial& textured = *orbtest::MaterialOf(*applications[1]);
    for (const TextureSource& t : kTextures) {
      const KOVPixelImage* image = TextureImageOf(textured, t.parameter);
      ASSERT_NE(image, nullptr) << t.parameter;
      // An imported image may have more channels than its source, so only the channels that the
      // source had are compared.
      const int count = t.format == KOVPixelRGB8 ? 3 : 1;
      // Single channels of packed images come back as extracts; clearcoat and
      // transmission take the whole image, whose first channel is theirs.
      EXPECT_EQ(channels(*image, 0, count), t.pixels) << t.parameter;
      // Textures of the material extensions carry no transform on import.
      KOV3x3Matrix transform;
      // The pointers in kTextures are the constants themselves, so comparing addresses is enough.
      // These four are the textures of glTF's core material; the rest belong to extensions.
      const bool core = t.parameter == g_albedo || t.parameter == g_normal || t.parameter == g_metallic ||
                        t.parameter == g_roughness;
      // The return value tells whether the parameter has a UV transform, so this checks both
      // directions: the core textures must have one and the extension textures must not. The
      // matrix is used only in the first case.
      ASSERT_EQ(orbtest::UVTransformOf(*applications[1], textured, t.parameter, transform), core) << t.parameter;
      if (!core) continue;
      expectMatrixNear(transform, tileUV(), t.parameter);
      KOVMathVector2Df u, v;
      KOVMathPoint2Df origin;
      transform.GetComponents(u, v, origin);
      // The matrix comparison above covers the angle already. This check states the sense of
      // rotation by itself, so a flipped sign shows up as an angle and not as several wrong
      // coefficients.
      EXPECT_NEAR(std::atan2(u.y, u.x), kMinus30Degrees, 1e-5f) << t.parameter;
    }
  }
  // In glTF's own sense the host's -30 degrees are a counter-clockwise 30.
  int transforms = 0;
  const json::json_pointer rotation("/pbrMetallicRoughness/baseColorTexture/extensions/KHR_texture_transform/rotation");
  const json document = readJson(path);
  for (const json& material : document["materials"]) {
    // The tile of plain values has no base colour texture and so no such entry. Exactly one
    // material, that of the textured tile, is expected to reach the check, and the count
    // afterwards makes sure that the loop did not pass by finding nothing.
    if (!material.contains(rotation)) continue;
    EXPECT_NEAR(material[rotation].get<double>(), M_PI / 6, 1e-6);
    ++transforms;
  }
  EXPECT_EQ(transforms, 1);
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

namespace {
// One triangle under one node, with material 0; texture coordinates on request.
orbtest::GltfFixture triangleDocument(bool withTexCoords) {
  orbtest::GltfFixture f;
  std::map<std::string, int> attributes = {{"POSITION", f.AddFloats(orbtest::kTrianglePositions, "VEC3")},
                                           {"NORMAL", f.AddFloats(orbtest::kTriangleNormals, "VEC3")}};
  // A material that samples a texture needs TEXCOORD_0 on the primitive, so callers with textures
  // pass true. The three pairs belong to the triangle's vertices in order.
  if (withTexCoords) attributes["TEXCOORD_0"] = f.AddFloats({0, 0, 1, 0, 0, 1}, "VEC2");
  f.AddMesh(attributes, -1, 4, 0);
  f.AddScene({f.AddNode({{"mesh", 0}})});
  return f;
}

// A triangle whose base colour texture, of the image at uri, has transform:
// written as stem.gltf, imported and exported again; the export's path, or
// nothing when a step failed.
std::string convertTransformedTexture(const json& transform, const std::string& uri, const std::string& stem) {
  orbtest::GltfFixture f = triangleDocument(true);
  f.doc["materials"] = {
      {{"pbrMetallicRoughness",
        {{"baseColorTexture", {{"index", 0}, {"extensions", {{"KHR_texture_transform", transform}}}}}}}}};
  f.doc["images"] = {{{"uri", uri}}};
  f.doc["textures"] = {{{"source", 0}}};
  // The export gets a name of its own, so the input is not overwritten and a caller cannot mistake
  // one for the other.
  const std::string exported = orbtest::ScratchPath(stem + "-again.gltf");
  const orbtest::ImportRun import(f.Write(stem + ".gltf"), 0);
  EXPECT_TRUE(import.ok) << import.messages;
  // The test of import.ok comes first, so a failed import is never asked for its root. The export
  // runs while import is still in scope, since it reads the imported hierarchy directly.
  return import.ok && exportRoot(import.Root(), exported) == 0 ? exported : std::string();
}

// The texture transform of the exported base colour texture, or null.
json exportedBaseColorTransform(const std::string& path) {
  const json document = readJson(path);
  // The material is found through the index in the first primitive, because the exporter is free
  // to number its materials differently from the input.
  const json& material = document["materials"][document["meshes"][0]["primitives"][0]["material"].get<int>()];
  const json::json_pointer where("/pbrMetallicRoughness/baseColorTexture/extensions/KHR_texture_transform");
  EXPECT_TRUE(material.contains(where)) << material.dump();
  // Returns a copy, since document ends with the function. Callers must test for null before they
  // read a key from it.
  return material.contains(where) ? material[where] : json();
}
}  // namespace

TEST(MaterialRoundTrip, TexturesAndSamplersSurviveImportThenExport) {
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  orbtest::GltfFixture f = triangleDocument(true);
  f.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0}}}}};
  f.doc["images"] = {{{"uri", orbtest::PngDataUri(2, 1, 4, {10, 20, 30, 255, 50, 60, 70, 255})}}};
  // The two wrap modes differ, so an export that swapped the axes or wrote one mode for both would
  // fail.
  f.doc["samplers"] = {{{"magFilter", 9728}, {"minFilter", 9728}, {"wrapS", 33648}, {"wrapT", 33071}}};
  f.doc["textures"] = {{{"source", 0}, {"sampler", 0}}};
  const std::string exported = orbtest::ScratchPath("again.gltf");
  {
    const orbtest::ImportRun import(f.Write("sampled.gltf"), 0);
    ASSERT_TRUE(import.ok) << import.messages;
    ASSERT_EQ(exportRoot(import.Root(), exported), 0);
  }
  const json document = readJson(exported);
  const json& material = document["materials"][document["meshes"][0]["primitives"][0]["material"].get<int>()];
  // The path from primitive to material, texture and sampler is followed by index at each step, so
  // the test does not depend on the order in which the exporter writes its arrays.
  const json& texture = document["textures"][material["pbrMetallicRoughness"]["baseColorTexture"]["index"].get<int>()];
  const json& sampler = document["samplers"][texture["sampler"].get<int>()];
  EXPECT_EQ(sampler["wrapS"], 33648);
  EXPECT_EQ(sampler["wrapT"], 33071);
  EXPECT_EQ(sampler["magFilter"], 9728);
  {
    // The exported file is imported once more because the image may be encoded or stored
    // differently; only its decoded pixels have to agree.
    const orbtest::ImportRun again(exported, 0);
    ASSERT_TRUE(again.ok) << again.messages;
    const KOVPixelImage* image = TextureImageOf(*orbtest::MaterialOf(*importedApplications(again)[0]), g_albedo);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(orbtest::PixelsOf(*image), (Bytes{10, 20, 30, 255, 50, 60, 70, 255}));
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

TEST(MaterialRoundTrip, TextureTransformSurvivesImportThenExport) {
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  // The unequal scale makes the order of scaling and rotation matter: an export that applied them
  // the other way round could not give back these same three values.
  const json transform = {{"offset", {0.25, 0.5}}, {"rotation", 0.3}, {"scale", {2.0, 3.0}}};
  const std::string exported = convertTransformedTexture(
      transform, orbtest::PngDataUri(2, 1, 4, {10, 20, 30, 255, 50, 60, 70, 255}), "transformed");
  ASSERT_FALSE(exported.empty());
  const json written = exportedBaseColorTransform(exported);
  ASSERT_FALSE(written.is_null());
  // No mirroring is involved here, so the values themselves are compared. The test with negative
  // scales further down has to compare the texels shown.
  EXPECT_NEAR(written["rotation"].get<double>(), 0.3, 1e-5);
  for (const char* key : {"offset", "scale"})
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(written[key][i].get<double>(), transform[key][i].get<double>(), 1e-5) << key;
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

TEST(MaterialRoundTrip, EmissiveFactorSurvivesImportThenExport) {
  orbtest::GltfFixture f = triangleDocument(false);
  // Three different components, one of them zero, show a swapped channel. The tolerance of 1e-5 is
  // far finer than a step of 8 bits, so the factor must not be rounded to bytes on the way.
  const std::vector<double> emissive = {0.2, 0.1, 0};
  f.doc["materials"] = {{{"emissiveFactor", emissive}}};
  const std::string exported = orbtest::ScratchPath("emissive-again.gltf");
  {
    const orbtest::ImportRun import(f.Write("emissive.gltf"), 0);
    ASSERT_TRUE(import.ok) << import.messages;
    ASSERT_EQ(exportRoot(import.Root(), exported), 0);
  }
  const json document = readJson(exported);
  const json& material = document["materials"][document["meshes"][0]["primitives"][0]["material"].get<int>()];
  ASSERT_TRUE(material.contains("emissiveFactor")) << material.dump();
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(material["emissiveFactor"][c].get<double>(), emissive[c], 1e-5) << c;
}

// glTF shows a textured colour as factor times texel in linear terms, which
// the import must show and the export bake, within a step of 8 bits: over
// white that is the factor itself; dark texels under small factors are where
// a product in sRGB terms strays most.
TEST(MaterialRoundTrip, TintedTexturesKeepTheirColourThroughImportThenExport) {
  struct Case {
    const char* parameter;
    json material;
  };
  const json texture = {{"index", 0}};
  // The base colour case spells out the same three numbers again because its factor needs a fourth
  // component for alpha. A change here must be made there too, as the expected texels are computed
  // from tint.
  const std::array<double, 3> tint = {0.05, 0.2, 0.8};
  const json factor = tint;
  const Case cases[] = {
      {g_albedo, {{"pbrMetallicRoughness", {{"baseColorFactor", {0.05, 0.2, 0.8, 1}}, {"baseColorTexture", texture}}}}},
      {g_specularTint,
       {{"extensions",
         {{"KHR_materials_specular", {{"specularColorFactor", factor}, {"specularColorTexture", texture}}}}}}},
      {g_sheenColor,
       {{"extensions", {{"KHR_materials_sheen", {{"sheenColorFactor", factor}, {"sheenColorTexture", texture}}}}}}},
  };
  // For grey 128 and factor 0.2, the linear product is about 0.216 * 0.2 = 0.043, which is near 59
  // as an sRGB byte. Multiplying in sRGB terms gives 128 * 0.484, about 62, and misses the
  // tolerance.
  const int greys[] = {255, 128, 61, 40};
  std::vector<uint16_t> pixels;
  for (int grey : greys) pixels.insert(pixels.end(), 3, static_cast<uint16_t>(grey));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    orbtest::GltfFixture f = triangleDocument(true);
    f.doc["materials"] = {c.material};
    f.doc["images"] = {{{"uri", orbtest::PngDataUri(4, 1, 3, pixels)}}};
    f.doc["textures"] = {{{"source", 0}}};
    const std::string exported = orbtest::ScratchPath("tinted-again.gltf");
    // The order matters: the second path does not exist for this case until the first pass has
    // exported it. Every case reuses the same two names, so each must write its files before it
    // reads them.
    for (const std::string& path : {f.Write("tinted.gltf"), exported}) {
      const orbtest::ImportRun import(path, 0);
      ASSERT_TRUE(import.ok) << import.messages;
      const OrbMaterial& material = *orbtest::MaterialOf(*importedApplications(import)[0]);
      const KOVPixelImage* image = TextureImageOf(material, c.parameter);
      ASSERT_NE(image, nullptr) << path;
      const Bytes texels = orbtest::PixelsOf(*image);
      const std::size_t components = KOVPixelImage::GetComponentCount(image->GetFormat());
      // Either an RGB or an RGBA image will do, as only the first three channels are compared. The
      // size check that follows then ensures that indexing four texels stays within the data.
      ASSERT_GE(components, 3u);
      ASSERT_EQ(texels.size(), 4 * components) << path;
      const std::array<float, 6> modifier = orbtest::Modifier3f(material, c.parameter);
      for (std::size_t p = 0; p < 4; ++p)
        for (std::size_t k = 0; k < 3; ++k)
          EXPECT_NEAR(texels[p * components + k] * modifier[k] + 255 * modifier[3 + k],
                      orbtest::TintedTexel(static_cast<float>(tint[k]), greys[p]), 1.01)
              << path << " texel " << greys[p] << " channel " << k;
      // Only the first pass exports. The second reads that result and must not write over it.
      if (path != exported) {
        ASSERT_EQ(exportRoot(import.Root(), exported), 0);
      }
    }
  }
}

namespace {
// A mapping of the tile's set whose UV matrix has the given axes and origin.
void mapTile(OrbMaterialApplication& application, const KOV3x3Matrix& uvMatrix) {
  OrbMappingOperatorInfo mapping;
  mapping.setName = kTileSet;
  mapping.uvMatrix = uvMatrix;
  // The new mapping takes over UV slot 1, which addTile had already bound to the same coordinate
  // set without this matrix.
  application.SetMappingOnUVSlot(OrbMaterialEnum::UVSlot1, application.AddMapping(mapping));
}
}  // namespace

// glTF has no mirror of its own: a flipped axis must travel as a negative scale.
TEST(MaterialRoundTrip, MirroredUVMatricesComeBackThroughExportThenImport) {
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  // Each matrix has a negative determinant and so no form with a rotation and two positive scales.
  // "V flipped" takes (u, v) to (u, 1 - v); the two turned cases have axes of length 2 and 3 and a
  // determinant of -6.
  const struct {
    const char* what;
    KOV3x3Matrix uv;
  } cases[] = {
      {"V flipped", KOV3x3Matrix(KOVMathVector2Df(1, 0), KOVMathVector2Df(0, -1), KOVMathPoint2Df(0, 1))},
      {"U flipped", KOV3x3Matrix(KOVMathVector2Df(-1, 0), KOVMathVector2Df(0, 1), KOVMathPoint2Df(1, 0))},
      {"mirrored and turned",
       KOV3x3Matrix(KOVMathVector2Df(2 * c, -2 * s), KOVMathVector2Df(-3 * s, -3 * c), KOVMathPoint2Df(0.25f, 0.5f))},
      {"mirrored and turned past a quarter",
       KOV3x3Matrix(KOVMathVector2Df(-2 * c, 2 * s), KOVMathVector2Df(3 * s, 3 * c), KOVMathPoint2Df(0.1f, 0))},
  };
  const std::string path = orbtest::ScratchPath("mirrored.gltf");
  {
    HostRef<KOV3DBagRep> root(KOV3DBagRep::CreateRep());
    for (std::size_t i = 0; i < std::size(cases); ++i)
      addTile(*root.get(), 40.0f * i, [&](OrbMaterial& m, OrbMaterialApplication& application) {
        // The base colour is used because textures of the material extensions bring no transform
        // back.
        m.SetParameterTexture(orbtest::ParameterOf(m, g_albedo), makeTexture(kTextures[0]));
        mapTile(application, cases[i].uv);
      });
    ASSERT_EQ(exportRoot(*root.get(), path), 0);
  }
  // The validator is optional: without it the test still checks the round trip, only not the
  // conformity of the file.
  if (ValidatorAvailable()) {
    ExpectValidGltf(path);
  }
  {
    const orbtest::ImportRun import(path, 0);
    ASSERT_TRUE(import.ok) << import.messages;
    const std::vector<const KOVMaterialApplication*> applications = importedApplications(import);
    ASSERT_EQ(applications.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      KOV3x3Matrix transform;
      ASSERT_TRUE(orbtest::UVTransformOf(*applications[i], *orbtest::MaterialOf(*applications[i]), g_albedo, transform))
          << cases[i].what;
      // A mirror can be split into rotation and scale in more than one way, so the whole matrix is
      // compared and not its parts. The index i holds because the tiles come back in the order
      // they were added.
      expectMatrixNear(transform, cases[i].uv, cases[i].what);
    }
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

namespace {
struct TextureTransform {
  double offset[2], rotation, scale[2];
};

TextureTransform transformOf(const json& extension) {
  // Starts from glTF's defaults, zero offset and rotation and unit scale, since any of the keys
  // may be left out. The first transform of the test below gives a scale only.
  TextureTransform t{{0, 0}, extension.value("rotation", 0.0), {1, 1}};
  for (int i = 0; i < 2; ++i) {
    if (extension.contains("offset")) t.offset[i] = extension["offset"][i].get<double>();
    if (extension.contains("scale")) t.scale[i] = extension["scale"][i].get<double>();
  }
  return t;
}

// The RGBA texel of a width x height image that surface point uv shows through
// t, read as the texture transform defines it, with nearest filtering and repeat.
std::array<uint16_t, 4> texelAt(const TextureTransform& t, const std::vector<uint16_t>& rgba, int width, int height,
                                double u, double v) {
  // Scale comes first, then rotation, then offset. With a scale of (30, -30), the point (0.01,
  // 0.01) goes to (0.3, -0.3).
  const double su = u * t.scale[0], sv = v * t.scale[1];
  const double c = std::cos(t.rotation), s = std::sin(t.rotation);
  const double x = c * su + s * sv + t.offset[0], y = -s * su + c * sv + t.offset[1];
  // Subtracting the floor wraps negative coordinates as well: -0.3 becomes 0.7. On a 4 x 4 image
  // the point (0.3, -0.3) thus falls in column 1 and row 2, and its texel starts at 4 * (2 * 4 +
  // 1) = 36.
  const int column = static_cast<int>((x - std::floor(x)) * width);
  const int row = static_cast<int>((y - std::floor(y)) * height);
  const std::size_t at = 4 * (std::size_t(row) * width + column);
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}
}  // namespace

TEST(MaterialRoundTrip, AMirroringTextureTransformShowsTheSameTexelsAfterImportThenExport) {
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  constexpr int kSide = 4;
  std::vector<uint16_t> pixels;
  // Red is 16 * p and differs for each of the 16 texels, up to 240 for the last, so equal colours
  // mean the same texel.
  for (int p = 0; p < kSide * kSide; ++p)
    pixels.insert(pixels.end(), {uint16_t(16 * p), uint16_t(255 - 8 * p), 77, 255});
  const json transforms[] = {
      {{"scale", {30.0, -30.0}}},
      {{"offset", {0.3, -0.2}}, {"rotation", 2.0}, {"scale", {-4.0, 5.0}}},
  };
  const double points[][2] = {{0.01, 0.01}, {0.2, 0.013}, {0.123, 0.345}, {0.41, 0.27}, {0.07, 0.66}};
  for (const json& transform : transforms) {
    SCOPED_TRACE(transform.dump());
    const std::string exported =
        convertTransformedTexture(transform, orbtest::PngDataUri(kSide, kSide, 4, pixels), "mirrored");
    ASSERT_FALSE(exported.empty());
    const json written = exportedBaseColorTransform(exported);
    ASSERT_FALSE(written.is_null());
    // Within the loop, before is the transform that went in and hides the object count of the same
    // name, which is used again after the loop.
    const TextureTransform before = transformOf(transform), after = transformOf(written);

    const orbtest::ImportRun again(exported, 0);
    ASSERT_TRUE(again.ok) << again.messages;
    const KOVPixelImage* image = TextureImageOf(*orbtest::MaterialOf(*importedApplications(again)[0]), g_albedo);
    ASSERT_NE(image, nullptr);
    int width = 0, height = 0;
    image->GetSize(width, height);
    ASSERT_EQ(width, kSide);
    ASSERT_EQ(height, kSide);
    const Bytes bytes = orbtest::PixelsOf(*image);
    ASSERT_EQ(bytes.size(), pixels.size());
    // Widened to the element type of the source pixels, so that texelAt can read both images.
    const std::vector<uint16_t> writtenPixels(bytes.begin(), bytes.end());
    // The written numbers may differ and still be right: a scale of (30, -30) shows the same as
    // (-30, 30) with half a turn. So both transforms are applied to the same surface points and
    // the texels they reach are compared.
    for (const auto& p : points)
      EXPECT_EQ(texelAt(after, writtenPixels, kSide, kSide, p[0], p[1]),
                texelAt(before, pixels, kSide, kSide, p[0], p[1]))
          << "at (" << p[0] << ", " << p[1] << ")";
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}
