// Every glTF material as a physically based host material on its application:
// alpha modes, the core properties and the five KHR material extensions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GltfFixture.h"
#include "ImportContext.h"
#include "ImportLoader.h"
#include "ImportMessages.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVPixelImage.h"
#include "MaterialInspect.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialStrings.h"
#include "PngFixture.h"

using namespace orbtest;
using nlohmann::json;
using namespace OrbMaterialStrings;

namespace {
// Expected attenuation distance wherever a case gives none. Infinity equals itself, so the exact
// comparison in expectParameter works for it too.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Image 0: 2x1 RGBA (10, 20, 30, 40), (50, 60, 70, 80); image 1: 1x1 RGBA
// (1, 2, 3, 4). Texture 0 shows image 0 with sampler 0 (nearest), texture 1
// image 1 without a sampler.
GltfFixture texturedDocument(const json& materials) {
  GltfFixture f;
  // The bytes all differ, so a wrong channel or image shows in the result: channel 2 of image 0 is
  // {30, 70}, channel 1 is {20, 60}, and channel 3 of image 1 is {4}.
  f.doc["images"] = {{{"uri", orbtest::PngDataUri(2, 1, 4, {10, 20, 30, 40, 50, 60, 70, 80})}},
                     {{"uri", orbtest::PngDataUri(1, 1, 4, {1, 2, 3, 4})}}};
  f.doc["samplers"] = {{{"magFilter", 9728}, {"minFilter", 9728}}};
  f.doc["textures"] = {{{"source", 0}, {"sampler", 0}}, {{"source", 1}}};
  f.doc["materials"] = materials;
  return f;
}

// The image and material passes over a document, with their messages.
struct Converted {
  // Loading runs before the capture starts, so messages holds the output of the two passes alone.
  // ImportVerbosity is a global, hence it is set just before them and put back to 1 for the tests
  // that follow.
  explicit Converted(const GltfFixture& f, int verbosity = 1) {
    EXPECT_TRUE(LoadGltfModel(model, f.Write("materials.gltf")));
    ImportVerbosity = verbosity;
    testing::internal::CaptureStderr();
    // Images go first because the materials' textures show entries of context.images, which
    // expectParameter later compares by pointer.
    context.ConvertImages(model);
    context.ConvertMaterials(model);
    messages = testing::internal::GetCapturedStderr();
    ImportVerbosity = 1;
  }
  // The reference is borrowed from the application in the context, so it must not outlive this
  // Converted. An index past the last material throws from at() instead of reading out of bounds.
  const OrbMaterial& Material(int i) const { return *orbtest::MaterialOf(context.materialApplications.at(i)); }
  // Returns false when the named parameter carries no UV transform. Tests rely on that to tell
  // "none" from an identity matrix.
  bool Transform(int i, const char* name, KOV3x3Matrix& transform) const {
    return orbtest::UVTransformOf(context.materialApplications.at(i), Material(i), name, transform);
  }

  tinygltf::Model model;
  // Holds the results of both passes: images, single-channel extracts, textures and applications.
  // They end with this object, which the live object count in
  // ApplicationsMapSlotOneOntoTheDefaultSet depends on.
  ImportContext context;
  std::string messages;
};

// What one parameter holds: its value (one or three floats, or one integer),
// and its texture: none (image -1), image k whole (channel -1), or channel c
// of image k.
struct Expected {
  const char* parameter;
  // May stay empty, as for the normal maps: then the value goes unchecked and just the texture is
  // compared. An integer entry needs one element, since value[0] is read without a size check.
  std::vector<float> value;
  int image = -1;
  // Byte offset within an RGBA pixel, 0 to 3. It has a meaning only when image is not negative.
  int channel = -1;
  bool integer = false;
};

// Checks the value first, then the texture. The parameter name and the caller's text in where
// identify the failing entry, since many entries run through these same lines.
void expectParameter(const Converted& converted, int material, const Expected& e, const std::string& where) {
  const OrbMaterial& m = converted.Material(material);
  // Tested before the sizes, because an integer entry also has one element and would otherwise be
  // read as a float.
  if (e.integer) {
    EXPECT_EQ(Value1i(m, e.parameter), static_cast<int>(e.value[0])) << where;
  } else if (e.value.size() == 1) {
    EXPECT_EQ(Value1f(m, e.parameter), e.value[0]) << where;
  } else if (e.value.size() == 3) {
    EXPECT_EQ(Value3f(m, e.parameter), (std::array<float, 3>{e.value[0], e.value[1], e.value[2]})) << where;
  }
  const KOVPixelImage* image = TextureImageOf(m, e.parameter);
  // The order of these branches matters: no texture, then a whole image under a colour factor
  // other than white, then a whole image shown as it is, then a single channel.
  if (e.image < 0) {
    EXPECT_EQ(image, nullptr) << where;
  } else if (e.channel < 0 && e.value.size() == 3 && e.value != std::vector<float>{1, 1, 1}) {
    // A copy with the factor in its pixels (see ImportMaterialParametersTest).
    ASSERT_NE(image, nullptr) << where;
    // The copy has to be another object of the same size. Its pixel values are not compared here.
    EXPECT_NE(image, converted.context.images[e.image]) << where;
    EXPECT_EQ(image->GetByteSize(), converted.context.images[e.image]->GetByteSize()) << where;
  } else if (e.channel < 0) {
    // Compares pointers, not pixels: with a white factor or a scalar value the slot must show the
    // converted image itself.
    EXPECT_EQ(image, converted.context.images[e.image]) << where;
  } else {
    ASSERT_NE(image, nullptr) << where;
    const KOVPixelImage& whole = *converted.context.images[e.image];
    std::vector<unsigned char> component;
    // Starts at the wanted channel and steps one RGBA pixel at a time. For image 0 and channel 2
    // it reads bytes 2 and 6, giving {30, 70}, which must be the whole content of the
    // one-byte-per-pixel extract.
    for (std::size_t i = e.channel; i < whole.GetByteSize(); i += 4) component.push_back(whole.GetPixelsToRead()[i]);
    EXPECT_EQ(image->GetFormat(), KOVPixelL8) << where;
    EXPECT_EQ(PixelsOf(*image), component) << where;
  }
}
}  // namespace

TEST(ImportMaterials, AlphaModes) {
  struct Case {
    json material;
    int useAlpha, alphaTest;
  };
  // MASK turns on both switches and BLEND the alpha channel alone. A missing mode behaves as
  // OPAQUE, and mode names are matched with their case, so "blend" has no effect.
  const Case cases[] = {{json::object(), 0, 0},
                        {{{"alphaMode", "OPAQUE"}}, 0, 0},
                        {{{"alphaMode", "MASK"}, {"alphaCutoff", 0.2}}, 1, 1},
                        {{{"alphaMode", "BLEND"}}, 1, 0},
                        {{{"alphaMode", "blend"}}, 0, 0}};  // not written: the model's defaults
  json materials = json::array();
  // Pushed in table order, so material i belongs to case i in the loop below.
  for (const Case& c : cases) materials.push_back(c.material);
  GltfFixture f;
  f.doc["materials"] = materials;
  const Converted converted(f);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Value1i(converted.Material(i), g_UseAlphaDiffuseChannel), cases[i].useAlpha) << i;
    EXPECT_EQ(Value1i(converted.Material(i), g_IsAlphaTestEnabled), cases[i].alphaTest) << i;
  }
}

TEST(ImportMaterials, CorePropertiesWithoutTexturesAreValuesOnly) {
  GltfFixture f;
  // The second material names occlusion texture 0 although the document has no textures. The exact
  // message check below shows that this passes without a warning.
  f.doc["materials"] = {json::object(),
                        {{"pbrMetallicRoughness",
                          {{"baseColorFactor", {0.2, 0.4, 0.6, 0.5}}, {"metallicFactor", 0.25}, {"roughnessFactor", 0.75}}},
                         {"emissiveFactor", {0.3, 0.6, 0.9}},
                         {"occlusionTexture", {{"index", 0}}}}};
  const Converted converted(f, 2);
  EXPECT_EQ(converted.messages, "Converting 0 Images:\nConverting 2 Materials:\n");
  // The emission strength is the mean of the three factors: 1.8 / 3 = 0.6. The sum is rounded to
  // float before the division, and the result is compared exactly with the converted value.
  const float emission = static_cast<float>(0.6 + 0.3 + 0.9) / 3;
  // Material 0 shows the defaults. Its emission is zero, so dividing the factor by its mean would
  // be 0 / 0; the colour is expected as plain black. In material 1 the quotients are about 0.5, 1
  // and 1.5 before Srgb, and the base colour's alpha of 0.5 does not show in the albedo.
  const std::vector<Expected> expected[] = {
      {{g_albedo, {1, 1, 1}}, {g_emissionValue, {0}}, {g_emissionColor, {0, 0, 0}}, {g_metallic, {1}},
       {g_roughness, {1}}, {g_normal, {}}},
      {{g_albedo, {Srgb(0.2), Srgb(0.4), Srgb(0.6)}}, {g_emissionValue, {emission}},
       // the factor over its mean, so that colour times strength is the factor again
       {g_emissionColor, {Srgb(0.3f / emission), Srgb(0.6f / emission), Srgb(0.9f / emission)}},
       {g_metallic, {0.25f}}, {g_roughness, {0.75f}}, {g_normal, {}}}};
  for (int i = 0; i < 2; ++i) {
    for (const Expected& e : expected[i]) expectParameter(converted, i, e, e.parameter);
    const OrbMaterial& m = converted.Material(i);
    // Without a texture the factor lives in the value and the modifier stays neutral, ones
    // followed by zeros. Metallic 0.25 therefore still has the modifier {1, 0}.
    EXPECT_EQ(Modifier3f(m, g_albedo), (std::array<float, 6>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Modifier1f(m, g_metallic), (std::array<float, 2>{1, 0}));
    // Asks for a transform on each parameter of the model, not just those listed above. A negative
    // result means that there is none.
    for (int p = 0; p < m.GetMaterialModel()->GetNumberOfParameters(); ++p) {
      KOV3x3Matrix t;
      EXPECT_LT(KOVMaterialApplicationOperations::GetImpl(converted.context.materialApplications[i])
                    ->GetParameterUVTransform(p, t),
                0);
    }
  }
  // Guards the expectation itself, since emission is computed in this test and not written as a
  // number.
  EXPECT_NEAR(emission, 0.6f, 1e-7f);
}

TEST(ImportMaterials, CoreTexturesWithChannelsTransformsAndSamplers) {
  // Shared by the base colour and normal textures, so that their matrices can be compared for
  // equality below.
  const json transform = {{"KHR_texture_transform", {{"rotation", 0.5}, {"scale", {2, 2}}}}};
  const GltfFixture f = texturedDocument(
      {{{"pbrMetallicRoughness",
         {{"baseColorFactor", {0.5, 0.5, 0.5, 1}},
          {"baseColorTexture", {{"index", 1}, {"extensions", transform}}},
          {"metallicFactor", 0.3},
          {"metallicRoughnessTexture", {{"index", 0}}}}},
        {"normalTexture", {{"index", 1}, {"scale", 0.5}, {"extensions", transform}}},
        {"emissiveFactor", {1, 1, 1}},
        {"emissiveTexture", {{"index", 0}}}},
       {{"pbrMetallicRoughness", {{"metallicRoughnessTexture", {{"index", 0}}}}}}});
  const Converted converted(f);
  EXPECT_EQ(converted.messages, "");
  // The grey base colour factor takes the copy branch of expectParameter, while the white emissive
  // factor must leave image 0 itself in the slot. glTF keeps metalness in blue and roughness in
  // green, hence channels 2 and 1. The missing roughnessFactor counts as 1.
  const std::vector<Expected> expected = {{g_albedo, {Srgb(0.5), Srgb(0.5), Srgb(0.5)}, 1},
                                          {g_normal, {}, 1},
                                          {g_emissionColor, {1, 1, 1}, 0},
                                          {g_metallic, {0.3f}, 0, 2},
                                          {g_roughness, {1}, 0, 1}};
  for (const Expected& e : expected) expectParameter(converted, 0, e, e.parameter);
  const OrbMaterial& m = converted.Material(0);
  // The albedo factor is already in the copy's pixels, so a modifier other than neutral would
  // apply it twice. Metallic shares its extract with other materials, so its factor 0.3 goes into
  // the modifier instead.
  EXPECT_EQ(Modifier3f(m, g_albedo), (std::array<float, 6>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(Modifier1f(m, g_metallic), (std::array<float, 2>{0.3f, 0}));
  EXPECT_EQ(Modifier1f(m, g_roughness), (std::array<float, 2>{1, 0}));
  // Metallic comes from texture 0, whose sampler says nearest. Albedo comes from texture 1, which
  // has no sampler and so falls back to linear.
  EXPECT_EQ(orbtest::SamplerOf(m, g_metallic).magFilter, OrbTextureFilterNearest);
  EXPECT_EQ(orbtest::SamplerOf(m, g_albedo).magFilter, OrbTextureFilterLinear);
  KOV3x3Matrix albedo, normal, metallic;
  ASSERT_TRUE(converted.Transform(0, g_albedo, albedo));
  ASSERT_TRUE(converted.Transform(0, g_normal, normal));
  EXPECT_FALSE(converted.Transform(0, g_metallic, metallic));
  // Scale 2 and rotation 0.5 radians combine to 2 * cos(0.5), about 1.755, in the first
  // coefficient.
  EXPECT_NEAR(albedo.GetCoefficient(0, 0), 2 * std::cos(0.5f), 1e-6f);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(normal.GetCoefficient(r, c), albedo.GetCoefficient(r, c));
  // Both materials share the two extracts of image 0.
  EXPECT_EQ(converted.context.singleChannelImages.size(), 2u);
  // Pointer equality across materials: the second one must reuse the extracts, although its
  // metallic factor is 1 and not 0.3.
  EXPECT_EQ(TextureImageOf(converted.Material(1), g_metallic), TextureImageOf(m, g_metallic));
  EXPECT_EQ(TextureImageOf(converted.Material(1), g_roughness), TextureImageOf(m, g_roughness));
}

TEST(ImportMaterials, Extensions) {
  struct Case {
    const char* name;
    json extensions;
    std::vector<Expected> expected;
  };
  // References to textures 0 and 1, which show images 0 and 1 in texturedDocument, so an expected
  // image number equals the texture index here.
  const json first = {{"index", 0}}, second = {{"index", 1}};
  // An absent extension and an empty one can differ: without sheen the parameters are 0, white and
  // 1, with an empty sheen object 1, black and 0. A volume clears thin-walled when its thickness
  // is above zero, so an empty volume and thickness 0 both keep it at 1. Attenuation distance
  // grows a thousandfold, 0.5 to 500. Specular and sheen roughness read alpha (channel 3),
  // clearcoat roughness green (channel 1), and transmission and clearcoat show the whole image. An
  // extension without a conversion changes nothing: ior stays 1.5 despite the 1.2.
  const Case cases[] = {
      {"none", json::object(),
       {{g_thinWalled, {1}, -1, -1, true}, {g_attenuationDistance, {kInfinity}}, {g_transparency, {0}},
        {g_specular, {1}}, {g_sheen, {0}}, {g_sheenColor, {1, 1, 1}}, {g_sheenRoughness, {1}}, {g_clearcoat, {0}}}},
      {"empty volume", {{"KHR_materials_volume", json::object()}},
       {{g_thinWalled, {1}, -1, -1, true}, {g_attenuationDistance, {kInfinity}}, {g_attenuationColor, {1, 1, 1}}}},
      {"volume",
       {{"KHR_materials_volume",
         {{"thicknessFactor", 0.1}, {"attenuationDistance", 0.5}, {"attenuationColor", {0.1, 0.2, 0.3}}}}},
       {{g_thinWalled, {0}, -1, -1, true},
        {g_attenuationDistance, {500}},
        {g_attenuationColor, {Srgb(0.1), Srgb(0.2), Srgb(0.3)}}}},
      {"volume without thickness", {{"KHR_materials_volume", {{"thicknessFactor", 0}}}},
       {{g_thinWalled, {1}, -1, -1, true}}},
      {"empty transmission", {{"KHR_materials_transmission", json::object()}}, {{g_transparency, {0}}}},
      {"transmission", {{"KHR_materials_transmission", {{"transmissionFactor", 0.4}, {"transmissionTexture", first}}}},
       {{g_transparency, {0.4f}, 0}}},
      {"empty specular", {{"KHR_materials_specular", json::object()}},
       {{g_specular, {1}}, {g_specularTint, {1, 1, 1}}}},
      {"specular",
       {{"KHR_materials_specular",
         {{"specularFactor", 0.5},
          {"specularTexture", first},
          {"specularColorFactor", {0.1, 0.2, 0.3}},
          {"specularColorTexture", second}}}},
       {{g_specular, {0.5f}, 0, 3}, {g_specularTint, {Srgb(0.1), Srgb(0.2), Srgb(0.3)}, 1}}},
      {"empty sheen", {{"KHR_materials_sheen", json::object()}},
       {{g_sheen, {1}}, {g_sheenColor, {0, 0, 0}}, {g_sheenRoughness, {0}}}},
      {"sheen",
       {{"KHR_materials_sheen",
         {{"sheenColorFactor", {1, 0.5, 0}},
          {"sheenColorTexture", first},
          {"sheenRoughnessFactor", 0.7},
          {"sheenRoughnessTexture", second}}}},
       {{g_sheenColor, {1, Srgb(0.5), 0}, 0}, {g_sheenRoughness, {0.7f}, 1, 3}}},
      {"empty clearcoat", {{"KHR_materials_clearcoat", json::object()}},
       {{g_clearcoat, {0}}, {g_clearcoatRoughness, {0}}, {g_clearcoatNormal, {}}}},
      {"clearcoat",
       {{"KHR_materials_clearcoat",
         {{"clearcoatFactor", 1},
          {"clearcoatTexture", first},
          {"clearcoatRoughnessFactor", 0.2},
          {"clearcoatRoughnessTexture", second},
          {"clearcoatNormalTexture", {{"index", 0}, {"scale", 0.5}}}}}},
       {{g_clearcoat, {1}, 0}, {g_clearcoatRoughness, {0.2f}, 1, 1}, {g_clearcoatNormal, {}, 0}}},
      {"unknown", {{"KHR_materials_ior", {{"ior", 1.2}}}}, {{g_ior, {1.5f}}}},
  };
  json materials = json::array();
  for (const Case& c : cases) materials.push_back({{"extensions", c.extensions}});
  const Converted converted(texturedDocument(materials));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    for (const Expected& e : cases[i].expected)
      expectParameter(converted, static_cast<int>(i), e, std::string(cases[i].name) + ": " + e.parameter);
  // One warning for the whole table, although two cases give a thicknessFactor, 0.1 and 0. The
  // unhandled KHR_materials_ior adds no message.
  EXPECT_EQ(converted.messages,
            "OrbGltfReader Warning: KHR_materials_volume thicknessFactor not yet supported for rasterizer\n");
}

TEST(ImportMaterials, ExtensionTexturesCarryNoTransform) {
  // The same extension that gives the core textures a matrix in
  // CoreTexturesWithChannelsTransformsAndSamplers.
  const json transformed = {{"index", 0}, {"extensions", {{"KHR_texture_transform", {{"rotation", 1}}}}}};
  const Converted converted(texturedDocument({{{"extensions", {{"KHR_materials_clearcoat",
                                                                {{"clearcoatTexture", transformed},
                                                                 {"clearcoatNormalTexture", transformed}}}}}}}));
  KOV3x3Matrix t;
  // Checked first, so that the missing clearcoat transform below cannot simply come from a missing
  // texture.
  EXPECT_NE(TextureImageOf(converted.Material(0), g_clearcoat), nullptr);
  EXPECT_FALSE(converted.Transform(0, g_clearcoat, t));
  EXPECT_FALSE(converted.Transform(0, g_clearcoatNormal, t));
}

TEST(ImportMaterials, MessagesByVerbosity) {
  const json materials = {{{"extensions",
                            {{"KHR_materials_sheen", {{"sheenRoughnessFactor", 0.5}, {"sheenColorFactor", {1, 1, 1}}}},
                             {"KHR_materials_volume", {{"thicknessFactor", 1}}}}}}};
  GltfFixture f;
  f.doc["materials"] = materials;
  // Level 2 adds headings, extensions and keys around the warning. Volume is reported before
  // sheen, whatever their order in the document, and the keys come out sorted because the JSON
  // library orders object members by name.
  EXPECT_EQ(Converted(f, 2).messages,
            "Converting 0 Images:\nConverting 1 Materials:\n"
            "Found a KHR_materials_volume extension\n  key = thicknessFactor\n"
            "OrbGltfReader Warning: KHR_materials_volume thicknessFactor not yet supported for rasterizer\n"
            "Found a KHR_materials_sheen extension\n  key = sheenColorFactor\n  key = sheenRoughnessFactor\n");
  EXPECT_EQ(Converted(f, 1).messages,
            "OrbGltfReader Warning: KHR_materials_volume thicknessFactor not yet supported for rasterizer\n");
  // Level 0 silences even the warning, but must not change the conversion: thickness 1 still
  // clears thin-walled.
  const Converted quiet(f, 0);
  EXPECT_EQ(quiet.messages, "");
  EXPECT_EQ(Value1i(quiet.Material(0), g_thinWalled), 0);
  GltfFixture none;
  const Converted empty(none, 2);
  EXPECT_EQ(empty.messages, "Converting 0 Images:\nConverting 0 Materials:\n");
  EXPECT_TRUE(empty.context.materialApplications.empty());
}

TEST(ImportMaterials, ApplicationsMapSlotOneOntoTheDefaultSet) {
  GltfFixture f;
  f.doc["materials"] = {json::object()};
  // Taken before the inner scope. When converted is destroyed at its end, the count must return to
  // this number, so a reference that the passes fail to release shows up as a difference.
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  {
    const Converted converted(f);
    const OrbMaterialApplication* application =
        KOVMaterialApplicationOperations::GetImpl(converted.context.materialApplications[0]);
    EXPECT_EQ(application->GetInheritanceMode(), 1u);
    EXPECT_EQ(application->GetPriority(), 0xFFFFFFFEu);
    // A negative index means that the slot has no mapping. The assertion stops the test before
    // such an index reaches GetMapping.
    const int mapping = application->GetMappingOnUVSlot(OrbMaterialEnum::UVSlot1);
    ASSERT_GE(mapping, 0);
    EXPECT_EQ(application->GetMapping(mapping).mappingType, 0);
    EXPECT_EQ(application->GetMapping(mapping).setName, KOVOrbTextureCoordinateSet::s_DefaultTCSet);
    EXPECT_EQ(converted.Material(0).GetReferenceCount(), 1u);  // held by its wrapper alone
    EXPECT_EQ(converted.Material(0).GetMaterialModel()->GetTypeDesc(),
              OrbMaterialModelVersion::TypeDesc(OrbMaterialModelVersion::Type::Orbu_KBXPBR,
                                                OrbMaterialModelVersion::Release::R4230));
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

// Slots that show the same pixels share one host texture, so that an export
// packs and writes them once; the sampler stays the slot's own.
TEST(ImportMaterials, SlotsOfOneImageAndChannelShareAHostTexture) {
  // Texture index 2 does not exist yet. It is appended below, which is early enough because the
  // document is written and loaded only when Converted is built.
  GltfFixture f = texturedDocument({{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}},
                                    {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 2}}}}}},
                                    {{"pbrMetallicRoughness", {{"metallicRoughnessTexture", {{"index", 2}}}}},
                                     {"emissiveTexture", {{"index", 0}}}}});
  f.doc["textures"].push_back({{"source", 0}});  // image 0 again, without a sampler
  const Converted converted(f);
  EXPECT_EQ(converted.messages, "");
  // Returns the host texture itself, not its image, so that equal pointers prove sharing. The
  // pointer stays null if the parameter has no texture.
  const auto texture = [&](int material, const char* name) {
    const OrbMaterial& m = converted.Material(material);
    IOrbTexturePtr t;
    m.GetParameterTexture(orbtest::ParameterOf(m, name), t);
    return t;
  };
  const IOrbTexturePtr whole = texture(0, g_albedo);
  ASSERT_TRUE(whole);
  // Textures 0 and 2 are separate glTF entries with different samplers, yet they show the same
  // image and must give one host texture. The emissive slot joins them although its material
  // states no emissiveFactor.
  EXPECT_EQ(texture(1, g_albedo), whole);
  EXPECT_EQ(texture(2, g_emissionColor), whole);
  const IOrbTexturePtr metallic = texture(2, g_metallic), roughness = texture(2, g_roughness);
  ASSERT_TRUE(metallic);
  ASSERT_TRUE(roughness);
  EXPECT_NE(metallic, whole);
  EXPECT_NE(metallic, roughness);
  // Image 0 whole, its blue channel and its green channel. Image 1 is used by no material here and
  // adds none.
  EXPECT_EQ(converted.context.textures.size(), 3u);
  // The shared texture must not carry the sampler along: the first slot keeps nearest, the second
  // gets the linear default.
  EXPECT_EQ(orbtest::SamplerOf(converted.Material(0), g_albedo).magFilter, OrbTextureFilterNearest);
  EXPECT_EQ(orbtest::SamplerOf(converted.Material(1), g_albedo).magFilter, OrbTextureFilterLinear);
}
