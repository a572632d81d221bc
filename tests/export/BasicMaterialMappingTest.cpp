// Host materials of the Basic model as glTF metallic-roughness materials, and
// the frame that every translated material goes through.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ExportDocument.h"
#include "HostMaterials.h"
#include "CheckReports.h"
#include "OrbMaterialApplicationInfo.h"
#include "OrbMaterialFactory.h"
#include "OrbMaterialStrings.h"

namespace {
using namespace orbtest;
namespace S = OrbMaterialStrings;

struct Parameter {
  const char* name;
  std::vector<float> values;
};

// Runs a host material through the document's translator and returns the glTF material that came
// out. The document lives for a whole test, so materials pile up in its model when a test
// translates several.
class TranslateMaterialTest : public testing::Test {
protected:
  const tinygltf::Material& Translate(const OrbMaterial* material) {
    const int index = document.materialTranslator.TranslateMaterial(material, info);
    // Every call must append a material of its own, even for null or an unsupported model, so the
    // index is that of the last one. The returned reference points into a growing vector: read it
    // before the next Translate.
    EXPECT_EQ(index, static_cast<int>(document.model->materials.size()) - 1);
    return document.model->materials.at(index);
  }
  // The result lies in the document and not in the local host material, so it can still be read
  // after this returns. Parameters not listed keep what MakeMaterial gave them.
  const tinygltf::Material& TranslateBasic(const std::vector<Parameter>& parameters) {
    const HostRef<OrbMaterial> material = MakeMaterial(BasicModel());
    for (const Parameter& p : parameters) SetValues(material.get(), p.name, p.values);
    return Translate(material.get());
  }
  // Exactly one check may have failed. Its condition text and its position in the translator's
  // source are compared too, so moving or rewording that check means updating the callers here.
  void ExpectOneReport(const char* kind, const char* condition, int line) {
    ASSERT_EQ(KOVGetCheckReports().size(), 1u);
    ExpectReport(KOVGetCheckReports()[0], kind, condition, "src/MaterialTranslator.cpp", line);
  }

  ExportDocument document;
  OrbMaterialApplication application;
  KOV3x3Matrix uv;
  // Built from the addresses of the two members above, which are initialised first because they
  // are declared first. A test can still change application before it calls Translate, as
  // BasicTextures does.
  OrbMaterialApplicationInfo info{&application, &uv};
};

// A metallic factor of 1 tells this material from a translated Basic one, which has 0.
// Double-sidedness is the one value here that departs from glTF's own defaults.
void ExpectDefaultMaterial(const tinygltf::Material& m) {
  EXPECT_EQ(m.pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(m.pbrMetallicRoughness.metallicFactor, 1);
  EXPECT_EQ(m.pbrMetallicRoughness.roughnessFactor, 1);
  EXPECT_EQ(m.alphaMode, "OPAQUE");
  EXPECT_TRUE(m.doubleSided);
  EXPECT_TRUE(m.emissiveFactor.empty());
  EXPECT_TRUE(m.extensions.empty());
}

TEST_F(TranslateMaterialTest, BasicMapping) {
  // The sRGB value 0.5 in linear light: ((0.5 + 0.055) / 1.055)^2.4. Colours are converted this
  // way but coefficients are not, so a diffuse colour of 0.5 gives 0.214 and a diffuse coefficient
  // of 0.5 stays 0.5. The comparisons are exact, so the constant has to match to the last bit of a
  // float.
  const float lin = 0.21404114f;
  const struct {
    const char* what;
    std::vector<Parameter> parameters;
    std::vector<double> baseColor;
    // BLEND is expected only where transparency is above zero: 0.25 gives alpha 0.75, while 0 and
    // -0.5 both give alpha 1 and OPAQUE.
    const char* alphaMode;
    // One minus the shininess, worked out in double from the float 0.3f so that the exact
    // comparison holds.
    double roughness;
    // Empty when no specular extension may be written, as for a zero coefficient or a black
    // colour. Otherwise the coefficient is the factor and also scales the linear colour: 0.5 with
    // colour {0.5, 0, 1} gives 0.5, then {0.107, 0, 0.5}.
    std::optional<std::vector<double>> specular;  // factor, then the colour factor
  } cases[] = {
      {"defaults", {}, {1, 1, 1, 1}, "OPAQUE", 1, {}},
      {"diffuse colour", {{S::g_DiffuseColor, {0.5f, 0.5f, 0.5f}}}, {lin, lin, lin, 1}, "OPAQUE", 1, {}},
      {"diffuse coefficient", {{S::g_DiffuseCoeff, {0.5f}}}, {0.5, 0.5, 0.5, 1}, "OPAQUE", 1, {}},
      {"transparency", {{S::g_TransparencyCoeff, {0.25f}}}, {1, 1, 1, 0.75}, "BLEND", 1, {}},
      {"no transparency", {{S::g_TransparencyCoeff, {0}}}, {1, 1, 1, 1}, "OPAQUE", 1, {}},
      {"negative transparency", {{S::g_TransparencyCoeff, {-0.5f}}}, {1, 1, 1, 1}, "OPAQUE", 1, {}},
      {"shininess", {{S::g_ShininessCoeff, {0.3f}}}, {1, 1, 1, 1}, "OPAQUE", 1.0 - double{0.3f}, {}},
      {"specular", {{S::g_SpecularCoeff, {0.5f}}}, {1, 1, 1, 1}, "OPAQUE", 1, {{0.5, 0.5, 0.5, 0.5}}},
      {"specular, tinted",
       {{S::g_SpecularCoeff, {0.5f}}, {S::g_SpecularColor, {0.5f, 0, 1}}},
       {1, 1, 1, 1},
       "OPAQUE",
       1,
       {{0.5, lin * 0.5f, 0, 0.5}}},
      {"specular, black colour",
       {{S::g_SpecularCoeff, {0.5f}}, {S::g_SpecularColor, {0, 0, 0}}},
       {1, 1, 1, 1},
       "OPAQUE",
       1,
       {}},
      {"specular coefficient 0", {{S::g_SpecularCoeff, {0}}}, {1, 1, 1, 1}, "OPAQUE", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tinygltf::Material& m = TranslateBasic(c.parameters);
    EXPECT_EQ(m.pbrMetallicRoughness.baseColorFactor, c.baseColor);
    EXPECT_EQ(m.alphaMode, c.alphaMode);
    EXPECT_EQ(m.pbrMetallicRoughness.roughnessFactor, c.roughness);
    EXPECT_EQ(m.pbrMetallicRoughness.metallicFactor, 0);
    EXPECT_TRUE(m.doubleSided);
    EXPECT_TRUE(m.emissiveFactor.empty());
    EXPECT_EQ(m.pbrMetallicRoughness.baseColorTexture.index, -1);
    EXPECT_EQ(m.normalTexture.index, -1);
    // Stops the test on a mismatch, so the lookup of the extension below cannot throw.
    ASSERT_EQ(m.extensions.size(), c.specular ? 1u : 0u);
    if (!c.specular) continue;
    const tinygltf::Value& specular = m.extensions.at("KHR_materials_specular");
    // The keys come in sorted order, and comparing the full list also rules out further
    // properties.
    EXPECT_EQ(specular.Keys(), (std::vector<std::string>{"specularColorFactor", "specularFactor"}));
    EXPECT_EQ(specular.Get("specularFactor").GetNumberAsDouble(), (*c.specular)[0]);
    const tinygltf::Value& color = specular.Get("specularColorFactor");
    ASSERT_EQ(color.ArrayLen(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(color.Get(i).GetNumberAsDouble(), (*c.specular)[1 + i]) << i;
  }
}

// The diffuse texture takes the diffuse colour's modifier, but neither the
// colour nor its coefficient; a normal map keeps its texture transform.
TEST_F(TranslateMaterialTest, BasicTextures) {
  const HostRef<OrbMaterial> material = MakeMaterial(BasicModel());
  SetValues(material.get(), S::g_DiffuseColor, {1, 0, 0});
  SetValues(material.get(), S::g_DiffuseCoeff, {0.5f});
  // The first triple scales and the second is added, so the white texel becomes 255, 255 * 0.5 =
  // 127.5 cut to 127, and 0.2 * 255 = 51. Had the red diffuse colour been applied, green would be
  // 0; had the coefficient been, red would be halved.
  SetModifier(material.get(), S::g_DiffuseColor, {1, 0.5f, 0}, {0, 0, 0.2f});
  SetTexture(material.get(), S::g_Texture, MakeTexture(1, 1, KOVPixelRGB8, {255, 255, 255}));
  SetTexture(material.get(), S::g_normalMap, MakeTexture(1, 1, KOVPixelRGB8, {128, 128, 255}));
  const HostRef<KOVGraphicMaterial> wrapper = MakeGraphicMaterial(9, material.get());
  application.SetGraphicMaterial(wrapper.get());
  application.SetUVScale(2);

  // Captured only to keep the translation's output out of the test log; the text is dropped.
  testing::internal::CaptureStdout();
  const tinygltf::Material& m = Translate(material.get());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(m.pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1, 1, 1, 1}));
  const tinygltf::TextureInfo& base = m.pbrMetallicRoughness.baseColorTexture;
  ASSERT_GE(base.index, 0);
  // A texture info names a texture, whose source in turn is an index into the texture translator's
  // own images.
  const tinygltf::Image& image = document.textureTranslator.images.at(document.model->textures.at(base.index).source);
  EXPECT_EQ(image.image, (std::vector<unsigned char>{255, 127, 51}));
  ASSERT_GE(m.normalTexture.index, 0);
  EXPECT_NE(m.normalTexture.index, base.index);
  EXPECT_EQ(m.normalTexture.scale, 1);
  ASSERT_EQ(m.normalTexture.extensions.count("KHR_texture_transform"), 1u);
  const tinygltf::Value& scale = m.normalTexture.extensions.at("KHR_texture_transform").Get("scale");
  EXPECT_EQ(scale.Get(0).GetNumberAsDouble(), 2);
  // The UV scale of 2 set on the application reaches both textures alike.
  EXPECT_EQ(m.normalTexture.extensions, base.extensions);
  // Texture transforms belong to the texture infos, so the material itself has no extension, and
  // without a specular coefficient there is no specular one either.
  EXPECT_TRUE(m.extensions.empty());
}

// A specular-glossiness model is neither of the two types the condition names. The failed check is
// reported, yet a material is still appended, so the caller gets a usable index.
TEST_F(TranslateMaterialTest, OtherModelTypesGetTheDefaultMaterial) {
  const QuietCheckReports quiet;
  const HostRef<OrbMaterial> material =
      MakeMaterial(OrbMaterialFactory().GetSpecularGlossinessModel_Versioned(OrbMaterialModelVersion::Release::R4200));
  ExpectDefaultMaterial(Translate(material.get()));
  ExpectOneReport("TRUE",
                  "typeDesc.type == OrbMaterialModelVersion::Type::Orbu_KBXPBR || "
                  "typeDesc.type == OrbMaterialModelVersion::Type::Orbu_Basic",
                  507);
}

// Null is caught by an earlier check of another kind, and the single report shows that the model
// type check is not reached with it.
TEST_F(TranslateMaterialTest, NullMaterialIsReportedAndGetsTheDefaultMaterial) {
  const QuietCheckReports quiet;
  ExpectDefaultMaterial(Translate(nullptr));
  ExpectOneReport("Pointer", "material", 319);
}
}  // namespace
