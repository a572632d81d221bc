// Materials of the mini host: parameter lookups that must fail harmlessly,
// textures and samplers by descriptor, models by release, the wrapper's and the
// conversion's ownership, and copies of material applications.
#include <gtest/gtest.h>

#include <cmath>

#include "IOrbTexturePtr.h"
#include "KOVGraphicMaterial.h"
#include "KOVMaterialApplication.h"
#include "KOVPixelImage.h"
#include "OrbMaterial.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialPrivateFactory.h"
#include "OrbMaterialStrings.h"
#include "OrbTextureFactory.h"

namespace {
using OrbMaterialModelVersion::Release;
using OrbMaterialModelVersion::Type;
using OrbMaterialModelVersion::TypeDesc;
namespace S = OrbMaterialStrings;

// The factory is a temporary that is gone when this returns, so the model has to outlive the
// factory that handed it out. Callers hold a borrowed pointer and do not release it.
const OrbMaterialModel* pbrModel() { return OrbMaterialFactory().GetKBXPBRModel_Versioned(Release::R4230); }

// An index is a position in one particular model, so the lookup goes through the material's own
// model. A name the model lacks comes back negative, and the parameter calls then refuse it.
int indexOf(const OrbMaterial* material, const char* name) {
  return material->GetMaterialModel()->GetParameterIndex(name);
}

// Passing null pixels gives a blank 1x1 image. The texture holds its own reference to that image,
// so the creating reference is dropped here and the caller has just the smart pointer to look
// after.
IOrbTexturePtr makeTexture() {
  auto* image = new KOVPixelImage(1, 1, KOVPixelRGB8, nullptr, KOVPixelsCopied);
  IOrbTexturePtr texture = OrbTextureFactory::CreateTexture(image, false, true);
  image->Release();
  return texture;
}

// Every getter and setter at index, each expected to fail without touching its output.
void expectEveryCallFails(OrbMaterial* m, int index) {
  // The helper runs for several indices, and the trace puts the current one into each failure
  // message.
  SCOPED_TRACE(index);
  // Every output starts at 7, a value that a getter clearing its output to zero would disturb.
  float f = 7, x = 7, y = 7, z = 7, values[6] = {7, 7, 7, 7, 7, 7};
  int i = 7;
  bool supported = true;
  KOVMathVectorf mul(7, 7, 7), add(7, 7, 7);
  IOrbTexturePtr texture;
  OrbMaterialTextureSampler sampler;
  sampler.wrapS = 7;
  auto slot = OrbMaterialEnum::UVSlot3;
  EXPECT_NE(m->GetParameterValue1f(index, f), S_OK);
  EXPECT_NE(m->GetParameterValue3f(index, x, y, z), S_OK);
  EXPECT_NE(m->GetParameterValue1i(index, i), S_OK);
  EXPECT_NE(m->GetParameterValuesf(index, values, 6), S_OK);
  EXPECT_NE(m->GetParameterMADModifier1f(index, f, f), S_OK);
  EXPECT_NE(m->GetParameterMADModifier3f(index, mul, add), S_OK);
  EXPECT_NE(m->GetParameterTexture(index, texture), S_OK);
  EXPECT_NE(m->GetParameterPerformanceTexture(index, texture), S_OK);
  EXPECT_NE(m->GetParameterSampler(index, sampler), S_OK);
  // Eight outputs still at 7 add up to 56, so one written output normally shifts the sum. Of the
  // six-value array just the last element is counted.
  EXPECT_EQ(f + x + y + z + values[5] + float(i) + mul.x + add.z, 8 * 7.0f);
  EXPECT_TRUE(texture == IOrbTexturePtr::kNullPtr);
  EXPECT_EQ(sampler.wrapS, 7);
  const IOrbTexturePtr some = makeTexture();
  EXPECT_NE(m->SetParameterValue1f(index, 1), S_OK);
  EXPECT_NE(m->SetParameterValue3f(index, 1, 1, 1), S_OK);
  EXPECT_NE(m->SetParameterValue1i(index, 1), S_OK);
  EXPECT_NE(m->SetParameterMADModifier1f(index, 1, 0), S_OK);
  EXPECT_NE(m->SetParameterMADModifier3f(index, mul, add), S_OK);
  EXPECT_NE(m->SetParameterTexture(index, some), S_OK);
  EXPECT_NE(m->SetParameterPerformanceTexture(index, some), S_OK);
  EXPECT_NE(m->SetParameterSampler(index, sampler), S_OK);
  // These three queries depend on the descriptor alone and can succeed for a valid index, as
  // albedo shows in a later test for two of them. They are therefore expected to fail just outside
  // 0 to count - 1.
  if (index < 0 || index >= m->GetMaterialModel()->GetNumberOfParameters()) {
    EXPECT_NE(m->IsMADSupported(index, supported), S_OK);
    EXPECT_TRUE(supported);
    EXPECT_NE(m->GetParameterUvSlot(index, slot), S_OK);
    EXPECT_EQ(slot, OrbMaterialEnum::UVSlot3);
    // The descriptor carries a recognisable name, so a lookup that overwrote it before failing
    // would be noticed.
    OrbMaterialParameter descriptor("kept", 0, 0, 0, 0);
    EXPECT_NE(m->GetMaterialModel()->GetParameter(index, descriptor), S_OK);
    EXPECT_EQ(descriptor.GetName(), KOVUnicodeString("kept"));
  }
}
}  // namespace

TEST(MaterialHost, LookupsOutsideTheModelFailHarmlessly) {
  OrbMaterial* m = OrbMaterialFactory().CreateMaterial(pbrModel());
  EXPECT_LT(m->GetMaterialModel()->GetParameterIndex("DiffuseColor"), 0);
  EXPECT_LT(m->GetMaterialModel()->GetParameterIndex(""), 0);
  const int count = m->GetMaterialModel()->GetNumberOfParameters();
  // The indices -1 and count sit directly on either side of the valid range and catch off-by-one
  // checks. The other two lie further out.
  for (int index : {-1, -1000, count, count + 1}) expectEveryCallFails(m, index);
  // A parameter that does not fit the call fails likewise.
  float f = 7, values[6] = {};
  KOVMathVectorf mul, add;
  int i = 7;
  // These indices are valid, but the kind of value is wrong: six floats from a scalar, one float
  // from a colour, an int from a float.
  EXPECT_NE(m->GetParameterValuesf(indexOf(m, S::g_roughness), values, 6), S_OK);
  EXPECT_NE(m->GetParameterValue1f(indexOf(m, S::g_albedo), f), S_OK);
  EXPECT_NE(m->GetParameterValue1f(indexOf(m, S::g_normal), f), S_OK);
  EXPECT_NE(m->GetParameterValue1i(indexOf(m, S::g_roughness), i), S_OK);
  EXPECT_NE(m->GetParameterMADModifier3f(indexOf(m, S::g_normal), mul, add), S_OK);
  EXPECT_NE(m->GetParameterMADModifier1f(indexOf(m, S::g_albedo), f, f), S_OK);
  // The refraction parameter takes no texture, so the setter must refuse it even though both the
  // index and the texture are good.
  EXPECT_NE(m->SetParameterTexture(indexOf(m, S::g_ior), makeTexture()), S_OK);
  // Both variables began at 7, so 14 means that none of the mismatched getters wrote to them.
  EXPECT_EQ(f + float(i), 14);
  m->Release();
}

TEST(MaterialHost, TexturesSamplersAndModifiersFollowTheDescriptors) {
  OrbMaterial* m = OrbMaterialFactory().CreateMaterial(pbrModel());
  const int albedo = indexOf(m, S::g_albedo), sheen = indexOf(m, S::g_sheen), ior = indexOf(m, S::g_ior);
  const IOrbTexturePtr own = makeTexture(), shown = makeTexture();
  // Albedo takes an ordinary texture and sheen a performance texture. Setting them is asserted
  // because the reads below mean nothing without it.
  ASSERT_EQ(m->SetParameterTexture(albedo, own), S_OK);
  ASSERT_EQ(m->SetParameterPerformanceTexture(sheen, shown), S_OK);
  IOrbTexturePtr found;
  EXPECT_EQ(m->GetParameterTexture(albedo, found), S_OK);
  EXPECT_TRUE(found == own);
  found = IOrbTexturePtr::kNullPtr;
  // The two kinds of texture are kept apart: the wrong getter fails even though the parameter does
  // have a texture, instead of falling back to the other kind.
  EXPECT_NE(m->GetParameterTexture(sheen, found), S_OK);
  EXPECT_EQ(m->GetParameterPerformanceTexture(sheen, found), S_OK);
  EXPECT_TRUE(found == shown);
  EXPECT_NE(m->GetParameterPerformanceTexture(albedo, found), S_OK);

  OrbMaterialTextureSampler sampler;
  // No sampler has been set yet, so this reads the default, and it must succeed.
  EXPECT_EQ(m->GetParameterSampler(albedo, sampler), S_OK);
  EXPECT_EQ(sampler.minFilter, OrbTextureFilterLinear);
  sampler.wrapT = OrbTextureWrapMirroredRepeat;
  EXPECT_EQ(m->SetParameterSampler(albedo, sampler), S_OK);
  // Reading into a fresh object shows that the wrap mode was stored in the material and not merely
  // left in the local sampler.
  OrbMaterialTextureSampler back;
  m->GetParameterSampler(albedo, back);
  EXPECT_EQ(back.wrapT, OrbTextureWrapMirroredRepeat);
  // This is stricter than the comparisons with S_OK elsewhere: the result must be negative, so a
  // positive code would not pass.
  EXPECT_LT(m->GetParameterSampler(ior, back), 0);

  bool supported = false;
  EXPECT_EQ(m->IsMADSupported(albedo, supported), S_OK);
  EXPECT_TRUE(supported);
  // The values tell the two vectors apart. If multiplier and offset were swapped, mul.z would read
  // 0 instead of 4 and add.x would read 2 instead of 0.5.
  EXPECT_EQ(m->SetParameterMADModifier3f(albedo, KOVMathVectorf(2, 3, 4), KOVMathVectorf(0.5f, 0, 0)), S_OK);
  KOVMathVectorf mul, add;
  m->GetParameterMADModifier3f(albedo, mul, add);
  EXPECT_EQ(mul.z, 4);
  EXPECT_EQ(add.x, 0.5f);

  // The variable starts at 0 and the model's default is 1, so a getter that reports success
  // without writing is caught. The slot below starts on a different value for the same reason.
  int thinWalled = 0;
  EXPECT_EQ(m->GetParameterValue1i(indexOf(m, S::g_thinWalled), thinWalled), S_OK);
  EXPECT_EQ(thinWalled, 1);
  auto slot = OrbMaterialEnum::UVSlot0;
  EXPECT_EQ(m->GetParameterUvSlot(albedo, slot), S_OK);
  EXPECT_EQ(slot, OrbMaterialEnum::UVSlot1);
  m->Release();
}

TEST(MaterialHost, ModelsComeOnePerTypeAndRelease) {
  OrbMaterialFactory factory;
  const OrbMaterialModel* latest = factory.GetKBXPBRModel_Versioned(Release::R4230);
  const OrbMaterialModel* older = factory.GetKBXPBRModel_Versioned(Release::R4220);
  ASSERT_NE(latest, nullptr);
  ASSERT_NE(older, nullptr);
  // Asking twice for one release must give the same pointer, because other code, such as the
  // conversion test below, compares models by address.
  EXPECT_EQ(latest, factory.GetKBXPBRModel_Versioned(Release::R4230));
  EXPECT_TRUE(latest->GetTypeDesc() == TypeDesc(Type::Orbu_KBXPBR, Release::R4230));
  EXPECT_FALSE(older->GetTypeDesc() == latest->GetTypeDesc());
  // A release without a model gives null, not the nearest model that exists.
  EXPECT_EQ(factory.GetKBXPBRModel_Versioned(static_cast<Release>(4100)), nullptr);
  EXPECT_NE(factory.GetSpecularGlossinessModel_Versioned(Release::R4210),
            factory.GetSpecularGlossinessModel_Versioned(Release::R4200));
  // Each model type has its own set of releases: R4230 exists for the PBR model but not for this
  // one.
  EXPECT_EQ(factory.GetSpecularGlossinessModel_Versioned(Release::R4230), nullptr);
  EXPECT_TRUE(factory.GetBasicMaterialModel()->GetTypeDesc() == TypeDesc(Type::Orbu_Basic, Release::R4210));
  EXPECT_EQ(latest->GetTypeDesc().GetTypeName(), KOVUnicodeString("Orbu_KBXPBR"));
  // A type without a name of its own gets one made from its number, so 34 becomes Orbu_Model34.
  EXPECT_EQ(TypeDesc(static_cast<Type>(34), Release::R4220).GetTypeName(), KOVUnicodeString("Orbu_Model34"));
  EXPECT_EQ(factory.CreateMaterial(nullptr), nullptr);
  EXPECT_EQ(factory.CreateGraphicMaterialWrapper(nullptr), nullptr);
}

TEST(MaterialHost, WrapperKeepsItsMaterialAndTheFactoryItsOwnReferenceOnly) {
  // The count is taken before anything is created, and the nested scopes below end in a chosen
  // order, so that a leaked reference shows up as a surplus object at the end.
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  {
    // The application is declared outside the factory's scope, so it outlives the factory and must
    // keep the wrapper alive by itself.
    KOVMaterialApplication application;
    {
      OrbMaterialFactory factory;
      OrbMaterial* material = factory.CreateMaterial(pbrModel());
      // The wrapper is not released by the caller. The factory holds the creating reference and
      // gives it up when it is destroyed.
      KOVGraphicMaterial* wrapper = factory.CreateGraphicMaterialWrapper(material);
      KOVMaterialApplicationOperations::SetMaterial(&application, wrapper);
      // After this the wrapper's reference is what keeps the material alive, so the pointer
      // comparison below is still valid.
      material->Release();
      EXPECT_EQ(wrapper->GetMaterialKind(), 9);
      EXPECT_EQ(wrapper->GetOrbMaterial(), material);
    }
    const KOVGraphicMaterial* shown = KOVMaterialApplicationOperations::GetImpl(application)->GetGraphicMaterial();
    // With the factory gone, the application's reference is the one left. A count of 2 would mean
    // the factory had not let go.
    EXPECT_EQ(shown->GetReferenceCount(), 1u);
    EXPECT_EQ(shown->GetOrbMaterial()->GetReferenceCount(), 1u);
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

TEST(MaterialHost, ConversionKeepsTheGraphicMaterialAndItsKind) {
  KOVLegacyMaterial legacy;
  legacy.diffuseColor[1] = 0.25f;
  legacy.transparencyCoeff = 0.5f;
  legacy.texture = makeTexture();
  // The arguments are the U axis, the V axis and the origin, which flatten to 2, 0, 0, 3, 4, 5.
  legacy.textureTransform = KOV3x3Matrix(KOVMathVector2Df(2, 0), KOVMathVector2Df(0, 3), KOVMathPoint2Df(4, 5));
  KOVGraphicMaterial* graphic = KOVGraphicMaterial::Create(4);
  graphic->SetLegacyMaterial(legacy);
  OrbMaterialApplication application;
  application.SetGraphicMaterial(graphic);
  OrbMaterialPrivateFactory factory;
  ASSERT_EQ(factory.ConvertMaterialApplication(&application), S_OK);
  // Conversion works in place: the application keeps the same graphic material, which keeps its
  // kind and gains a converted material.
  EXPECT_EQ(application.GetGraphicMaterial(), graphic);
  EXPECT_EQ(graphic->GetMaterialKind(), 4);
  // This pointer is borrowed from the graphic material and is not released here.
  OrbMaterial* converted = graphic->GetOrbMaterial();
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->GetMaterialModel(), factory.GetBasicMaterialModel());
  float r = 0, g = 0, b = 0, transparency = 0, transform[6] = {};
  converted->GetParameterValue3f(indexOf(converted, S::g_DiffuseColor), r, g, b);
  converted->GetParameterValue1f(indexOf(converted, S::g_TransparencyCoeff), transparency);
  EXPECT_EQ(g, 0.25f);
  EXPECT_EQ(transparency, 0.5f);
  IOrbTexturePtr texture;
  EXPECT_EQ(converted->GetParameterTexture(indexOf(converted, S::g_Texture), texture), S_OK);
  EXPECT_TRUE(texture == legacy.texture);
  // The texture's own transform is the parameter after "Texture", as U, V, origin.
  converted->GetParameterValuesf(indexOf(converted, S::g_Texture) + 1, transform, 6);
  // Element 3 is the y of the V axis and element 5 the y of the origin, so a transposed or
  // reordered transform would fail.
  EXPECT_EQ(transform[3], 3);
  EXPECT_EQ(transform[5], 5);
  // Converting again succeeds and leaves the existing material in place, so pointers to it stay
  // valid.
  EXPECT_EQ(factory.ConvertMaterialApplication(&application), S_OK);
  EXPECT_EQ(graphic->GetOrbMaterial(), converted);
  EXPECT_EQ(factory.GetPerformanceMaterial(converted, true), converted);
  EXPECT_EQ(factory.GetPerformanceMaterial(nullptr, true), nullptr);

  // No legacy material is set on this one, and its kind is 0. The factory refuses to convert it
  // and must leave it without a material.
  KOVGraphicMaterial* plainLegacy = KOVGraphicMaterial::Create(0);
  application.SetGraphicMaterial(plainLegacy);
  EXPECT_NE(factory.ConvertMaterialApplication(&application), S_OK);
  EXPECT_EQ(plainLegacy->GetOrbMaterial(), nullptr);
  EXPECT_NE(factory.ConvertMaterialApplication(nullptr), S_OK);
  OrbMaterial* basic = factory.CreateMaterial(factory.GetBasicMaterialModel());
  // The same graphic material that the factory refused is accepted when the basic model's letter
  // is called directly, so the refusal is made in the factory and not in the letter.
  EXPECT_EQ(basic->GetMaterialModel()->GetLetter()->ConvertGraphicMaterial(basic, plainLegacy), S_OK);
  KOVGraphicMaterial* wrapper = factory.CreateGraphicMaterialWrapper(basic);
  // A wrapper is refused as a source, and below the PBR model's letter refuses a source that the
  // basic one takes.
  EXPECT_NE(basic->GetMaterialModel()->GetLetter()->ConvertGraphicMaterial(basic, wrapper), S_OK);
  EXPECT_NE(pbrModel()->GetLetter()->ConvertGraphicMaterial(basic, plainLegacy), S_OK);
  // Just the objects this test created itself are released. The wrapper belongs to the factory and
  // the converted material to its graphic material.
  basic->Release();
  plainLegacy->Release();
  graphic->Release();
}

TEST(MaterialHost, ApplicationCopiesCarryEveryTransformAndShareTheMaterial) {
  KOVGraphicMaterial* graphic = KOVGraphicMaterial::Create(9);
  OrbMaterialApplication original;
  original.SetGraphicMaterial(graphic);
  original.SetUVTranslation(0.25f, 0.5f);
  original.SetUVRotation(0.75f);
  original.SetUVScale(2);
  // AddMapping returns the index of the new mapping. The first one is 0, which is what the copies
  // must report for this slot.
  original.SetMappingOnUVSlot(OrbMaterialEnum::UVSlot1, original.AddMapping(OrbMappingOperatorInfo()));
  const KOV3x3Matrix shift(KOVMathVector2Df(0.5f, 0));
  EXPECT_EQ(original.SetParameterUVTransform(3, shift), S_OK);
  EXPECT_NE(original.SetParameterUVTransform(-1, shift), S_OK);

  OrbMaterialApplication copied(original);
  OrbMaterialApplication assigned;
  assigned = original;
  // The four references are the test's own and one each for the original, the copy and the
  // assigned application. The material is shared, not cloned.
  EXPECT_EQ(graphic->GetReferenceCount(), 4u);
  for (const OrbMaterialApplication* a : {&copied, &assigned}) {
    float u = 0, v = 0, k = 0;
    a->GetUVTranslation(u, v);
    a->GetUVScale(k);
    EXPECT_EQ(v, 0.5f);
    EXPECT_EQ(k, 2);
    EXPECT_EQ(a->GetUVRotation(), 0.75f);
    EXPECT_EQ(a->GetMappingOnUVSlot(OrbMaterialEnum::UVSlot1), 0);
    KOV3x3Matrix transform;
    EXPECT_EQ(a->GetParameterUVTransform(3, transform), S_OK);
    // The translation sits in the third row of coefficients, so the shift of 0.5 along U is found
    // at (2, 0).
    EXPECT_EQ(transform.GetCoefficient(2, 0), 0.5f);
    // Parameter 2 was given no transform, and reading it fails instead of yielding an identity,
    // although the higher index 3 is set.
    EXPECT_NE(a->GetParameterUVTransform(2, transform), S_OK);
  }
  graphic->Release();
}
