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
constexpr int kNullColorReportLine = 373;
constexpr int kModelTypeReportLine = 507;
constexpr int kNullGraphicMaterialReportLine = 978;
constexpr int kNullWrappedMaterialReportLine = 1119;

// The two low bits of the first hashed value tell keys apart: 0 an object's
// address, 1 a texture id, 2 a colour.
constexpr uint64_t kColorTag = 2;

// A graphic material's address has its two low bits clear, so no colour key
// can equal an application key.
uint64_t ApplicationKey(const KOVGraphicMaterial* graphicMaterial, const OrbMaterialApplication* application) {
  if ((std::bit_cast<uint64_t>(graphicMaterial) & 0b11) != 0)
    Check_TRUE_Failed__("(bit_cast<uint64_t>(&material) & 0b11) == 0", kReportUnit, __LINE__);
  return HashCombine(HashCombine(0, Fnv1aHash(graphicMaterial)), Fnv1aHash(application));
}

uint64_t ColorKey(uint32_t color) {
  const uint64_t tagged = (uint64_t{color} << 2) | kColorTag;
  return HashCombine(HashCombine(0, Fnv1aHash(tagged)), Fnv1aHash(uint64_t{0}));
}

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
  if (IsSupportedMaterialModel(typeDesc)) return true;
  char typeName[256];
  typeDesc.GetTypeName().ConvertToChar(typeName, sizeof typeName);
  std::printf("Material type is not supported: %s\n Using default Material...\n", typeName);
  return false;
}

// Legacy colours are sRGB; the coefficients take the same curve.
void LinearizeLegacyParameters(OrbMaterial& material, const OrbMaterialModel& model) {
  using namespace OrbMaterialStrings;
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
  LinearizeLegacyParameters(*material, *basicModel);
  if (graphicMaterial.GetTextureFunction() == kTextureReplacesColor) ClearLegacyCoefficients(*material, *basicModel);
  const int result = translator.TranslateMaterial(material, info);
  material->Release();
  return result;
}

// The host converts the caller's application in place, and the change stays.
int TranslateConvertedApplication(MaterialTranslator& translator, OrbMaterialPrivateFactory& factory,
                                  const OrbMaterialApplicationInfo& info) {
  factory.ConvertMaterialApplication(info.application);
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
  if (sourceModel == factory.GetSpecularGlossinessModel_Versioned(OrbMaterialModelVersion::Release::R4210)) {
    const OrbMaterialApplication copy(*info.application);
    owned = std::make_unique<OwnedMaterialApplication>(copy);
  }
  OrbMaterialApplication* application = owned ? owned.get() : info.application;
  return translator.TranslateMaterial(performance, OrbMaterialApplicationInfo(application, info.uvTransform));
}
}  // namespace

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
  material.pbrMetallicRoughness.baseColorFactor = {SrgbToLinear(ColorByte(color, 0)),
                                                   SrgbToLinear(ColorByte(color, 1)),
                                                   SrgbToLinear(ColorByte(color, 2)), ColorByte(color, 3)};
  const int index = AppendMaterial(*model, std::move(material));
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

MaterialParameterReader::MaterialParameterReader(const OrbMaterial* boundMaterial, const OrbMaterialModel* boundModel)
    : material(boundMaterial), model(boundModel) {}

int MaterialParameterReader::ParameterIndex(const std::string& name) const {
  return model->GetParameterIndex(KOVUnicodeString(name));
}

long MaterialParameterReader::ReadMADModifier3f(int index, float mul[3], float add[3]) const {
  for (int i = 0; i < 3; ++i) {
    mul[i] = 1;
    add[i] = 0;
  }
  bool supported = false;
  long status = material->IsMADSupported(index, supported);
  if (status != S_OK || !supported) return status;
  KOVMathVectorf m(1, 0, 0);
  KOVMathVectorf a(1, 0, 0);
  status = material->GetParameterMADModifier3f(index, m, a);
  if (status != S_OK) return status;
  mul[0] = m.x;
  mul[1] = m.y;
  mul[2] = m.z;
  add[0] = a.x;
  add[1] = a.y;
  add[2] = a.z;
  return S_OK;
}

// A failed colour read is not detected: the caller's default goes through the
// curve and the modifier as if it had been read.
PackInfo MaterialParameterReader::ReadColorParameter(const std::string& name, float color[3]) const {
  PackInfo result;
  result.kind = kPackColor;
  if (color == nullptr) {
    Check_TRUE_Failed__("color", kReportUnit, kNullColorReportLine);
    return result;
  }
  const int index = ParameterIndex(name);
  if (index < 0) return result;
  ReadMADModifier3f(index, result.mul, result.add);
  material->GetParameterValue3f(index, color[0], color[1], color[2]);
  for (int i = 0; i < 3; ++i) {
    color[i] = result.mul[i] * SrgbToLinear(color[i]) + result.add[i];
    result.value[i] = color[i];
  }
  result.name = name;
  return result;
}

PackInfo MaterialParameterReader::ReadScalarParameter(const std::string& name, float& value) const {
  PackInfo result;
  result.kind = kPackScalar;
  const int index = ParameterIndex(name);
  if (index < 0) return result;
  float read = 0;
  if (material->GetParameterValue1f(index, read) != S_OK) return result;
  float mul = 1;
  float add = 0;
  bool supported = false;
  if (material->IsMADSupported(index, supported) == S_OK && supported)
    material->GetParameterMADModifier1f(index, mul, add);
  value = mul * read + add;
  result.name = name;
  result.value[0] = value;
  result.mul[0] = mul;
  result.add[0] = add;
  return result;
}

PackInfo MaterialParameterReader::ReadNormalParameter(const std::string& name) const {
  PackInfo result;
  result.kind = kPackNormalMap;
  const int index = ParameterIndex(name);
  if (index < 0) return result;
  ReadMADModifier3f(index, result.mul, result.add);
  result.name = name;
  return result;
}

// The answer is the status of the lookup that decided: a performance lookup
// that succeeds without giving a texture still counts.
bool MaterialParameterReader::HasParameterTexture(std::string name) const {
  const int index = ParameterIndex(name);
  IOrbTexturePtr texture;
  HRESULT status = material->GetParameterTexture(index, texture);
  if (texture == IOrbTexturePtr::kNullPtr) status = material->GetParameterPerformanceTexture(index, texture);
  return status == S_OK;
}
