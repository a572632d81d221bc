// Material applications: classification by graphic-material kind, the list of
// supported model versions, the legacy conversion, and the cache by application.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "ColorConversion.h"
#include "ExportDocument.h"
#include "ExportHash.h"
#include "HostMaterials.h"
#include "CheckReports.h"
#include "OrbMaterialApplicationInfo.h"
#include "OrbMaterialFactory.h"
#include "OrbMaterialStrings.h"
#include "SupportedMaterialModels.h"

namespace {
using namespace orbtest;
using OrbMaterialModelVersion::Release;
using OrbMaterialModelVersion::Type;
using OrbMaterialModelVersion::TypeDesc;
namespace S = OrbMaterialStrings;

// Follows an application from its graphic material to an index in the document's material list,
// after first sampling the table of supported model versions. ApplicationTest translates through a
// real ExportDocument, where a success appends a material and a failure returns -1 and appends
// nothing. Index 0 is taken by a colour material before each test, so a translated application
// must get a higher one. Printed messages and check reports are separate channels, and the
// classification test compares both. The remaining tests cover the cache and the two ways of
// converting legacy materials.
TEST(SupportedMaterialModels, Membership) {
  // The size catches an entry added or dropped that the sample rows below do not touch.
  EXPECT_EQ(SupportedMaterialModels.size(), 67u);
  // Support is a set of exact pairs, not a range of releases: type 4 is accepted at 4210 and 4230
  // but not at 4220 between them.
  const struct {
    int type;
    int release;
    bool supported;
  } cases[] = {
      {1, 4210, true},  {1, 4200, false}, {2, 4200, true},  {2, 4210, true},  {2, 4230, false},
      {4, 4200, false}, {4, 4210, true},  {4, 4220, false}, {4, 4230, true},  {34, 4220, true},
      {34, 4210, false}, {3, 4210, true}, {3, 4200, false}, {5, 4200, true},  {19, 4210, true},
      {20, 4200, true}, {33, 4210, true}, {35, 4210, false}, {0, 4210, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsSupportedMaterialModel(TypeDesc(static_cast<Type>(c.type), static_cast<Release>(c.release))),
              c.supported)
        << c.type << " " << c.release;
}

// A document whose material 0 is a colour material, as in every export.
class ApplicationTest : public testing::Test {
protected:
  void SetUp() override { document.materialTranslator.GetColorMaterial(0xFFFFFFFF); }

  // A new application of graphicMaterial. Both live as long as the document, as
  // in an export, so that no later case reuses their addresses (the cache keys).
  OrbMaterialApplication& Apply(HostRef<KOVGraphicMaterial> graphicMaterial) {
    // A deque keeps references to its elements valid when it grows at the end, so an application
    // returned earlier survives later calls. A vector could move it and change its address.
    OrbMaterialApplication& application = applications.emplace_back();
    application.SetGraphicMaterial(graphicMaterial.get());
    // The reference is moved only after its pointer has been handed to the application.
    graphicMaterials.push_back(std::move(graphicMaterial));
    return application;
  }
  // The index that the application gets, with what the translation printed.
  int Translate(OrbMaterialApplication& application, std::string* printed = nullptr) {
    testing::internal::CaptureStdout();
    // The address of the fixture's uv is passed, so a test changes the transform of the next
    // translation by assigning to that member.
    const int index = document.materialTranslator.GetMaterialIndex(OrbMaterialApplicationInfo(&application, &uv));
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return index;
  }
  const tinygltf::Material& Material(int index) const { return document.model->materials.at(index); }

  const QuietCheckReports quiet;
  // These two containers are declared before document, so they are destroyed after it and the
  // pointers it was given stay valid until then.
  std::deque<HostRef<KOVGraphicMaterial>> graphicMaterials;
  std::deque<OrbMaterialApplication> applications;
  ExportDocument document;
  KOV3x3Matrix uv;
};

// One expected check report. The line refers to src/MaterialTranslator.cpp and must follow when
// code there moves.
struct ReportExpected {
  std::string kind, condition;
  int line;
};

TEST_F(ApplicationTest, ClassificationByKind) {
  // The same model at two releases, so only the version decides between the rows that use them.
  const HostRef<OrbMaterial> supportedPbr = MakeMaterial(PbrModel(Release::R4230));
  const HostRef<OrbMaterial> unsupportedPbr = MakeMaterial(PbrModel(Release::R4220));
  const HostRef<OrbMaterial> specularGlossiness =
      MakeMaterial(OrbMaterialFactory().GetSpecularGlossinessModel_Versioned(Release::R4210));
  const std::string unsupported = "Material type is not supported: Orbu_KBXPBR\n Using default Material...\n";
  const std::string unexpected = "Error during material translation.\nUnexpected input material. Default material is used.";
  const struct {
    const char* what;
    int kind;  // -1: no graphic material
    OrbMaterial* wrapped;
    // True when a material is appended, which includes the specular-glossiness row although it
    // also leaves a report.
    bool translated;
    std::string printed;
    std::vector<ReportExpected> reports;
  } cases[] = {
      {"legacy", 0, nullptr, true, "", {}},
      {"legacy to convert", 4, nullptr, true, "", {}},
      {"wrapped, supported", 9, supportedPbr.get(), true, "", {}},
      {"wrapped, release not supported", 9, unsupportedPbr.get(), false, unsupported, {}},
      // Supported, but no mapping: the frame reports the type and gives the default material.
      {"wrapped specular-glossiness",
       9,
       specularGlossiness.get(),
       true,
       "",
       {{"TRUE",
         "typeDesc.type == OrbMaterialModelVersion::Type::Orbu_KBXPBR || typeDesc.type == "
         "OrbMaterialModelVersion::Type::Orbu_Basic",
         507}}},
      {"wrapper without material", 9, nullptr, false, "", {{"TRUE", "orbMaterial != nullptr", 1119}}},
      {"other kind", 5, nullptr, false, unexpected, {}},
      {"no graphic material", -1, nullptr, false, "", {{"TRUE", "graphicMaterial != nullptr", 978}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reports accumulate, so without this the count checked below would include those of earlier
    // rows.
    KOVClearCheckReports();
    // Kind -1 passes an empty reference, which gives the application a null graphic material.
    OrbMaterialApplication& application =
        Apply(c.kind >= 0 ? MakeGraphicMaterial(c.kind, c.wrapped) : HostRef<KOVGraphicMaterial>());
    std::string printed;
    // A new material goes to the end of the list, so its index equals the size taken here; after a
    // failure the size must be unchanged.
    const std::size_t before = document.model->materials.size();
    const int index = Translate(application, &printed);
    EXPECT_EQ(printed, c.printed);
    if (c.translated) {
      EXPECT_EQ(index, static_cast<int>(before));
      EXPECT_TRUE(Material(index).doubleSided);
    } else {
      EXPECT_EQ(index, -1);
      EXPECT_EQ(document.model->materials.size(), before);
    }
    const auto& reports = KOVGetCheckReports();
    // This has to stop the test on a mismatch, because the loop indexes both lists with the same
    // i.
    ASSERT_EQ(reports.size(), c.reports.size());
    for (std::size_t i = 0; i < reports.size(); ++i)
      ExpectReport(reports[i], c.reports[i].kind, c.reports[i].condition, "src/MaterialTranslator.cpp",
                   c.reports[i].line);
  }
}

TEST_F(ApplicationTest, OneMaterialPerApplicationWhateverTheUvTransform) {
  const HostRef<OrbMaterial> material = MakeMaterial(PbrModel());
  const HostRef<KOVGraphicMaterial> wrapper = MakeGraphicMaterial(9, material.get());
  // Both applications are local and share one wrapper, so only their own addresses differ.
  OrbMaterialApplication application, other;
  application.SetGraphicMaterial(wrapper.get());
  other.SetGraphicMaterial(wrapper.get());
  const int index = Translate(application);
  ASSERT_GT(index, 0);
  // Changing the transform between two uses must still give the cached index.
  uv = KOV3x3Matrix(KOVMathVector2Df(0.5f, 0.25f));
  EXPECT_EQ(Translate(application), index);
  EXPECT_EQ(Translate(other), index + 1);  // same graphic material, another application
  // Three in all: the colour material at 0, then one for each of the two applications at 1 and 2.
  EXPECT_EQ(document.model->materials.size(), 3u);
  // Rebuilds the cache key: the graphic material is combined into 0 first, then the application.
  // The UV transform has no part in it.
  const uint64_t key = HashCombine(HashCombine(0, Fnv1aHash(wrapper.get())), Fnv1aHash(&application));
  ASSERT_EQ(document.materialTranslator.cache.count(key), 1u);
  EXPECT_EQ(document.materialTranslator.cache.at(key), index);
}

TEST_F(ApplicationTest, FailuresAreNotCachedAndPrintAtEveryUse) {
  const HostRef<OrbMaterial> material = MakeMaterial(PbrModel(Release::R4200));
  const HostRef<KOVGraphicMaterial> wrapper = MakeGraphicMaterial(9, material.get());
  OrbMaterialApplication application;
  application.SetGraphicMaterial(wrapper.get());
  // The second pass shows that the failure was not remembered: the same message is printed again.
  for (int use = 0; use < 2; ++use) {
    std::string printed;
    EXPECT_EQ(Translate(application, &printed), -1);
    EXPECT_EQ(printed, "Material type is not supported: Orbu_KBXPBR\n Using default Material...\n");
  }
  EXPECT_EQ(document.materialTranslator.cache.size(), 1u);  // the colour material's
}

// Legacy colours pass the sRGB curve in the conversion and again when read, and
// the coefficients take the curve too.
TEST_F(ApplicationTest, LegacyMaterialsConvertColoursTwice) {
  KOVLegacyMaterial legacy;
  legacy.diffuseColor[0] = 0.5f;
  legacy.diffuseColor[1] = 1;
  legacy.diffuseColor[2] = 0;
  legacy.diffuseCoeff = 0.5f;
  legacy.specularCoeff = 0.5f;
  legacy.transparencyCoeff = 0.25f;
  // About 0.0376, since the curve takes 0.5 to 0.2140 and that to 0.0376. With the coefficient,
  // the red base colour becomes 0.0376 * 0.2140, about 0.0081.
  const float twice = SrgbToLinear(SrgbToLinear(0.5f));
  const float coefficient = SrgbToLinear(0.5f);
  const struct {
    const char* what;
    int textureFunction;
    // Green is 1, which the curve leaves alone, so it shows the coefficient by itself. Alpha is 1
    // - 0.25 = 0.75, without the curve. With a replacing texture neither the diffuse colour nor
    // the transparency shows.
    std::vector<double> baseColor;
    const char* alphaMode;
    bool specular;
  } cases[] = {
      {"modulating texture", 0, {twice * coefficient, coefficient, 0, 0.75}, "BLEND", true},
      {"replacing texture", 3, {0, 0, 0, 1}, "OPAQUE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostRef<KOVGraphicMaterial> legacyMaterial = MakeGraphicMaterial(0);
    // Kept because the owning reference is moved into Apply below; the fixture then holds the
    // object, so the pointer is still good for the last check.
    KOVGraphicMaterial* graphicMaterial = legacyMaterial.get();
    graphicMaterial->SetLegacyMaterial(legacy);
    graphicMaterial->SetTextureFunction(c.textureFunction);
    OrbMaterialApplication& application = Apply(std::move(legacyMaterial));
    const int index = Translate(application);
    ASSERT_GT(index, 0);
    const tinygltf::Material& m = Material(index);
    EXPECT_EQ(m.pbrMetallicRoughness.baseColorFactor, c.baseColor);
    EXPECT_EQ(m.alphaMode, c.alphaMode);
    // Must pass before the lookup with at(), which throws when the key is absent.
    ASSERT_EQ(m.extensions.count("KHR_materials_specular"), c.specular ? 1u : 0u);
    if (c.specular) {
      const tinygltf::Value& specular = m.extensions.at("KHR_materials_specular");
      EXPECT_EQ(specular.Get("specularFactor").GetNumberAsDouble(), coefficient);
      EXPECT_EQ(specular.Get("specularColorFactor").Get(0).GetNumberAsDouble(), coefficient);
    }
    EXPECT_EQ(graphicMaterial->GetOrbMaterial(), nullptr);  // the caller's material is left alone
  }
}

// A kind-4 application is converted in place and keeps its graphic material, so
// its cache key stays valid; its colours pass the curve once.
TEST_F(ApplicationTest, ConvertedApplicationsChangeInPlace) {
  KOVLegacyMaterial legacy;
  // Only red is changed; green and blue are expected to come out as 1 from the defaults.
  legacy.diffuseColor[0] = 0.5f;
  const HostRef<KOVGraphicMaterial> graphicMaterial = MakeGraphicMaterial(4);
  graphicMaterial->SetLegacyMaterial(legacy);
  OrbMaterialApplication application;
  application.SetGraphicMaterial(graphicMaterial.get());
  const int index = Translate(application);
  ASSERT_GT(index, 0);
  EXPECT_EQ(application.GetGraphicMaterial(), graphicMaterial.get());
  // The graphic material is the same object as before but now holds a converted material, unlike
  // in the kind-0 test, where it stays null.
  ASSERT_NE(graphicMaterial->GetOrbMaterial(), nullptr);
  EXPECT_EQ(Material(index).pbrMetallicRoughness.baseColorFactor, (std::vector<double>{SrgbToLinear(0.5f), 1, 1, 1}));
  // The second use finds the entry stored by the first, since neither address in the key has
  // changed.
  EXPECT_EQ(Translate(application), index);
}
}  // namespace
