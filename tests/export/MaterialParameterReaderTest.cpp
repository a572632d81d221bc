// The material parameter readers: values with modifiers and colour conversion,
// the pack records they describe, and their fallbacks for parameters that are
// missing or cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "HostMaterials.h"
#include "CheckReports.h"
#include "MaterialParameterReader.h"
#include "OrbMaterialStrings.h"

namespace {
using namespace orbtest;
namespace S = OrbMaterialStrings;

// Sets values and modifiers on one Basic and one PBR material, reads them back through
// MaterialParameterReader, and checks both results of a read: the variable the caller passed in
// and the PackInfo record that is returned. The two models differ in the parameters they have and
// in modifier support, which is how the tests reach both the normal path and the fallbacks. A
// fallback record has an empty name, zero values and the identity modifier, multiply by 1 and add
// 0.
struct Expected {
  std::string name;
  int kind;
  float value[3], mul[3], add[3];
};

// Floats are compared exactly, so expectations must be the single-precision results and not
// rounded decimals. The texture must be null for every record checked here, since no test that
// calls this sets one.
void ExpectRecord(const PackInfo& record, const Expected& expected) {
  EXPECT_EQ(record.name, expected.name);
  EXPECT_EQ(record.kind, expected.kind);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(record.value[i], expected.value[i]);
    EXPECT_EQ(record.mul[i], expected.mul[i]);
    EXPECT_EQ(record.add[i], expected.add[i]);
  }
  EXPECT_TRUE(record.texture == IOrbTexturePtr::kNullPtr);
}

class MaterialParameterReaderTest : public testing::Test {
protected:
  HostRef<OrbMaterial> basic = MakeMaterial(BasicModel());
  HostRef<OrbMaterial> pbr = MakeMaterial(PbrModel());
  // The readers are initialised from the materials above, so they must stay declared after them:
  // members are constructed in declaration order.
  MaterialParameterReader basicReader{basic.get(), basic->GetMaterialModel()};
  MaterialParameterReader pbrReader{pbr.get(), pbr->GetMaterialModel()};
};

TEST_F(MaterialParameterReaderTest, ColourIsLinearThenModified) {
  // The curve takes 0.5 to 0.21404; then 0.21404 * 2 + 0.1 = 0.52808 in red and 0.42808 in green
  // and blue. Applying the modifier first would put 1.1 into the curve.
  SetValues(pbr.get(), S::g_albedo, {0.5f, 0.5f, 0.5f});
  SetModifier(pbr.get(), S::g_albedo, {2, 2, 2}, {0.1f, 0, 0});
  float color[3] = {1, 1, 1};
  const PackInfo record = pbrReader.ReadColorParameter(S::g_albedo, color);
  const float r = 0.5280823f, g = 0.4280823f;
  EXPECT_EQ(color[0], r);
  EXPECT_EQ(color[1], g);
  EXPECT_EQ(color[2], g);
  ExpectRecord(record, {S::g_albedo, kPackColor, {r, g, g}, {2, 2, 2}, {0.1f, 0, 0}});
}

TEST_F(MaterialParameterReaderTest, ColourFallbacks) {
  // The model lacks the parameter: the caller's default stays, unconverted.
  float color[3] = {0.5f, 0.5f, 0.5f};
  // The record does not repeat the default: its value stays 0 while the variable keeps 0.5.
  ExpectRecord(basicReader.ReadColorParameter(S::g_albedo, color), {"", kPackColor, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}});
  EXPECT_EQ(color[0], 0.5f);

  // Without modifier support, the value is only converted.
  SetValues(basic.get(), S::g_SpecularColor, {0.2f, 1, 0});
  float specular[3] = {1, 1, 1};
  ExpectRecord(basicReader.ReadColorParameter(S::g_SpecularColor, specular),
               {S::g_SpecularColor, kPackColor, {0.033104762f, 1, 0}, {1, 1, 1}, {0, 0, 0}});

  // A read that fails is not detected: the default is converted as if read.
  float notAColor[3] = {0.5f, 0.5f, 0.5f};
  // This is 0.5 after one pass of the sRGB curve. Unlike a failed scalar read, the record still
  // carries the parameter's name.
  const float lin = 0.21404114f;
  ExpectRecord(basicReader.ReadColorParameter(S::g_DiffuseCoeff, notAColor),
               {S::g_DiffuseCoeff, kPackColor, {lin, lin, lin}, {1, 1, 1}, {0, 0, 0}});
  EXPECT_EQ(notAColor[2], lin);
}

TEST_F(MaterialParameterReaderTest, NullColourIsReported) {
  const QuietCheckReports quiet;
  ExpectRecord(pbrReader.ReadColorParameter(S::g_albedo, nullptr), {"", kPackColor, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}});
  ASSERT_EQ(KOVGetCheckReports().size(), 1u);
  // The line of the check is part of the expectation, so edits that move it in
  // src/MaterialTranslator.cpp need a matching change here.
  ExpectReport(KOVGetCheckReports()[0], "TRUE", "color", "src/MaterialTranslator.cpp", 373);
}

TEST_F(MaterialParameterReaderTest, Scalars) {
  SetValues(pbr.get(), S::g_roughness, {0.3f});
  SetModifier(pbr.get(), S::g_roughness, {2}, {0.1f});
  SetValues(basic.get(), S::g_ShininessCoeff, {0.3f});
  const struct {
    const char* what;
    const MaterialParameterReader& reader;
    const char* name;
    // What the caller's variable holds afterwards: 0.3 * 2 + 0.1 for the modified row, and the
    // starting 7 for the three fallback rows, whose records hold 0.
    float expectedValue;
    Expected expected;
  } cases[] = {
      {"modified in single precision", pbrReader, S::g_roughness, 0.70000005f,
       {S::g_roughness, kPackScalar, {0.70000005f, 0, 0}, {2, 1, 1}, {0.1f, 0, 0}}},
      {"no modifier support", basicReader, S::g_ShininessCoeff, 0.3f,
       {S::g_ShininessCoeff, kPackScalar, {0.3f, 0, 0}, {1, 1, 1}, {0, 0, 0}}},
      {"missing from the model", basicReader, S::g_roughness, 7, {"", kPackScalar, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}}},
      // A failed read keeps the default and gives no name, so no texture is found.
      {"read fails", basicReader, S::g_DiffuseColor, 7, {"", kPackScalar, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}}},
      {"texture-only parameter", pbrReader, S::g_normal, 7, {"", kPackScalar, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    float value = 7;
    ExpectRecord(c.reader.ReadScalarParameter(c.name, value), c.expected);
    EXPECT_EQ(value, c.expectedValue);
  }
}

TEST_F(MaterialParameterReaderTest, NormalMapsCarryNameAndModifierOnly) {
  // Nothing was set on this parameter, so the modifier is the identity; only the name tells this
  // record from the fallback below.
  ExpectRecord(pbrReader.ReadNormalParameter(S::g_normal), {S::g_normal, kPackNormalMap, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}});
  ExpectRecord(basicReader.ReadNormalParameter(S::g_normal), {"", kPackNormalMap, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}});
  // A colour parameter read as a normal map brings its modifier.
  SetModifier(pbr.get(), S::g_albedo, {2, 3, 4}, {0.5f, 0, 0});
  ExpectRecord(pbrReader.ReadNormalParameter(S::g_albedo),
               {S::g_albedo, kPackNormalMap, {0, 0, 0}, {2, 3, 4}, {0.5f, 0, 0}});
}

TEST_F(MaterialParameterReaderTest, ModifierFallsBackToIdentity) {
  const struct {
    const char* what;
    const MaterialParameterReader& reader;
    int index;
    // A parameter without modifier support counts as success, while reading three components from
    // a one-value modifier fails. The outputs are the identity either way.
    bool succeeds;
  } cases[] = {
      {"not supported", basicReader, ParameterIndex(basic.get(), S::g_SpecularColor), true},
      {"supported for one value only", pbrReader, ParameterIndex(pbr.get(), S::g_roughness), false},
      {"negative index", pbrReader, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from 7 proves that the reader writes the identity itself, even when it reports
    // failure.
    float mul[3] = {7, 7, 7}, add[3] = {7, 7, 7};
    EXPECT_EQ(c.reader.ReadMADModifier3f(c.index, mul, add) == S_OK, c.succeeds);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(mul[i], 1);
      EXPECT_EQ(add[i], 0);
    }
  }
}

TEST_F(MaterialParameterReaderTest, HasParameterTexture) {
  const IOrbTexturePtr texture = MakeTexture(1, 1, KOVPixelRGB8, {1, 2, 3});
  // The setters take an index while the reader takes a name, so the index is looked up on the same
  // material.
  ASSERT_EQ(pbr->SetParameterTexture(ParameterIndex(pbr.get(), S::g_albedo), texture), S_OK);
  ASSERT_EQ(pbr->SetParameterPerformanceTexture(ParameterIndex(pbr.get(), S::g_roughness), texture), S_OK);
  EXPECT_TRUE(pbrReader.HasParameterTexture(S::g_albedo));
  EXPECT_TRUE(pbrReader.HasParameterTexture(S::g_roughness));  // a performance texture only
  EXPECT_FALSE(pbrReader.HasParameterTexture(S::g_metallic));
  EXPECT_FALSE(pbrReader.HasParameterTexture(S::g_ior));        // accepts none
  EXPECT_FALSE(pbrReader.HasParameterTexture(S::g_DiffuseColor));  // missing: a negative index
}
}  // namespace
