// Texture slots of the material translator: the UV matrix of a texture
// parameter, its decomposition into KHR_texture_transform, samplers and
// texture infos.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CheckReports.h"
#include "HostMaterials.h"
#include "KOVCheck.h"
#include "KOVGraphicMaterial.h"
#include "KOVMaterialApplication.h"
#include "MaterialTranslator.h"
#include "OrbMaterial.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialApplicationInfo.h"
#include "OrbMaterialFactory.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialStrings.h"
#include "TextureTranslator.h"

namespace {
using OrbMaterialModelVersion::Release;
using OrbMaterialModelVersion::Type;
using namespace orbtest;
namespace S = OrbMaterialStrings;

// Single precision on purpose: the expected angles are compared with float results.
constexpr float kPi = 3.14159265f;

// The arguments run by column: image of the U axis, image of the V axis, then the origin.
// Matrix(2, 0, 0, 0.5, -0.1, 0.3) takes (1, 1) to (1.9, 0.8).
KOV3x3Matrix Matrix(float ux, float uy, float vx, float vy, float ox, float oy) {
  return KOV3x3Matrix(KOVMathVector2Df(ux, uy), KOVMathVector2Df(vx, vy), KOVMathPoint2Df(ox, oy));
}

// The host UV matrix that the import builds from a KHR_texture_transform.
KOV3x3Matrix ImportedTransform(float offsetU, float offsetV, float rotation, float scaleU, float scaleV) {
  KOVMaterialApplicationOperations::UVTransformation t;
  // glTF and the host count the angle in opposite directions, hence the minus. A rotation of -pi/2
  // turns the U axis from (1, 0) to (0, 1) here.
  t.ApplyRotation(-rotation);
  t.ApplyTranslation(offsetU, offsetV);
  // The scale must stretch the axes and leave the origin alone, as the tests expect the offset
  // back unscaled: offset (0.25, 0.5) with scale (2, 3) has to return as (0.25, 0.5). Swapping the
  // two factors would change which of them acts first.
  t = Matrix(scaleU, 0, 0, scaleV, 0, 0) * t;
  return t;
}

void ExpectMatrixNear(const KOV3x3Matrix& actual, const KOV3x3Matrix& expected) {
  // One counter walks the nine coefficients row by row: i = 5 is row 1, column 2.
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(actual.GetCoefficient(i / 3, i % 3), expected.GetCoefficient(i / 3, i % 3), 1e-5f) << "element " << i;
}

// True as soon as one coefficient is more than 1e-3 apart. That is a hundred times the tolerance
// of ExpectMatrixNear, so a result that passes against one of two differing matrices cannot pass
// against the other.
bool MatricesDiffer(const KOV3x3Matrix& a, const KOV3x3Matrix& b) {
  for (int i = 0; i < 9; ++i)
    if (std::fabs(a.GetCoefficient(i / 3, i % 3) - b.GetCoefficient(i / 3, i % 3)) > 1e-3f) return true;
  return false;
}

// A specular-glossiness model whose texture parameter carries its own 2D transform.
const OrbMaterialModel* SpecularGlossinessWithTransform() {
  // Static, because callers keep the returned pointer; the model is built on the first call and
  // shared by later ones. The UV transform defaults to the identity, so it has an effect only
  // after a test sets its six values.
  static const OrbMaterialModel model(
      OrbMaterialModelVersion::TypeDesc(Type::Orbu_SpecularGlossiness, Release::R4210),
      {OrbMaterialParameter(S::g_DiffuseColor, OrbMaterialFloatValue, 3,
                            OrbMaterialAcceptsTexture | OrbMaterialHasSampler, 1, {1, 1, 1}),
       OrbMaterialParameter(S::g_TextureUVTransform, OrbMaterialFloatValue, 6, 0, 1, {1, 0, 0, 1, 0, 0})});
  return &model;
}

// An application of a graphic material of kind, wrapping wrapped for kind 9,
// with a mapping of type mappingType on UV slot 1 and an own UV transform.
struct Application {
  Application(int kind, OrbMaterial* wrapped, int mappingType, const KOV3x3Matrix& mappingMatrix) {
    application.SetGraphicMaterial(MakeGraphicMaterial(kind, wrapped).get());
    OrbMappingOperatorInfo mapping;
    mapping.mappingType = mappingType;
    mapping.uvMatrix = mappingMatrix;
    // AddMapping gives the index that the slot refers to, so the mapping has to be filled in
    // before this line.
    application.SetMappingOnUVSlot(OrbMaterialEnum::UVSlot1, application.AddMapping(mapping));
    // Translation, rotation and scale are all away from their neutral values, so a product that
    // wrongly includes or drops the application's transform shows. Tests that need a neutral
    // application must reset all three.
    application.SetUVTranslation(0.3f, -0.2f);
    application.SetUVRotation(0.4f);
    application.SetUVScale(1.5f);
  }
  OrbMaterialApplication application;
};

class TextureSlots : public testing::Test {
protected:
  orbtest::QuietCheckReports quiet;

  tinygltf::Model model;
  TextureTranslator textures;
  // Declared after model and textures, so both exist when their addresses are taken and both
  // outlive the translator.
  MaterialTranslator translator{&model, &textures};
  // A shear with uneven scale and an offset. Such a matrix does not commute with a turn, so a
  // wrong order of factors changes the result.
  KOV3x3Matrix occurrence = Matrix(1, 0.5f, 0, 2, 0.1f, 0.2f);
};

// Checks the matrix through a point worked out by hand rather than through another matrix product,
// so a mistaken product order cannot hide on both sides.
TEST_F(TextureSlots, TheApplicationTransformScalesRotatesAndTranslatesAfterTheOccurrence) {
  Application a(0, nullptr, 0, KOV3x3Matrix());
  const KOV3x3Matrix m = ComputeApplicationUVMatrix({&a.application, &occurrence});
  const KOVMathPoint2Df p(0.7f, -0.4f);
  const KOVMathPoint2Df o = occurrence * p;
  // The order is occurrence, scale, rotation, translation. The translation comes last and is added
  // as it stands, neither scaled by 1.5 nor turned by 0.4.
  const float x = 1.5f * o.x, y = 1.5f * o.y, c = std::cos(0.4f), s = std::sin(0.4f);
  const KOVMathPoint2Df expected(x * c - y * s + 0.3f, x * s + y * c - 0.2f);
  const KOVMathPoint2Df actual = m * p;
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// Walks the graphic material kinds, mapping types and sampler transforms, and compares the
// translator's matrix with a product spelled out per row. A second pass proves that the rows can
// tell those products apart.
TEST_F(TextureSlots, TheUVMatrixOfAParameterDependsOnTheGraphicMaterial) {
  // Pairwise non-commuting: every product order below gives another matrix.
  const KOV3x3Matrix mapping = Matrix(0, 1, -2, 0, 0.5f, 0.25f);
  const KOV3x3Matrix sampler = Matrix(2, 0, 0, 0.5f, -0.1f, 0.3f);
  const KOV3x3Matrix own = Matrix(1, 0.3f, 0.2f, 1, 0.05f, 0);
  // The same six numbers as own, in the argument order of Matrix. The rows ending in P pass only
  // if the translator reads the parameter in that order.
  const float ownValues[6] = {1, 0.3f, 0.2f, 1, 0.05f, 0};
  const KOV3x3Matrix identity;

  HostRef<OrbMaterial> basic = MakeMaterial(BasicModel());
  HostRef<OrbMaterial> pbr = MakeMaterial(PbrModel());
  HostRef<OrbMaterial> specular = MakeMaterial(SpecularGlossinessWithTransform());
  basic->SetParameterValuesf(ParameterIndex(basic.get(), S::g_TextureUVTransform), ownValues, 6);
  specular->SetParameterValuesf(ParameterIndex(specular.get(), S::g_TextureUVTransform), ownValues, 6);
  // The ASSERT leaves only this lambda when it fails; the test itself goes on with the sampler
  // unset.
  auto setSampler = [](OrbMaterial* material, const char* name, const KOV3x3Matrix& transform) {
    OrbMaterialTextureSampler s;
    s.SetTransform(transform);
    ASSERT_EQ(material->SetParameterSampler(ParameterIndex(material, name), s), S_OK);
  };

  using M = const KOV3x3Matrix&;
  // Each row names the application to build (kind, wrapped, mappingType), the parameter to ask
  // for, and the product to expect. The lambdas capture nothing, so they convert to the plain
  // function pointer.
  struct Case {
    const char* what;
    int kind;
    OrbMaterial* wrapped;
    int mappingType;
    OrbMaterial* material;
    const char* parameter;
    KOV3x3Matrix samplerTransform;
    // The expected product of A (the application's), Uo, M, S and P, and its name.
    KOV3x3Matrix (*expected)(M a, M uo, M m, M s, M p);
    const char* product;
  };
  // Things to read from the rows: A already contains the occurrence, so Uo appears alone only
  // where the application's own transform is left out. P counts only while the sampler transform
  // is the identity; with a real one, S takes its place (AMP against AMS for specular). Basic
  // wrapped in kind 9 uses neither S nor P, though its own transform is set.
  const Case cases[] = {
      {"legacy", 0, nullptr, 0, basic.get(), S::g_Texture, sampler, [](M a, M, M, M, M) { return a; }, "A"},
      {"converted, operator", 4, nullptr, 1, basic.get(), S::g_Texture, sampler,
       [](M a, M, M, M s, M) { return a * s; }, "AS"},
      {"converted", 4, nullptr, 0, basic.get(), S::g_Texture, sampler, [](M a, M, M m, M s, M) { return a * m * s; },
       "AMS"},
      {"converted, plain sampler", 4, nullptr, 0, basic.get(), S::g_Texture, identity,
       [](M a, M, M m, M, M p) { return a * m * p; }, "AMP"},
      {"wrapped pbr, operator", 9, pbr.get(), 1, pbr.get(), S::g_albedo, sampler,
       [](M, M uo, M m, M s, M) { return uo * m * s; }, "UoMS"},
      {"wrapped pbr", 9, pbr.get(), 0, pbr.get(), S::g_albedo, sampler, [](M a, M, M m, M s, M) { return a * m * s; },
       "AMS"},
      {"wrapped basic", 9, basic.get(), 0, basic.get(), S::g_Texture, sampler, [](M a, M, M, M, M) { return a; }, "A"},
      {"wrapped basic, operator", 9, basic.get(), 2, basic.get(), S::g_Texture, identity,
       [](M a, M, M m, M, M) { return a * m; }, "AM"},
      {"wrapped specular, operator", 9, specular.get(), 1, specular.get(), S::g_DiffuseColor, identity,
       [](M a, M, M m, M, M p) { return a * m * p; }, "AMP"},
      {"wrapped specular, operator, sampler", 9, specular.get(), 1, specular.get(), S::g_DiffuseColor, sampler,
       [](M a, M, M m, M s, M) { return a * m * s; }, "AMS"},
      {"other kind", 5, nullptr, 0, basic.get(), S::g_Texture, sampler, [](M, M, M, M, M) { return KOV3x3Matrix(); },
       "I"},
  };
  // Runs parallel to cases, one result per row, so that the pass below can pair both by index.
  std::vector<KOV3x3Matrix> results;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed in every row, also for the identity: the materials are shared between rows, and the
    // sampler transform of an earlier row would otherwise stay on.
    setSampler(c.material, c.parameter, c.samplerTransform);
    Application a(c.kind, c.wrapped, c.mappingType, mapping);
    const OrbMaterialApplicationInfo info(&a.application, &occurrence);
    // A comes from ComputeApplicationUVMatrix itself. This test therefore checks only how A is
    // combined; its content is checked by the test on the application transform.
    results.push_back(c.expected(ComputeApplicationUVMatrix(info), occurrence, mapping, c.samplerTransform, own));
    ExpectMatrixNear(translator.ComputeUVTransform(c.material, info, ParameterIndex(c.material, c.parameter)),
                     results.back());
  }
  // The rows tell the products apart: no two different products agree.
  for (std::size_t i = 0; i < results.size(); ++i)
    for (std::size_t j = i + 1; j < results.size(); ++j)
      if (std::string(cases[i].product) != cases[j].product) {
        // Rows with the same product name, such as the three AMS rows, are skipped. If a change to
        // the input matrices makes this fail, choose other matrices, since two rows would no
        // longer prove different things.
        EXPECT_TRUE(MatricesDiffer(results[i], results[j])) << cases[i].what << " / " << cases[j].what;
      }
  // The row of kind 5 is included: its identity comes without a report, unlike the broken
  // applications of the next test.
  EXPECT_TRUE(KOVGetCheckReports().empty());
}

// The occurrence is not the identity, so an identity result shows that it was dropped as well, and
// not merely that the application added nothing.
TEST_F(TextureSlots, BrokenApplicationsAreReportedAndGiveTheIdentity) {
  HostRef<OrbMaterial> basic = MakeMaterial(BasicModel());
  const int texture = ParameterIndex(basic.get(), S::g_Texture);
  OrbMaterialApplication bare;
  EXPECT_TRUE(translator.ComputeUVTransform(basic.get(), {&bare, &occurrence}, texture).IsIdentity());
  // Kind 9 wraps another material, and here there is none.
  Application unwrapped(9, nullptr, 0, KOV3x3Matrix());
  EXPECT_TRUE(translator.ComputeUVTransform(basic.get(), {&unwrapped.application, &occurrence}, texture).IsIdentity());
  // An ASSERT, because the lines below index the list. The order of the reports follows the two
  // calls above.
  ASSERT_EQ(KOVGetCheckReports().size(), 2u);
  EXPECT_EQ(KOVGetCheckReports()[0].kind, "Pointer");
  EXPECT_EQ(KOVGetCheckReports()[0].condition, "application->GetGraphicMaterial()");
  EXPECT_EQ(KOVGetCheckReports()[1].condition, "origMat");
}

// A slot over one textured Basic "Texture" whose UV matrix is the occurrence's.
TextureSlot SlotWithOccurrenceUV(MaterialTranslator& translator, const KOV3x3Matrix& uv) {
  // The plain path for decomposition tests: graphic material kind 0 uses the application's matrix
  // alone, and the application keeps its default UV transform, so the slot should see uv
  // unchanged. Each call appends another texture to the translator's model.
  HostRef<OrbMaterial> basic = MakeMaterial(BasicModel());
  // One pixel is enough, but it has to be there: a slot without an image gets index -1 and no
  // transform to look at.
  basic->SetParameterTexture(ParameterIndex(basic.get(), S::g_Texture), MakeTexture(1, 1, KOVPixelL8, {7}));
  OrbMaterialApplication application;
  application.SetGraphicMaterial(MakeGraphicMaterial(0).get());
  PackInfo entry;
  entry.name = S::g_Texture;
  return translator.TranslateTextureSlot(basic.get(), {&application, &uv}, {entry});
}

// Builds the matrix from known offset, rotation and scale and expects the same numbers back.
TEST_F(TextureSlots, TheTransformDecomposesAsTheImportBuildsItBack) {
  struct Case {
    float offset[2], rotation, scale[2];
  };
  // The angles 2.6 and -2.9 lie beyond a quarter turn. The same matrix could be written with both
  // scales negative and half a turn less; the expected form keeps the scales positive.
  const Case cases[] = {{{0.25f, 0.5f}, -kPi / 6, {2, 3}},
                        {{0, 0}, kPi / 6, {1, 1}},
                        {{-0.2f, 0.1f}, 2.6f, {0.5f, 4}},
                        {{1, -1}, -2.9f, {1.5f, 1.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    const TextureSlot slot = SlotWithOccurrenceUV(
        translator, ImportedTransform(c.offset[0], c.offset[1], c.rotation, c.scale[0], c.scale[1]));
    EXPECT_EQ(slot.texCoord, 0);
    EXPECT_NEAR(slot.rotation, c.rotation, 1e-5f);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(slot.scale[i], c.scale[i], 1e-5f);
      EXPECT_NEAR(slot.offset[i], c.offset[i], 1e-5f);
    }
  }
  // Axes given directly: U (0, 2) is a quarter turn one way, U (0, -2) the other.
  const TextureSlot quarter = SlotWithOccurrenceUV(translator, Matrix(0, 2, -3, 0, 0.25f, 0.5f));
  // Each scale is the length of an axis: U (0, 2) gives 2 and V (-3, 0) gives 3.
  EXPECT_FLOAT_EQ(quarter.scale[0], 2);
  EXPECT_FLOAT_EQ(quarter.scale[1], 3);
  EXPECT_FLOAT_EQ(quarter.offset[0], 0.25f);
  EXPECT_FLOAT_EQ(quarter.offset[1], 0.5f);
  // U points a quarter turn on from (1, 0), and the sign flips because the import applies the
  // negated angle.
  EXPECT_FLOAT_EQ(quarter.rotation, -kPi / 2);
  EXPECT_FLOAT_EQ(SlotWithOccurrenceUV(translator, Matrix(0, -2, 3, 0, 0, 0)).rotation, kPi / 2);
  // No rotation is +0, not -0.
  EXPECT_FALSE(std::signbit(SlotWithOccurrenceUV(translator, KOV3x3Matrix()).rotation));
}

// glTF keeps a mirror only as a negative scale; the import must build the same
// matrix back, and a plain flip must read as one, without a turn.
TEST_F(TextureSlots, AMirroredMatrixKeepsItsMirrorAsANegativeScale) {
  struct Case {
    const char* what;
    KOV3x3Matrix matrix;
    float scale[2], rotation;
  };
  // These build the turned rows in closed form. An angle of 0.5 gives the unit axes U (c, -s) and
  // V (s, c), which are then multiplied by the two scales.
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  // A mirror can be written as a negative U scale or a negative V scale, half a turn apart; the
  // smaller turn is expected. The last row could also be (2, -3) with a turn of 0.5 - pi, but (-2,
  // 3) needs only 0.5. Flipping both axes is no mirror, so its scales stay positive.
  const Case cases[] = {
      {"V flipped", Matrix(1, 0, 0, -1, 0, 1), {1, -1}, 0},
      {"U flipped", Matrix(-1, 0, 0, 1, 1, 0), {-1, 1}, 0},
      {"both flipped: a half turn", Matrix(-1, 0, 0, -1, 1, 1), {1, 1}, kPi},
      {"V flipped, scaled", Matrix(30, 0, 0, -30, 0, 0), {30, -30}, 0},
      {"mirrored and turned", Matrix(2 * c, -2 * s, -3 * s, -3 * c, 0.25f, 0.5f), {2, -3}, 0.5f},
      {"mirrored and turned past a quarter", Matrix(-2 * c, 2 * s, 3 * s, 3 * c, 0, 0), {-2, 3}, 0.5f},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    const TextureSlot slot = SlotWithOccurrenceUV(translator, t.matrix);
    // Rebuilding the matrix covers the offset and the sign of the rotation, which the checks below
    // leave open.
    ExpectMatrixNear(ImportedTransform(slot.offset[0], slot.offset[1], slot.rotation, slot.scale[0], slot.scale[1]),
                     t.matrix);
    EXPECT_NEAR(slot.scale[0], t.scale[0], 1e-5f);
    EXPECT_NEAR(slot.scale[1], t.scale[1], 1e-5f);
    // The absolute value, because pi and -pi are the same half turn and either may come back.
    EXPECT_NEAR(std::fabs(slot.rotation), t.rotation, 1e-5f);
  }
}

TEST_F(TextureSlots, ATransformIsAlwaysFinite) {
  // U has no length and so no direction to take an angle from. The rotation is expected as 0,
  // while the zero scale and the offset are kept.
  const TextureSlot flat = SlotWithOccurrenceUV(translator, Matrix(0, 0, 0, 1, 0.5f, 0));
  EXPECT_EQ(flat.rotation, 0.0f);
  EXPECT_EQ(flat.scale[0], 0.0f);
  EXPECT_EQ(flat.offset[0], 0.5f);
  // A matrix that is not finite leaves the identity.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The third matrix has finite coefficients, but the length of its U axis is about 4.2e38, beyond
  // the largest float of about 3.4e38, so its scale would be infinite.
  for (const KOV3x3Matrix& broken :
       {Matrix(nan, 0, 0, 1, 0, 0), Matrix(1, 0, 0, 1, INFINITY, 0), Matrix(3e38f, 3e38f, 0, 1, 0, 0)}) {
    const TextureSlot slot = SlotWithOccurrenceUV(translator, broken);
    // Only the transform is given up; the slot still refers to its texture.
    EXPECT_GE(slot.index, 0);
    // MakeTextureInfo leaves the extension out for an identity transform, so an empty map shows
    // that nothing of the broken matrix remains.
    EXPECT_TRUE(MakeTextureInfo(slot).extensions.empty());
  }
}

// Albedo has a sampler but no texture, opacity has both. The slot is expected to mix them: wrap
// mode from albedo, image and transform from opacity.
TEST_F(TextureSlots, TheFirstSampledEntryGivesTheSamplerAndTheFirstTexturedOneTheTransform) {
  HostRef<OrbMaterial> pbr = MakeMaterial(PbrModel());
  const int albedo = ParameterIndex(pbr.get(), S::g_albedo), opacity = ParameterIndex(pbr.get(), S::g_cutoutOpacity);
  OrbMaterialTextureSampler first, second;
  first.wrapS = OrbTextureWrapMirroredRepeat;
  first.SetTransform(Matrix(3, 0, 0, 3, 0, 0));
  second.wrapS = OrbTextureWrapClampToEdge;
  second.SetTransform(Matrix(2, 0, 0, 2, 0, 0));
  pbr->SetParameterSampler(albedo, first);
  pbr->SetParameterSampler(opacity, second);
  // Only the performance texture: found all the same.
  pbr->SetParameterPerformanceTexture(opacity, MakeTexture(2, 1, KOVPixelL8, {1, 2}));
  Application a(9, pbr.get(), 0, KOV3x3Matrix());
  // The application must be neutral here. Its usual scale of 1.5 times the 2 of opacity would give
  // 3, the very value that marks albedo's transform.
  a.application.SetUVRotation(0);
  a.application.SetUVScale(1);
  a.application.SetUVTranslation(0, 0);
  KOV3x3Matrix none;
  PackInfo colour, scalar;
  colour.kind = kPackColor;
  colour.name = S::g_albedo;
  scalar.name = S::g_cutoutOpacity;
  const std::vector<PackInfo> list = {colour, scalar};
  testing::internal::CaptureStdout();
  const TextureSlot slot = translator.TranslateTextureSlot(pbr.get(), {&a.application, &none}, list);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(list[1].texture == IOrbTexturePtr::kNullPtr);  // the caller's list stays as it was
  ASSERT_EQ(slot.index, 0);
  ASSERT_EQ(model.textures.size(), 1u);
  EXPECT_EQ(model.textures[0].source, 0);
  EXPECT_EQ(model.textures[0].sampler, 0);
  ASSERT_EQ(model.samplers.size(), 1u);
  // Mirrored repeat comes from albedo, although that entry contributes no image.
  EXPECT_EQ(model.samplers[0].wrapS, 33648);
  // Opacity's scale; a 3 would mean that the transform was taken from the untextured albedo.
  EXPECT_FLOAT_EQ(slot.scale[0], 2);
  EXPECT_EQ(textures.images[0].width, 2);
  // The list packs a colour together with a scalar, so the image has four components although its
  // only source is a single-channel texture.
  EXPECT_EQ(textures.images[0].component, 4);
}

// Translates the same slot twice with one translator: the second call must find the image and the
// sampler of the first, yet append a texture of its own.
TEST_F(TextureSlots, SlotsOfTheSameTexturesShareImageAndSamplerButNotTheTexture) {
  HostRef<OrbMaterial> pbr = MakeMaterial(PbrModel());
  pbr->SetParameterTexture(ParameterIndex(pbr.get(), S::g_roughness), MakeTexture(1, 1, KOVPixelL8, {5}));
  Application a(0, nullptr, 0, KOV3x3Matrix());
  PackInfo roughness;
  roughness.name = S::g_roughness;
  const TextureSlot one = translator.TranslateTextureSlot(pbr.get(), {&a.application, &occurrence}, {roughness});
  const TextureSlot two = translator.TranslateTextureSlot(pbr.get(), {&a.application, &occurrence}, {roughness});
  EXPECT_EQ(one.index, 0);
  EXPECT_EQ(two.index, 1);
  ASSERT_EQ(model.textures.size(), 2u);
  // Equal sources mean that both textures point at the one packed image.
  EXPECT_EQ(model.textures[0].source, model.textures[1].source);
  EXPECT_EQ(model.textures[0].sampler, 0);
  EXPECT_EQ(model.textures[1].sampler, 0);
  EXPECT_EQ(model.samplers.size(), 1u);
  EXPECT_EQ(textures.images.size(), 1u);
}

// Goes through the ways to end without an image: an empty list, a parameter without texture, an
// unknown name, and a texture of size 0 by 0.
TEST_F(TextureSlots, ASlotWithoutImageAddsNothing) {
  HostRef<OrbMaterial> pbr = MakeMaterial(PbrModel());
  Application a(0, nullptr, 0, KOV3x3Matrix());
  const OrbMaterialApplicationInfo info(&a.application, &occurrence);
  PackInfo metallic, missing;
  metallic.name = S::g_metallic;
  missing.name = "no such parameter";
  EXPECT_EQ(translator.TranslateTextureSlot(pbr.get(), info, {}).index, -1);
  EXPECT_EQ(translator.TranslateTextureSlot(pbr.get(), info, {metallic, missing}).index, -1);
  // A texture of no pixels packs to no image.
  pbr->SetParameterTexture(ParameterIndex(pbr.get(), S::g_metallic), MakeTexture(0, 0, KOVPixelL8, {}));
  const TextureSlot slot = translator.TranslateTextureSlot(pbr.get(), info, {metallic});
  EXPECT_EQ(slot.index, -1);
  EXPECT_EQ(slot.texCoord, -1);
  // The model and the image list are shared by all calls above, so these checks also show that no
  // failed slot left a sampler or texture behind.
  EXPECT_TRUE(model.textures.empty());
  EXPECT_TRUE(model.samplers.empty());
  EXPECT_TRUE(textures.images.empty());
}

// Checks the mapping to glTF numbers, the fallbacks with their reports, and that equal samplers
// are added once.
TEST_F(TextureSlots, SamplersMapFiltersAndWrapsAndAreShared) {
  struct Case {
    int minFilter, magFilter, wrapS, wrapT;
    int glMin, glMag, glWrapS, glWrapT;
    std::size_t reports;
  };
  // The report counts match the filters out of range: 2 in the third row, 5 and -1 in the last,
  // each falling back to 9729. The wraps 7 and -1 become 10497 without a report. A new row needs a
  // combination of four glTF values not used yet, or it will share an earlier sampler and fail the
  // index check.
  const Case cases[] = {
      {0, 1, 0, 1, 9728, 9729, 10497, 33071, 0},
      {1, 0, 2, 3, 9729, 9728, 33071, 33648, 0},
      {2, 1, 4, 7, 9729, 9729, 33648, 10497, 1},
      {5, -1, -1, 4, 9729, 9729, 10497, 33648, 2},
  };
  tinygltf::Model samplers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minFilter);
    // Each row counts its own reports, and the repeated call at the end of a row with bad filters
    // may add more.
    KOVClearCheckReports();
    OrbMaterialTextureSampler host;
    host.minFilter = c.minFilter;
    host.magFilter = c.magFilter;
    host.wrapS = c.wrapS;
    host.wrapT = c.wrapT;
    // Out of range on purpose: neither this nor wrapR may add to the expected number of reports.
    host.mipFilter = 7;
    host.wrapR = 7;
    const int index = MaterialTranslator::TranslateSampler(host, samplers);
    // The index must be that of the last sampler, which shows that the row added a new one.
    ASSERT_EQ(index, int(samplers.samplers.size()) - 1);
    const tinygltf::Sampler& s = samplers.samplers[index];
    EXPECT_EQ(s.minFilter, c.glMin);
    EXPECT_EQ(s.magFilter, c.glMag);
    EXPECT_EQ(s.wrapS, c.glWrapS);
    EXPECT_EQ(s.wrapT, c.glWrapT);
    ASSERT_EQ(KOVGetCheckReports().size(), c.reports);
    for (const KOVCheckReport& r : KOVGetCheckReports()) EXPECT_EQ(r.condition, "Invalid TextureFilter value");
    host.mipFilter = 0;  // not exported, so still the same sampler
    EXPECT_EQ(MaterialTranslator::TranslateSampler(host, samplers), index);
  }
  EXPECT_EQ(samplers.samplers.size(), std::size(cases));
}

// The two writers differ: MakeTextureInfo drops an identity transform, while MakeTextureInfoValue
// writes it out in full.
TEST(TextureInfo, TheTransformIsWrittenUnlessItIsTheIdentity) {
  TextureSlot slot;
  slot.index = 3;
  slot.texCoord = 0;
  const tinygltf::TextureInfo plain = MakeTextureInfo(slot);
  EXPECT_EQ(plain.index, 3);
  EXPECT_EQ(plain.texCoord, 0);
  EXPECT_TRUE(plain.extensions.empty());

  const tinygltf::Value value = MakeTextureInfoValue(slot, nullptr);
  EXPECT_EQ(value.Get("index").Get<int>(), 3);
  EXPECT_EQ(value.Get("texCoord").Get<int>(), 0);
  // A null scale pointer leaves the key out; the end of the test shows that a pointer to 1 writes
  // it even though the value is neutral.
  EXPECT_FALSE(value.Has("scale"));
  const tinygltf::Value& identity = value.Get("extensions").Get("KHR_texture_transform");
  EXPECT_EQ(identity.Get("offset").Get(1).Get<double>(), 0.0);
  EXPECT_EQ(identity.Get("scale").Get(0).Get<double>(), 1.0);
  EXPECT_EQ(identity.Get("rotation").Get<double>(), 0.0);
  EXPECT_FALSE(identity.Has("texCoord"));

  slot.rotation = 0.1f;
  slot.offset[1] = 0.3f;
  const tinygltf::TextureInfo info = MakeTextureInfo(slot);
  const tinygltf::Value& turned = info.extensions.at("KHR_texture_transform");
  // The float is widened, not rounded to a decimal: double{0.1f} is about 0.10000000149, so a
  // comparison with 0.1 would fail.
  EXPECT_EQ(turned.Get("rotation").Get<double>(), double{0.1f});
  EXPECT_EQ(turned.Get("offset").Get(1).Get<double>(), double{0.3f});
  // Once a transform is written it has three keys, even though the scale was never changed from
  // its default.
  EXPECT_EQ(turned.Keys().size(), 3u);
  const double scale = 1;
  EXPECT_EQ(MakeTextureInfoValue(slot, &scale).Get("scale").Get<double>(), 1.0);
}

}  // namespace
