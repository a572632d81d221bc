// Physically based host materials as glTF metallic-roughness materials with
// the KHR material extensions and the two vendor extensions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ColorConversion.h"
#include "ExportDocument.h"
#include "HostMaterials.h"
#include "OrbMaterialApplicationInfo.h"
#include "OrbMaterialStrings.h"
#include "TextureTranslator.h"

namespace {
using namespace orbtest;
using nlohmann::json;
namespace S = OrbMaterialStrings;

constexpr char kVendorVariable[] = "_GLTF_EXPORT_UNOFFICIAL_EXTENSIONS";
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();
// A double, like the real numbers that ToJson reads out of an extension, so that the two can be
// compared exactly.
const double kLinHalf = SrgbToLinear(0.5f);

// A scalar has one value, a colour three.
struct Parameter {
  const char* name;
  std::vector<float> values;
};

// Sets the vendor variable while it lives.
class VendorExtensionsEnabled {
public:
  VendorExtensionsEnabled() { setenv(kVendorVariable, "", 1); }
  ~VendorExtensionsEnabled() { unsetenv(kVendorVariable); }
};

// An extension object as JSON; a textureInfo inside it becomes "texture" (with
// its scale when it has one) once its index is checked.
json ToJson(const tinygltf::Value& value, std::size_t textureCount) {
  // An object with an "index" key is taken for a textureInfo and ends the recursion; other objects
  // are converted key by key.
  if (value.IsObject()) {
    if (value.Has("index")) {
      const int index = value.Get("index").GetNumberAsInt();
      EXPECT_TRUE(index >= 0 && std::size_t(index) < textureCount) << index;
      // Required of every textureInfo met here, because the returned text no longer shows whether
      // the transform was written.
      EXPECT_TRUE(value.Get("extensions").Has("KHR_texture_transform"));
      // The clearcoat normal texture thus becomes {"texture": 1.0}, while a textureInfo without a
      // scale becomes the plain string.
      return value.Has("scale") ? json{{"texture", value.Get("scale").GetNumberAsDouble()}} : json("texture");
    }
    // Made explicitly an object, since a default json is null and an extension without members
    // would then compare as null.
    json object = json::object();
    for (const std::string& key : value.Keys()) object[key] = ToJson(value.Get(key), textureCount);
    return object;
  }
  if (value.IsArray()) {
    json array = json::array();
    for (std::size_t i = 0; i < value.ArrayLen(); ++i) array.push_back(ToJson(value.Get(int(i)), textureCount));
    return array;
  }
  // Integers and reals keep their kinds, yet json counts 1 and 1.0 as equal, so a test that cares
  // about the kind must ask the tinygltf value itself.
  if (value.IsInt()) return value.Get<int>();
  if (value.IsReal()) return value.Get<double>();
  // No expected value contains this text, so an unforeseen type makes the comparison fail.
  return "unexpected value type";
}

// Each test gets a new document, but repeated calls of Translate within one test add to the same
// document, so counts of textures and images accumulate.
class PbrMappingTest : public testing::Test {
protected:
  // A material of the host's physically based model with the values set and a
  // texture on each textured parameter, translated into the document.
  const tinygltf::Material& Translate(const std::vector<Parameter>& values,
                                      const std::vector<const char*>& textured = {}) {
    HostRef<OrbMaterial> material = MakeMaterial(PbrModel());
    for (const Parameter& p : values) SetValues(material.get(), p.name, p.values);
    for (const char* name : textured) SetTexture(material.get(), name, texture);
    return TranslateHost(std::move(material));
  }
  const tinygltf::Material& TranslateHost(HostRef<OrbMaterial> material) {
    // The application shows the material, as in an export; both live as long as the document.
    HostRef<KOVGraphicMaterial> wrapper = MakeGraphicMaterial(9, material.get());
    // The translator is given this element's address. Appending to a deque leaves references to
    // its elements valid, so applications from earlier calls stay where they are.
    OrbMaterialApplication& application = applications.emplace_back();
    application.SetGraphicMaterial(wrapper.get());
    graphicMaterials.push_back(std::move(wrapper));
    testing::internal::CaptureStdout();  // the packer's lines for channels without texture
    const int index =
        document.materialTranslator.TranslateMaterial(material.get(), OrbMaterialApplicationInfo(&application, &uv));
    // Ends the capture, and keeps only the text of the latest translation.
    printed = testing::internal::GetCapturedStdout();
    // The reference points into the model's vector of materials, which the next translation may
    // reallocate; callers therefore fetch a new one for each case and do not keep the old.
    return document.model->materials.at(index);
  }
  std::optional<json> Extension(const tinygltf::Material& m, const std::string& name) const {
    const auto found = m.extensions.find(name);
    // An empty optional means that the extension is absent, which differs from an extension that
    // is present without members.
    if (found == m.extensions.end()) return {};
    return ToJson(found->second, document.model->textures.size());
  }
  const tinygltf::Image& ImageOf(const tinygltf::TextureInfo& info) const {
    // The texture's source is looked up in the translator's own images, not in the model's. An
    // index of -1, meaning no texture, makes at() throw, so the test fails instead of reading
    // elsewhere.
    return document.textureTranslator.images.at(document.model->textures.at(info.index).source);
  }

  // Red, green, blue of 2 x 1 pixels: a scalar reads the red.
  const IOrbTexturePtr texture = MakeTexture(2, 1, KOVPixelRGB8, {128, 64, 32, 255, 0, 0});
  std::deque<HostRef<KOVGraphicMaterial>> graphicMaterials;
  std::deque<OrbMaterialApplication> applications;
  // Declared after the wrappers and applications, because members are destroyed in reverse order
  // and the document thus goes before the objects its translator was given.
  ExportDocument document;
  KOV3x3Matrix uv;
  std::string printed;
};

TEST_F(PbrMappingTest, ModelWithoutParametersGivesTheDefaults) {
  // No thin-walled flag either: it counts as thin-walled, so no volume.
  const OrbMaterialModel bare(OrbMaterialModelVersion::TypeDesc(OrbMaterialModelVersion::Type::Orbu_KBXPBR,
                                                                OrbMaterialModelVersion::Release::R4230),
                              {});
  // Calls TranslateHost directly, since Translate would build the material from the full model, in
  // which the parameters exist with the host's values.
  const tinygltf::Material& m = TranslateHost(MakeMaterial(&bare));
  EXPECT_EQ(m.pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(m.alphaMode, "OPAQUE");
  EXPECT_EQ(m.pbrMetallicRoughness.roughnessFactor, 1);
  EXPECT_EQ(m.pbrMetallicRoughness.metallicFactor, 0);
  EXPECT_EQ(m.emissiveFactor, (std::vector<double>{0, 0, 0}));
  EXPECT_TRUE(m.doubleSided);
  // Transmission, sheen, clearcoat, volume and the rest must all stay out, so the specular
  // extension is the only entry.
  EXPECT_EQ(m.extensions.size(), 1u);
  EXPECT_EQ(Extension(m, "KHR_materials_specular"),
            (json{{"specularFactor", 1.0}, {"specularColorFactor", {1.0, 1.0, 1.0}}}));
  EXPECT_TRUE(document.model->textures.empty());
}

TEST_F(PbrMappingTest, CoreMaterial) {
  // Kept as float: the expected factors are floats widened to double and compared exactly. An
  // expected 0.2 written as double would differ from 0.2f, which is about 0.200000003.
  const float lin = SrgbToLinear(0.5f);
  // Each row names only the parameters it changes, and the expected columns state the whole core
  // material, so an unwanted effect on another factor shows as well. In the emission row red is 2
  // x 1, clamped to 1, and green 2 x 0.214, about 0.428, which stays.
  const struct {
    const char* what;
    std::vector<Parameter> values;
    std::vector<double> baseColor;
    const char* alphaMode;
    double roughness, metallic;
    std::vector<double> emissive;
  } cases[] = {
      {"host defaults", {}, {1, 1, 1, 1}, "OPAQUE", 1, 0, {0, 0, 0}},
      {"albedo", {{S::g_albedo, {0.5f, 1, 0}}}, {lin, 1, 0, 1}, "OPAQUE", 1, 0, {0, 0, 0}},
      {"cut-out opacity", {{S::g_cutoutOpacity, {0.4f}}}, {1, 1, 1, 0.4f}, "BLEND", 1, 0, {0, 0, 0}},
      {"roughness and metallic",
       {{S::g_roughness, {0.25f}}, {S::g_metallic, {0.2f}}},
       {1, 1, 1, 1},
       "OPAQUE",
       0.25,
       0.2f,
       {0, 0, 0}},
      // glTF factors end at 1: 2 x (1, 0.5, 0) is clamped.
      {"emission",
       {{S::g_emissionColor, {1, 0.5f, 0}}, {S::g_emissionValue, {2}}},
       {1, 1, 1, 1},
       "OPAQUE",
       1,
       0,
       {1, lin * 2, 0}},
      {"negative emission", {{S::g_emissionValue, {-1}}}, {1, 1, 1, 1}, "OPAQUE", 1, 0, {0, 0, 0}},
      // Numbers that are not finite take the defaults.
      {"not finite",
       {{S::g_albedo, {kNaN, 0.5f, kInfinity}},
        {S::g_cutoutOpacity, {kNaN}},
        {S::g_roughness, {kNaN}},
        {S::g_metallic, {kInfinity}},
        {S::g_emissionValue, {kNaN}}},
       {1, lin, 1, 1},
       "OPAQUE",
       1,
       0,
       {0, 0, 0}},
      {"infinite emission", {{S::g_emissionValue, {kInfinity}}}, {1, 1, 1, 1}, "OPAQUE", 1, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tinygltf::Material& m = Translate(c.values);
    EXPECT_EQ(m.pbrMetallicRoughness.baseColorFactor, c.baseColor);
    EXPECT_EQ(m.alphaMode, c.alphaMode);
    // The cut-off only matters for the "MASK" mode, so it keeps glTF's default even where the mode
    // is "BLEND".
    EXPECT_EQ(m.alphaCutoff, 0.5);
    EXPECT_EQ(m.pbrMetallicRoughness.roughnessFactor, c.roughness);
    EXPECT_EQ(m.pbrMetallicRoughness.metallicFactor, c.metallic);
    EXPECT_EQ(m.emissiveFactor, c.emissive);
    EXPECT_TRUE(m.doubleSided);
    // tinygltf marks a missing texture with index -1.
    EXPECT_EQ(m.pbrMetallicRoughness.baseColorTexture.index, -1);
    EXPECT_EQ(m.pbrMetallicRoughness.metallicRoughnessTexture.index, -1);
    EXPECT_EQ(m.emissiveTexture.index, -1);
    EXPECT_EQ(m.normalTexture.index, -1);
  }
  // Checked after the loop, so it covers the textures of all rows together.
  EXPECT_TRUE(document.model->textures.empty());
}

// One row per extension and case: not written, written untextured, written textured.
TEST_F(PbrMappingTest, Extensions) {
  // Host millimetres become metres. The product is formed in float before it is widened, so that
  // its rounding matches the exported value in an exact comparison.
  const double distance = 500.0f * 0.001f;
  // A row checks one extension and says nothing about the others that its material may cause.
  // Where a slot is textured the expected factors mostly turn to 1, even for a neighbouring value
  // without a texture of its own: an anisotropy texture lifts the rotation from 0.3 to 1 too.
  // Sheen differs: its weight is multiplied into the colour, so weight 0.5 and colour (1, 0.5, 0)
  // give (0.5, about 0.107, 0), and the weight stays in the colour factor beside a texture.
  const struct {
    const char* what;
    std::vector<Parameter> values;
    // A texture on one parameter can fill more than one slot of the extension: with only the sheen
    // roughness textured, both the colour and the roughness texture are expected.
    std::vector<const char*> textured;
    // True for the rows that run with the vendor variable set. The "not enabled" rows give values
    // that would otherwise call for the extension, so that only the missing variable can keep it
    // out.
    bool vendor;
    const char* extension;
    // Left empty where the extension must not appear at all. That happens when its weight is zero
    // or negative, as for translucency -1, when the value is glTF's default, as for an index of
    // refraction of 1.5, or when the value is a NaN index of refraction. An index above 10000 is
    // still written, as 0.
    std::optional<json> expected;
  } cases[] = {
      {"no transmission", {}, {}, false, "KHR_materials_transmission", {}},
      {"transmission", {{S::g_transparency, {0.3f}}}, {}, false, "KHR_materials_transmission",
       json{{"transmissionFactor", double{0.3f}}}},
      {"transmission textured", {}, {S::g_transparency}, false, "KHR_materials_transmission",
       json{{"transmissionFactor", 1.0}, {"transmissionTexture", "texture"}}},
      {"no translucency", {{S::g_translucency, {-1}}}, {}, false, "KHR_materials_translucency", {}},
      {"translucency", {{S::g_translucency, {0.6f}}}, {}, false, "KHR_materials_translucency",
       json{{"translucencyFactor", double{0.6f}}}},
      {"translucency textured", {{S::g_translucency, {0.6f}}}, {S::g_translucency}, false,
       "KHR_materials_translucency", json{{"translucencyFactor", 1.0}, {"translucencyTexture", "texture"}}},
      {"ior 1.5", {}, {}, false, "KHR_materials_ior", {}},
      {"ior", {{S::g_ior, {1.45f}}}, {}, false, "KHR_materials_ior", json{{"ior", double{1.45f}}}},
      {"ior above 10000", {{S::g_ior, {20000}}}, {}, false, "KHR_materials_ior", json{{"ior", 0.0}}},
      {"ior not a number", {{S::g_ior, {kNaN}}}, {}, false, "KHR_materials_ior", {}},
      {"ior -infinity", {{S::g_ior, {-kInfinity}}}, {}, false, "KHR_materials_ior", {}},
      {"no specular", {{S::g_specular, {0}}}, {}, false, "KHR_materials_specular", {}},
      {"specular", {{S::g_specular, {0.5f}}, {S::g_specularTint, {0.5f, 0.5f, 0.5f}}}, {}, false,
       "KHR_materials_specular", json{{"specularFactor", 0.5}, {"specularColorFactor", {kLinHalf, kLinHalf, kLinHalf}}}},
      {"specular textured", {{S::g_specular, {0.5f}}, {S::g_specularTint, {0.5f, 0.5f, 0.5f}}},
       {S::g_specular, S::g_specularTint}, false, "KHR_materials_specular",
       json{{"specularFactor", 1.0},
            {"specularColorFactor", {1.0, 1.0, 1.0}},
            {"specularTexture", "texture"},
            {"specularColorTexture", "texture"}}},
      // A slot is translated before its extension is decided on.
      {"specular 0 with a tint texture", {{S::g_specular, {0}}}, {S::g_specularTint}, false,
       "KHR_materials_specular", {}},
      {"no sheen", {{S::g_sheenColor, {1, 0, 0}}}, {S::g_sheenColor}, false, "KHR_materials_sheen", {}},
      {"sheen", {{S::g_sheen, {0.5f}}, {S::g_sheenColor, {1, 0.5f, 0}}, {S::g_sheenRoughness, {0.3f}}}, {}, false,
       "KHR_materials_sheen",
       json{{"sheenColorFactor", {0.5, double{float(kLinHalf) * 0.5f}, 0.0}}, {"sheenRoughnessFactor", double{0.3f}}}},
      {"sheen textured", {{S::g_sheen, {0.5f}}, {S::g_sheenRoughness, {0.3f}}}, {S::g_sheenRoughness}, false,
       "KHR_materials_sheen",
       json{{"sheenColorFactor", {0.5, 0.5, 0.5}},
            {"sheenRoughnessFactor", 1.0},
            {"sheenColorTexture", "texture"},
            {"sheenRoughnessTexture", "texture"}}},
      // The weight's own texture is not exported; it makes the weight 1.
      {"sheen weight textured", {{S::g_sheenColor, {0.5f, 0.5f, 0.5f}}}, {S::g_sheen}, false, "KHR_materials_sheen",
       json{{"sheenColorFactor", {kLinHalf, kLinHalf, kLinHalf}}, {"sheenRoughnessFactor", 1.0}}},
      {"no clearcoat", {{S::g_clearcoatRoughness, {0.5f}}}, {S::g_clearcoatNormal}, false, "KHR_materials_clearcoat",
       {}},
      {"clearcoat", {{S::g_clearcoat, {0.8f}}}, {S::g_clearcoatNormal}, false, "KHR_materials_clearcoat",
       json{{"clearcoatFactor", double{0.8f}},
            {"clearcoatRoughnessFactor", 0.0},
            {"clearcoatNormalTexture", {{"texture", 1.0}}}}},
      {"clearcoat textured", {{S::g_clearcoatRoughness, {0.5f}}}, {S::g_clearcoat, S::g_clearcoatRoughness}, false,
       "KHR_materials_clearcoat",
       json{{"clearcoatFactor", 1.0},
            {"clearcoatRoughnessFactor", 1.0},
            {"clearcoatTexture", "texture"},
            {"clearcoatRoughnessTexture", "texture"}}},
      {"thin-walled", {{S::g_attenuationDistance, {500}}}, {}, false, "KHR_materials_volume", {}},
      // The host's infinite distance is glTF's default, so it is left out.
      {"volume, no attenuation", {{S::g_thinWalled, {0}}}, {}, false, "KHR_materials_volume",
       json{{"thicknessFactor", 1}, {"attenuationColor", {1.0, 1.0, 1.0}}}},
      {"volume", {{S::g_thinWalled, {0}}, {S::g_attenuationDistance, {500}}, {S::g_attenuationColor, {0.5f, 0.5f, 0.5f}}},
       {}, false, "KHR_materials_volume",
       json{{"thicknessFactor", 1},
            {"attenuationDistance", distance},
            {"attenuationColor", {kLinHalf, kLinHalf, kLinHalf}}}},
      {"volume, distance not a number", {{S::g_thinWalled, {0}}, {S::g_attenuationDistance, {kNaN}}}, {}, false,
       "KHR_materials_volume",
       json{{"thicknessFactor", 1}, {"attenuationDistance", 1000.0000610351562}, {"attenuationColor", {1.0, 1.0, 1.0}}}},
      {"volume, no distance", {{S::g_thinWalled, {0}}, {S::g_attenuationDistance, {0}}}, {}, false,
       "KHR_materials_volume", {}},
      {"subsurface, not enabled", {{S::g_subsurfaceColor, {1, 1, 1}}}, {}, false, "KBX_materials_sss", {}},
      {"subsurface, black", {{S::g_subsurfaceAnisotropy, {0.5f}}}, {}, true, "KBX_materials_sss", {}},
      {"subsurface", {{S::g_subsurfaceAnisotropy, {0.25f}}, {S::g_subsurfaceColor, {0.5f, 0, 0}}}, {}, true,
       "KBX_materials_sss", json{{"subsurfaceAnisotropy", 0.25}, {"subsurfaceColor", {kLinHalf, 0.0, 0.0}}}},
      {"anisotropy, not enabled", {{S::g_anisotropy, {0.5f}}}, {}, false, "KBX_materials_anisotropy", {}},
      {"anisotropy 0 with a rotation", {{S::g_anisotropyRotation, {0.3f}}}, {}, true, "KBX_materials_anisotropy", {}},
      {"anisotropy", {{S::g_anisotropy, {0.5f}}, {S::g_anisotropyRotation, {0.3f}}}, {}, true,
       "KBX_materials_anisotropy", json{{"anisotropyFactor", 0.5}, {"anisotropyRotationFactor", double{0.3f}}}},
      {"anisotropy textured", {{S::g_anisotropyRotation, {0.3f}}}, {S::g_anisotropy}, true,
       "KBX_materials_anisotropy",
       json{{"anisotropyFactor", 1.0}, {"anisotropyRotationFactor", 1.0}, {"anisotropyTexture", "texture"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Created inside the loop, so the variable is removed at the end of each row and cannot leak
    // into the next one. It must exist before Translate runs.
    std::optional<VendorExtensionsEnabled> vendor;
    if (c.vendor) vendor.emplace();
    const tinygltf::Material& m = Translate(c.values, c.textured);
    // Comparing optionals covers both outcomes: two empty ones are equal, and an empty one never
    // equals a written extension.
    EXPECT_EQ(Extension(m, c.extension), c.expected);
    if (c.extension == std::string("KHR_materials_volume") && c.expected) {
      // The comparison above would accept 1.0 as well, because json treats the two as equal, so
      // the integer type is checked on the tinygltf value.
      EXPECT_TRUE(m.extensions.at(c.extension).Get("thicknessFactor").IsInt());
    }
  }
}

// A texture that no written extension refers to still enters the document.
TEST_F(PbrMappingTest, SlotsAreTranslatedWhetherOrNotTheirExtensionIsWritten) {
  // The sheen weight keeps the host's default, under which the extension is left out although its
  // colour has a texture.
  const tinygltf::Material& m = Translate({}, {S::g_sheenColor});
  EXPECT_FALSE(Extension(m, "KHR_materials_sheen"));
  EXPECT_EQ(document.model->textures.size(), 1u);
  EXPECT_EQ(document.textureTranslator.images.size(), 1u);
}

// Where a slot has a texture, the image carries the untextured channels too, so
// the factors are 1 (glTF multiplies factor and texture).
TEST_F(PbrMappingTest, TexturedSlotsCarryTheirValuesInTheImage) {
  {
    SCOPED_TRACE("albedo untextured, opacity textured");
    // Only the opacity has a texture, so the albedo has to reach the image as a constant colour;
    // left in the factor as well, it would be applied twice.
    const tinygltf::Material& m = Translate({{S::g_albedo, {0.5f, 0.5f, 0.5f}}, {S::g_cutoutOpacity, {0.4f}}},
                                            {S::g_cutoutOpacity});
    EXPECT_EQ(m.pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(m.alphaMode, "BLEND");
    const tinygltf::Image& image = ImageOf(m.pbrMetallicRoughness.baseColorTexture);
    ASSERT_EQ(image.component, 4);
    // The colour goes from sRGB 0.5 to linear and back, because glTF reads base colour textures as
    // sRGB. The expectation takes the same way, so it includes the same rounding.
    const unsigned char rgb = toByte(encode(SrgbToLinear(0.5f)));  // the sRGB value back
    // A scalar reads the red channel: 128 in the first pixel and 255 in the second. Alpha is
    // linear, so it is not encoded.
    const unsigned char alpha = toByte(128 / 255.0f);
    EXPECT_EQ(image.image, (std::vector<unsigned char>{rgb, rgb, rgb, alpha, rgb, rgb, rgb, 255}));
  }
  {
    SCOPED_TRACE("roughness textured, metallic untextured");
    // Metallic has no texture but shares the image with roughness, so its 0.2 moves into the
    // pixels and its factor becomes 1.
    const tinygltf::Material& m = Translate({{S::g_metallic, {0.2f}}}, {S::g_roughness});
    EXPECT_EQ(m.pbrMetallicRoughness.roughnessFactor, 1);
    EXPECT_EQ(m.pbrMetallicRoughness.metallicFactor, 1);
    const tinygltf::Image& image = ImageOf(m.pbrMetallicRoughness.metallicRoughnessTexture);
    ASSERT_EQ(image.component, 3);
    const unsigned char metallic = toByte(0.2f);
    const unsigned char roughness = toByte(128 / 255.0f);
    // glTF reads roughness from green and metallic from blue. Red is unused and stays 0, and
    // metallic is the same in both pixels.
    EXPECT_EQ(image.image, (std::vector<unsigned char>{0, roughness, metallic, 0, 255, metallic}));
  }
  {
    SCOPED_TRACE("emission textured");
    const tinygltf::Material& m = Translate({{S::g_emissionValue, {0.5f}}}, {S::g_emissionColor});
    EXPECT_GE(m.emissiveTexture.index, 0);
    // Unlike the slots above, the emission value stays in the factor, where glTF multiplies it
    // with the texture: 0.5 for each channel instead of 1.
    EXPECT_EQ(m.emissiveFactor, (std::vector<double>{0.5, 0.5, 0.5}));
  }
}

// The specular weight is read from the alpha channel, as KHR_materials_specular says.
TEST_F(PbrMappingTest, SpecularTextureIsTheAlphaOfAnRgbaImage) {
  const tinygltf::Material& m = Translate({}, {S::g_specular});
  // Read from the raw extension, because ToJson replaces the index that is needed here to find the
  // image.
  const tinygltf::Value& specularTexture = m.extensions.at("KHR_materials_specular").Get("specularTexture");
  const tinygltf::Image& image =
      document.textureTranslator.images.at(document.model->textures.at(specularTexture.Get("index").GetNumberAsInt()).source);
  ASSERT_EQ(image.component, 4);
  const unsigned char specular = toByte(128 / 255.0f);
  // The tint has no texture, so red, green and blue stay 0, and the weight varies from 128 to 255
  // in alpha alone.
  EXPECT_EQ(image.image, (std::vector<unsigned char>{0, 0, 0, specular, 0, 0, 0, 255}));
}

// The opacity value is left at the host's default and the alpha factor is 1, so the texture by
// itself must be enough to choose "BLEND"; with "OPAQUE" a viewer would ignore the image's alpha.
TEST_F(PbrMappingTest, OpacityTextureBlendsAtFullAlpha) {
  const tinygltf::Material& m = Translate({}, {S::g_cutoutOpacity});
  EXPECT_EQ(m.pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(m.alphaMode, "BLEND");
  EXPECT_EQ(ImageOf(m.pbrMetallicRoughness.baseColorTexture).component, 4);
}
}  // namespace
