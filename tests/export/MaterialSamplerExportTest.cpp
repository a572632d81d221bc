// The material sampler exported and read back: which glTF material each kind
// of host material becomes, the extensions the document lists, and what the
// Khronos validator says, with and without the vendor extensions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ColorConversion.h"
#include "ExportFixtures.h"
#include "GltfValidator.h"
#include "KOV3DBagRep.h"
#include "KOVSupport.h"
#include "MaterialSampler.h"
#include "OrbExportToGltf.h"
#include "SurfacicSceneBuilder.h"
#include "TempDirectory.h"

namespace {
using namespace orbtest;
using Names = std::set<std::string>;

constexpr char kVendorVariable[] = "_GLTF_EXPORT_UNOFFICIAL_EXTENSIONS";

// Validator warnings that the export causes on purpose:
// - KHR_MATERIALS_VOLUME_DOUBLE_SIDED: every translated material is double-sided,
//   and every one that is not thin-walled carries a volume;
// - MESH_PRIMITIVE_GENERATED_TANGENT_SPACE: normal maps go out without tangents,
//   which the export never writes.
// The extensions that the validator does not know (KHR_materials_translucency
// and the vendor pair) are infos only, as are the textures that only they refer to.
const Names kIntendedWarnings = {"KHR_MATERIALS_VOLUME_DOUBLE_SIDED", "MESH_PRIMITIVE_GENERATED_TANGENT_SPACE"};

struct Variant {
  const char* name;
  bool vendor;
};
void PrintTo(const Variant& variant, std::ostream* os) { *os << variant.name; }

class MaterialSamplerExport : public testing::TestWithParam<Variant> {
protected:
  void SetUp() override {
    if (GetParam().vendor) setenv(kVendorVariable, "1", 1);
    const HostRef<KOV3DBagRep> root(BuildMaterialSampler());
    OrbExportToGltf exporter;
    KOVSupport support;
    testing::internal::CaptureStdout();
    const long status = exporter.Export(path_.c_str(), *root.get(), support, OrbGltfExportSettings());
    printed_ = testing::internal::GetCapturedStdout();
    unsetenv(kVendorVariable);
    ASSERT_EQ(status, 0) << printed_;
    model_ = LoadWrittenModel(path_, false);
  }

  // The extensions of the material on tile i.
  Names TileExtensions(int tile) const {
    const tinygltf::Material& m = TileMaterial(tile);
    Names names;
    for (const auto& [name, value] : m.extensions) names.insert(name);
    return names;
  }
  const tinygltf::Material& TileMaterial(int tile) const {
    const tinygltf::Node& node = model_.nodes.at(tile);
    return model_.materials.at(model_.meshes.at(node.mesh).primitives.at(0).material);
  }

  TempDirectory directory_;
  const std::string path_ = directory_.File("materials.gltf");
  std::string printed_;
  tinygltf::Model model_;
};

TEST_P(MaterialSamplerExport, EachTileGetsItsMaterial) {
  ASSERT_EQ(model_.nodes.size(), 8u);  // seven tiles and the root
  const bool vendor = GetParam().vendor;
  const Names specular = {"KHR_materials_specular"};
  const Names everyKhr = {"KHR_materials_transmission", "KHR_materials_translucency", "KHR_materials_ior",
                          "KHR_materials_specular",     "KHR_materials_sheen",        "KHR_materials_clearcoat",
                          "KHR_materials_volume"};
  const Names texturedKhr = {"KHR_materials_transmission", "KHR_materials_translucency", "KHR_materials_specular",
                             "KHR_materials_sheen", "KHR_materials_clearcoat"};
  Names withVendor = specular;
  if (vendor) withVendor.insert({"KBX_materials_sss", "KBX_materials_anisotropy"});
  Names texturedAll = texturedKhr;
  if (vendor) texturedAll.insert("KBX_materials_anisotropy");
  const Names expected[] = {specular, {}, specular, {}, everyKhr, texturedAll, withVendor};
  for (int tile = 0; tile < 7; ++tile) {
    SCOPED_TRACE(tile);
    EXPECT_EQ(TileExtensions(tile), expected[tile]);
    EXPECT_TRUE(TileMaterial(tile).doubleSided);
  }
  EXPECT_EQ(TileMaterial(1).alphaMode, "BLEND");
  EXPECT_GE(TileMaterial(1).normalTexture.index, 0);
  EXPECT_GE(TileMaterial(2).pbrMetallicRoughness.baseColorTexture.index, 0);  // the legacy texture
  const tinygltf::Material& textured = TileMaterial(5);
  EXPECT_GE(textured.pbrMetallicRoughness.baseColorTexture.index, 0);
  EXPECT_GE(textured.pbrMetallicRoughness.metallicRoughnessTexture.index, 0);
  EXPECT_GE(textured.normalTexture.index, 0);
  EXPECT_GE(textured.emissiveTexture.index, 0);
  EXPECT_EQ(TileMaterial(4).emissiveFactor, (std::vector<double>{1, SrgbToLinear(0.5f) * 2, 0}));  // clamped

  Names used(model_.extensionsUsed.begin(), model_.extensionsUsed.end());
  Names listed = {"KHR_texture_transform"};
  for (const Names& names : expected) listed.insert(names.begin(), names.end());
  EXPECT_EQ(used, listed);
}

TEST_P(MaterialSamplerExport, PassesTheValidator) {
  if (!ValidatorAvailable()) GTEST_SKIP() << "the glTF validator is not installed";
  ExpectValidGltf(path_, kIntendedWarnings);
}

INSTANTIATE_TEST_SUITE_P(Variants, MaterialSamplerExport,
                         testing::Values(Variant{"KHR extensions", false}, Variant{"vendor extensions too", true}),
                         [](const testing::TestParamInfo<Variant>& info) { return info.param.vendor ? "Vendor" : "Khr"; });
}  // namespace
