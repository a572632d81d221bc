/*
 * Turns material applications and packed colours into indices of materials appended to a glTF
 * model, with one cache for both kinds of request. GetMaterialIndex looks its key up and on a miss
 * goes through TranslateApplication, which picks one of three routes by the kind of graphic
 * material. Each route prepares a material and hands it to TranslateMaterial, which maps the
 * parameters and appends the result. A route that fails earlier gives -1 and appends nothing.
 * Colours skip these routes and are appended directly.
 */
#include "MaterialTranslator.h"

#include <bit>
#include <cstdio>
#include <memory>

#include <tiny_gltf.h>

#include "ColorConversion.h"
#include "ExportHash.h"
#include "KOVCheck.h"
#include "KOVGraphicMaterial.h"
#include "MaterialMapping.h"
#include "MaterialParameterReader.h"
#include "OrbMaterial.h"
#include "OrbMaterialApplicationInfo.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialPrivateFactory.h"
#include "OrbMaterialStrings.h"
#include "OwnedMaterialApplication.h"
#include "SupportedMaterialModels.h"

namespace {
using OrbMaterialModelVersion::Type;

// The unit and the lines that these reports have always named; log filters
// rely on them, wherever the source lives.
constexpr const char* kReportUnit = "src/MaterialTranslator.cpp";
constexpr int kNullMaterialReportLine = 319;
constexpr int kNullModelReportLine = 321;
constexpr int kModelTypeReportLine = 507;
constexpr int kNullGraphicMaterialReportLine = 978;
constexpr int kNullWrappedMaterialReportLine = 1119;

// The two low bits of the first hashed value tell keys apart: 0 an object's
// address, 1 a texture id, 2 a colour.
constexpr uint64_t kColorTag = 2;

// A graphic material's address has its two low bits clear, so no colour key
// can equal an application key.
uint64_t ApplicationKey(const KOVGraphicMaterial* graphicMaterial, const OrbMaterialApplication* application) {
  // A null graphic material passes this test, since its low bits are 0, so the key can still be
  // built and TranslateApplication gets to report it. A misaligned address is reported, but the
  // key is built from it all the same.
  if ((std::bit_cast<uint64_t>(graphicMaterial) & 0b11) != 0)
    Check_TRUE_Failed__("(bit_cast<uint64_t>(&material) & 0b11) == 0", kReportUnit, __LINE__);
  return HashCombine(HashCombine(0, Fnv1aHash(graphicMaterial)), Fnv1aHash(application));
}

uint64_t ColorKey(uint32_t color) {
  // Widened before the shift, or the top two bits of alpha would be lost: 0xFF0000FF becomes
  // 0x3FC0003FC, and with the tag 0x3FC0003FE.
  const uint64_t tagged = (uint64_t{color} << 2) | kColorTag;
  return HashCombine(HashCombine(0, Fnv1aHash(tagged)), Fnv1aHash(uint64_t{0}));
}

// Byte 0 is the lowest, so for 0xFF0000FF bytes 0 and 3 give 1.0 and bytes 1 and 2 give 0.0. The
// byte number must stay within 0 to 3, as a 32-bit value cannot be shifted further.
float ColorByte(uint32_t color, int byte) { return static_cast<float>((color >> (8 * byte)) & 0xffu) / 255.0f; }

int AppendMaterial(tinygltf::Model& model, tinygltf::Material&& material) {
  model.materials.push_back(std::move(material));
  return static_cast<int>(model.materials.size()) - 1;
}

// Whether a performance material can be translated; prints or reports why not.
bool IsTranslatable(const OrbMaterial* performance) {
  if (performance == nullptr) {
    Check_Pointer_Failed__("performanceMaterial", kReportUnit, __LINE__);
    return false;
  }
  const OrbMaterialModel* performanceModel = performance->GetMaterialModel();
  if (performanceModel == nullptr) {
    Check_Pointer_Failed__("performanceMaterial->GetMaterialModel()", kReportUnit, __LINE__);
    return false;
  }
  const OrbMaterialModelVersion::TypeDesc& typeDesc = performanceModel->GetTypeDesc();
  // The list holds more types than the two that TranslateMaterial maps. A listed type outside
  // those two passes here, is reported there and still gets a material, with nothing mapped into
  // it.
  if (IsSupportedMaterialModel(typeDesc)) return true;
  char typeName[256];
  typeDesc.GetTypeName().ConvertToChar(typeName, sizeof typeName);
  std::printf("Material type is not supported: %s\n Using default Material...\n", typeName);
  return false;
}

// Legacy colours are sRGB; the coefficients take the same curve.
void LinearizeLegacyParameters(OrbMaterial& material, const OrbMaterialModel& model) {
  using namespace OrbMaterialStrings;
  // Values are changed in place, so this must run once per material: a colour component of 0.5
  // becomes about 0.21, and a second pass would take it to about 0.04.
  for (const char* name : {g_DiffuseColor, g_SpecularColor}) {
    const int index = model.GetParameterIndex(name);
    float c[3] = {0, 0, 0};
    material.GetParameterValue3f(index, c[0], c[1], c[2]);
    material.SetParameterValue3f(index, SrgbToLinear(c[0]), SrgbToLinear(c[1]), SrgbToLinear(c[2]));
  }
  for (const char* name : {g_DiffuseCoeff, g_SpecularCoeff}) {
    const int index = model.GetParameterIndex(name);
    float value = 0;
    material.GetParameterValue1f(index, value);
    material.SetParameterValue1f(index, SrgbToLinear(value));
  }
}

// A texture that replaces the lit colour leaves no diffuse, specular or
// transparency contribution.
constexpr int kTextureReplacesColor = 3;

void ClearLegacyCoefficients(OrbMaterial& material, const OrbMaterialModel& model) {
  using namespace OrbMaterialStrings;
  for (const char* name : {g_DiffuseCoeff, g_SpecularCoeff, g_TransparencyCoeff})
    material.SetParameterValue1f(model.GetParameterIndex(name), 0);
}

int TranslateLegacyMaterial(MaterialTranslator& translator, OrbMaterialPrivateFactory& factory,
                            const KOVGraphicMaterial& graphicMaterial, const OrbMaterialApplicationInfo& info) {
  const OrbMaterialModel* basicModel = factory.GetBasicMaterialModel();
  OrbMaterial* material = basicModel ? factory.CreateMaterial(basicModel) : nullptr;
  if (material == nullptr) {
    Check_Pointer_Failed__("material", kReportUnit, __LINE__);
    return -1;
  }
  basicModel->GetLetter()->ConvertGraphicMaterial(material, &graphicMaterial);
  // Has to follow the conversion, which is what fills the material with the legacy values read
  // here.
  LinearizeLegacyParameters(*material, *basicModel);
  if (graphicMaterial.GetTextureFunction() == kTextureReplacesColor) ClearLegacyCoefficients(*material, *basicModel);
  const int result = translator.TranslateMaterial(material, info);
  // Released only after translation, which reads the parameters through this pointer; the result
  // is an index and does not depend on the material.
  material->Release();
  return result;
}

// The host converts the caller's application in place, and the change stays.
int TranslateConvertedApplication(MaterialTranslator& translator, OrbMaterialPrivateFactory& factory,
                                  const OrbMaterialApplicationInfo& info) {
  factory.ConvertMaterialApplication(info.application);
  // Copied after the conversion so that the copy carries the converted state. It lives on the
  // stack, which is long enough because the info below only has to last for the TranslateMaterial
  // call.
  OrbMaterialApplication copy(*info.application);
  OrbMaterial* performance = factory.GetPerformanceMaterial(copy.GetGraphicMaterial()->GetOrbMaterial(), true);
  if (!IsTranslatable(performance)) return -1;
  return translator.TranslateMaterial(performance, OrbMaterialApplicationInfo(&copy, info.uvTransform));
}

int TranslateWrappedMaterial(MaterialTranslator& translator, OrbMaterialPrivateFactory& factory,
                             const KOVGraphicMaterial& graphicMaterial, const OrbMaterialApplicationInfo& info) {
  OrbMaterial* wrapped = graphicMaterial.GetOrbMaterial();
  if (wrapped == nullptr) {
    Check_TRUE_Failed__("orbMaterial != nullptr", kReportUnit, kNullWrappedMaterialReportLine);
    return -1;
  }
  const OrbMaterialModel* sourceModel = wrapped->GetMaterialModel();
  OrbMaterial* performance = OrbMaterialPrivateFactory().GetPerformanceMaterial(wrapped, true);
  if (!IsTranslatable(performance)) return -1;
  std::unique_ptr<OwnedMaterialApplication> owned;
  // The comparison is by model pointer, so this one release of the model gets an application of
  // its own and other wrapped materials keep the caller's. The owner is declared outside the
  // branch to outlive the TranslateMaterial call.
  if (sourceModel == factory.GetSpecularGlossinessModel_Versioned(OrbMaterialModelVersion::Release::R4210)) {
    const OrbMaterialApplication copy(*info.application);
    owned = std::make_unique<OwnedMaterialApplication>(copy);
  }
  OrbMaterialApplication* application = owned ? owned.get() : info.application;
  return translator.TranslateMaterial(performance, OrbMaterialApplicationInfo(application, info.uvTransform));
}
}  // namespace

// Both pointers are stored unchecked; the model is dereferenced whenever a material is appended,
// so it must be set and must outlive this object's use.
MaterialTranslator::MaterialTranslator(tinygltf::Model* documentModel, TextureTranslator* documentTextures)
    : model(documentModel), textureTranslator(documentTextures) {}

int MaterialTranslator::GetMaterialIndex(const OrbMaterialApplicationInfo& info) {
  const uint64_t key = ApplicationKey(info.application->GetGraphicMaterial(), info.application);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  const int result = TranslateApplication(info);
  // Material 0 is always a colour material (every primitive asks for its colour
  // first), so a translation never gives 0. Failures are not kept: an
  // application that cannot be translated is tried, and reported, at every use.
  if (result > 0) cache.emplace(key, result);
  return result;
}

int MaterialTranslator::GetColorMaterial(uint32_t color) {
  const uint64_t key = ColorKey(color);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;

  tinygltf::Material material;
  // glTF wants linear colour factors but alpha is plain coverage, so only red, green and blue go
  // through the curve: 0x80FFFFFF gives 1, 1, 1 and an alpha of about 0.502.
  material.pbrMetallicRoughness.baseColorFactor = {SrgbToLinear(ColorByte(color, 0)),
                                                   SrgbToLinear(ColorByte(color, 1)),
                                                   SrgbToLinear(ColorByte(color, 2)), ColorByte(color, 3)};
  const int index = AppendMaterial(*model, std::move(material));
  // Index 0 is stored as well, unlike in GetMaterialIndex, because a colour cannot fail to
  // translate.
  cache.emplace(key, index);
  return index;
}

int MaterialTranslator::TranslateApplication(const OrbMaterialApplicationInfo& info) {
  const KOVGraphicMaterial* graphicMaterial = info.application->GetGraphicMaterial();
  if (graphicMaterial == nullptr) {
    Check_TRUE_Failed__("graphicMaterial != nullptr", kReportUnit, kNullGraphicMaterialReportLine);
    return -1;
  }
  OrbMaterialPrivateFactory factory;
  switch (graphicMaterial->GetMaterialKind()) {
    case KOVLegacyMaterialKind: return TranslateLegacyMaterial(*this, factory, *graphicMaterial, info);
    case KOVConvertibleMaterialKind: return TranslateConvertedApplication(*this, factory, info);
    case KOVWrapperMaterialKind: return TranslateWrappedMaterial(*this, factory, *graphicMaterial, info);
  }
  std::printf("Error during material translation.\nUnexpected input material. Default material is used.");
  return -1;
}

int MaterialTranslator::TranslateMaterial(const OrbMaterial* material, const OrbMaterialApplicationInfo& info) {
  tinygltf::Material m;
  // Set before the checks so that the fallback materials have it too. Every path from here appends
  // one material, so this method gives a valid index even for a null material or model.
  m.doubleSided = true;
  if (material == nullptr) {
    Check_Pointer_Failed__("material", kReportUnit, kNullMaterialReportLine);
    return AppendMaterial(*model, std::move(m));
  }
  const OrbMaterialModel* materialModel = material->GetMaterialModel();
  if (materialModel == nullptr) {
    Check_Pointer_Failed__("model", kReportUnit, kNullModelReportLine);
    return AppendMaterial(*model, std::move(m));
  }
  // Only the type picks the mapper, whatever the release. For another type the failure is reported
  // and m is appended with just doubleSided set.
  const Type type = materialModel->GetTypeDesc().type;
  const MaterialParameterReader reader(material, materialModel);
  if (type == Type::Orbu_Basic)
    MapBasicMaterial(*this, reader, info, m);
  else if (type == Type::Orbu_KBXPBR)
    MapPbrMaterial(*this, reader, info, m);
  else
    Check_TRUE_Failed__(
        "typeDesc.type == OrbMaterialModelVersion::Type::Orbu_KBXPBR || "
        "typeDesc.type == OrbMaterialModelVersion::Type::Orbu_Basic",
        kReportUnit, kModelTypeReportLine);
  return AppendMaterial(*model, std::move(m));
}
