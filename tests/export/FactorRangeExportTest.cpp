// Host material values beyond the ranges that glTF gives its factors: every
// such value is written at the bound it passes, so that the file stays valid.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GltfValidator.h"
#include "HostMaterials.h"
#include "KOV3DBagRep.h"
#include "KOVMaterialApplication.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVSupport.h"
#include "OrbExportToGltf.h"
#include "OrbMaterialStrings.h"
#include "SceneParts.h"
#include "SurfacicSceneBuilder.h"
#include "TempDirectory.h"

namespace {
using namespace orbtest;
using nlohmann::json;
namespace S = OrbMaterialStrings;

// A host parameter and the components it is set to: three floats for a colour such as albedo, one
// for a coefficient or weight.
struct Parameter {
  const char* name;
  std::vector<float> values;
};
// A written value, by its JSON pointer from the material.
struct Written {
  // It begins with a slash and is resolved inside one entry of the document's materials array, so
  // it holds no material index.
  const char* pointer;
  double value;
};
// One material and what is expected of it. The place of a row in the table also finds its node in
// the exported file, so the rows need no identifier of their own.
struct Row {
  const char* what;
  bool basic;  // the Basic model, else the physically based one
  std::vector<Parameter> values;
  // These are the values to check, not all the values written: the first row sets three colour
  // channels and checks two.
  std::vector<Written> written;
};

// min() of a floating-point type is its smallest positive normal value, not its most negative. The
// glTF attenuation distance must be greater than 0, so 0 itself cannot serve as its lower bound.
// The float converts to double exactly, which lets the test compare with EXPECT_EQ.
const double kShortestDistance = std::numeric_limits<float>::min();

// Basic values are combined before they are bounded: diffuse -0.5 and 0.5 times 5 give -2.5 and
// 2.5, written as 0 and 1. Transparency and shininess run against their glTF factors: 1.5 ends at
// alpha 0 or roughness 0, and shininess -0.5 at roughness 1. An ior of 0 is a value glTF allows
// besides those from 1 up, so it stays 0, while 0.5 and -2 both become 1. A new row can go
// anywhere, since rows and nodes are matched by index.
const Row kRows[] = {
    {"Basic diffuse above 1 and below 0",
     true,
     {{S::g_DiffuseColor, {-0.5f, 0.5f, 0.5f}}, {S::g_DiffuseCoeff, {5}}},
     {{"/pbrMetallicRoughness/baseColorFactor/0", 0}, {"/pbrMetallicRoughness/baseColorFactor/1", 1}}},
    {"Basic transparency above 1",
     true,
     {{S::g_TransparencyCoeff, {1.5f}}},
     {{"/pbrMetallicRoughness/baseColorFactor/3", 0}}},
    {"Basic shininess above 1", true, {{S::g_ShininessCoeff, {1.5f}}}, {{"/pbrMetallicRoughness/roughnessFactor", 0}}},
    {"Basic shininess below 0", true, {{S::g_ShininessCoeff, {-0.5f}}}, {{"/pbrMetallicRoughness/roughnessFactor", 1}}},
    {"Basic specular above 1, colour below 0",
     true,
     {{S::g_SpecularCoeff, {2}}, {S::g_SpecularColor, {-1, 1, 1}}},
     {{"/extensions/KHR_materials_specular/specularFactor", 1},
      {"/extensions/KHR_materials_specular/specularColorFactor/0", 0},
      // No upper bound on the colour.
      {"/extensions/KHR_materials_specular/specularColorFactor/1", 2}}},
    {"albedo above 1 and below 0",
     false,
     {{S::g_albedo, {1.5f, -0.5f, 0.5f}}},
     {{"/pbrMetallicRoughness/baseColorFactor/0", 1}, {"/pbrMetallicRoughness/baseColorFactor/1", 0}}},
    {"opacity above 1", false, {{S::g_cutoutOpacity, {1.5f}}}, {{"/pbrMetallicRoughness/baseColorFactor/3", 1}}},
    {"opacity below 0", false, {{S::g_cutoutOpacity, {-0.5f}}}, {{"/pbrMetallicRoughness/baseColorFactor/3", 0}}},
    {"roughness and metallic above 1",
     false,
     {{S::g_roughness, {2}}, {S::g_metallic, {1.5f}}},
     {{"/pbrMetallicRoughness/roughnessFactor", 1}, {"/pbrMetallicRoughness/metallicFactor", 1}}},
    {"roughness and metallic below 0",
     false,
     {{S::g_roughness, {-1}}, {S::g_metallic, {-0.2f}}},
     {{"/pbrMetallicRoughness/roughnessFactor", 0}, {"/pbrMetallicRoughness/metallicFactor", 0}}},
    {"emission above 1", false, {{S::g_emissionValue, {5}}}, {{"/emissiveFactor/0", 1}}},
    {"transmission and translucency above 1",
     false,
     {{S::g_transparency, {1.5f}}, {S::g_translucency, {2}}},
     {{"/extensions/KHR_materials_transmission/transmissionFactor", 1},
      {"/extensions/KHR_materials_translucency/translucencyFactor", 1}}},
    {"ior between 0 and 1", false, {{S::g_ior, {0.5f}}}, {{"/extensions/KHR_materials_ior/ior", 1}}},
    {"ior below 0", false, {{S::g_ior, {-2}}}, {{"/extensions/KHR_materials_ior/ior", 1}}},
    {"ior 0", false, {{S::g_ior, {0}}}, {{"/extensions/KHR_materials_ior/ior", 0}}},
    {"specular above 1, tint below 0",
     false,
     {{S::g_specular, {1.5f}}, {S::g_specularTint, {-0.5f, 1, 1}}},
     {{"/extensions/KHR_materials_specular/specularFactor", 1},
      {"/extensions/KHR_materials_specular/specularColorFactor/0", 0}}},
    {"sheen weight and roughness above 1",
     false,
     {{S::g_sheen, {2}}, {S::g_sheenRoughness, {1.5f}}},
     {{"/extensions/KHR_materials_sheen/sheenColorFactor/0", 1},
      {"/extensions/KHR_materials_sheen/sheenRoughnessFactor", 1}}},
    {"sheen colour and roughness below 0",
     false,
     {{S::g_sheen, {1}}, {S::g_sheenColor, {-1, 1, 1}}, {S::g_sheenRoughness, {-1}}},
     {{"/extensions/KHR_materials_sheen/sheenColorFactor/0", 0},
      {"/extensions/KHR_materials_sheen/sheenRoughnessFactor", 0}}},
    {"clearcoat and its roughness above 1",
     false,
     {{S::g_clearcoat, {1.5f}}, {S::g_clearcoatRoughness, {2}}},
     {{"/extensions/KHR_materials_clearcoat/clearcoatFactor", 1},
      {"/extensions/KHR_materials_clearcoat/clearcoatRoughnessFactor", 1}}},
    {"clearcoat roughness below 0",
     false,
     {{S::g_clearcoat, {0.5f}}, {S::g_clearcoatRoughness, {-0.5f}}},
     {{"/extensions/KHR_materials_clearcoat/clearcoatRoughnessFactor", 0}}},
    {"attenuation colour above 1",
     false,
     {{S::g_thinWalled, {0}}, {S::g_attenuationColor, {2, 0.5f, 0.5f}}},
     {{"/extensions/KHR_materials_volume/attenuationColor/0", 1}}},
    {"attenuation distance and colour below 0",
     false,
     {{S::g_thinWalled, {0}}, {S::g_attenuationDistance, {-5}}, {S::g_attenuationColor, {-1, -1, -1}}},
     {{"/extensions/KHR_materials_volume/attenuationDistance", kShortestDistance},
      {"/extensions/KHR_materials_volume/attenuationColor/0", 0}}},
};

// A 30 mm tile at x under an application of material, mapped through a set of its own.
void placeTile(KOV3DBagRep& root, OrbMaterial* material, float x) {
  KOVMaterialApplication application;
  KOVMaterialApplicationOperations::SetMaterial(&application, MakeGraphicMaterial(9, material).get());
  // The name must match that of the set added to the buffer below, because the mapping finds its
  // coordinates by name.
  KOVMaterialApplicationOperations::SetExplicitMapping(&application, OrbMaterialEnum::UVSlot1, "tile", nullptr);
  // Four corners with one normal each, all +Z.
  HostRef<KOVVizVertexBuffer> buffer(
      samples::MakeBuffer({0, 0, 0, 30, 0, 0, 30, 30, 0, 0, 30, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
  // Two components for each of the four corners, in vertex order. The second component runs
  // against y: the corner at y 0 has 1, the one at y 30 has 0.
  HostRef<KOVOrbTextureCoordinateSet> set(KOVOrbTextureCoordinateSet::Create("tile", 2, {0, 1, 1, 1, 1, 0, 0, 0}));
  buffer->AddTextureCoordinateSet(set.get());
  SurfacicRepBuilder builder;
  builder.SharedBuffer(buffer.get())
      .Face(KOVPackedBlockContent{.triangles = {0, 1, 2, 0, 2, 3}})
      .Application(application);
  samples::Place(root, builder.Rep(), samples::Move(x, 0, 0));
}
// The material's value at pointer. A core factor at its default may be left
// out; an extension's members are always written.
double writtenValue(const json& material, const std::string& pointer) {
  // Presence is tested first because a const json cannot add a missing member on lookup, so
  // operator[] needs one that exists.
  if (material.contains(json::json_pointer(pointer))) return material[json::json_pointer(pointer)].get<double>();
  // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
  // test. The failure does not stop the function: a missing extension member still returns 1, so a
  // row that expects 1 fails by this line alone.
  EXPECT_EQ(pointer.rfind("/extensions/", 0), std::string::npos) << pointer << " missing in " << material.dump();
  // These are the defaults glTF gives the core factors. An omitted emissive factor reads as 0, so
  // the emission row, which expects 1, cannot pass by omission.
  return pointer.rfind("/emissiveFactor/", 0) == 0 ? 0 : 1;  // else base colour, metallic or roughness
}
}  // namespace

// All rows go into one scene and one export. The checks then walk the file by row index, which
// relies on the tiles being placed in table order.
TEST(FactorRanges, ValuesBeyondTheRangesAreWrittenAtTheirBounds) {
  TempDirectory directory;
  const std::string path = directory.File("ranges.gltf");
  {
    const HostRef<KOV3DBagRep> root(KOV3DBagRep::CreateRep());
    float x = 0;
    for (const Row& row : kRows) {
      const HostRef<OrbMaterial> material = MakeMaterial(row.basic ? BasicModel() : PbrModel());
      for (const Parameter& p : row.values) SetValues(material.get(), p.name, p.values);
      // x grows before it is used, so the tiles stand at 40, 80, 120 and so on, with a gap of 10
      // mm between tiles 30 mm wide.
      placeTile(*root.get(), material.get(), x += 40);
    }
    KOVSupport support;
    // What the export prints is held back and shown only if it fails. The capture has to end
    // before the assertion, which may leave the test.
    testing::internal::CaptureStdout();
    const long status = OrbExportToGltf().Export(path.c_str(), *root.get(), support, OrbGltfExportSettings());
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << printed;
  }
  std::ifstream in(path);
  // parse throws on text that is not JSON, an empty stream included, so a file that could not be
  // opened fails the test here.
  const json document = json::parse(in);
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(kRows[i].what);
    // The material is reached through the node's mesh and its first primitive, so the order of the
    // materials array does not matter.
    const json& mesh = document["meshes"][document["nodes"][i]["mesh"].get<int>()];
    const json& material = document["materials"][mesh["primitives"][0]["material"].get<int>()];
    // Exact comparison works because 0, 1, 2 and the shortest distance are all representable
    // without rounding.
    for (const Written& w : kRows[i].written) EXPECT_EQ(writtenValue(material, w.pointer), w.value) << w.pointer;
  }
  // The skip comes after the value checks, so those run, and count, without the validator too.
  if (!ValidatorAvailable()) GTEST_SKIP() << "the glTF validator is not installed";
  // The rows with a thickness and no transmission carry a volume of their own.
  ExpectValidGltf(path, {"KHR_MATERIALS_VOLUME_DOUBLE_SIDED", "KHR_MATERIALS_VOLUME_NO_TRANSMISSION"});
}
