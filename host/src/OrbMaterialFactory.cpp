/*
 * Builds the fixed parameter tables of the Basic, SpecularGlossiness and KBXPBR models and hands
 * out models, materials and graphic wrappers. Small helpers turn a name and its defaults into a
 * parameter, list functions collect the parameters, and function-local statics keep a single model
 * object per type and release. Model identity is the object's address, which the conversion code
 * compares, so pass on the pointers returned here instead of copying models. Converting a legacy
 * graphic material starts from the Basic model, whose letter object fills a new material.
 */
#include "OrbMaterialFactory.h"

#include <limits>

#include "KOVGraphicMaterial.h"
#include "OrbMaterial.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialPrivateFactory.h"
#include "OrbMaterialStrings.h"

namespace {
using OrbMaterialModelVersion::Release;
using OrbMaterialModelVersion::Type;
using OrbMaterialModelVersion::TypeDesc;
using namespace OrbMaterialStrings;

constexpr int kTextureSlot = OrbMaterialEnum::UVSlot1;

OrbMaterialParameter plain(const char* name, std::vector<float> defaults, unsigned int flags = 0) {
  // The count is read before the vector is moved in the call below; function arguments have no
  // fixed evaluation order, so an inline size() could see an emptied vector.
  const auto count = static_cast<unsigned int>(defaults.size());
  return OrbMaterialParameter(name, OrbMaterialFloatValue, count, flags, kTextureSlot, std::move(defaults));
}

// Accepts a texture and has a sampler; with values, also a multiply-add modifier.
OrbMaterialParameter textured(const char* name, std::vector<float> defaults = {}) {
  const auto count = static_cast<unsigned int>(defaults.size());
  // The number of defaults decides both type and flags: {1, 1, 1} gives a float parameter of count
  // 3 with all three flags, while an empty list, as for g_normal, gives OrbMaterialNoValue, count
  // 0 and no multiply-add.
  const unsigned int flags = OrbMaterialAcceptsTexture | OrbMaterialHasSampler | (count ? OrbMaterialMADSupported : 0u);
  return OrbMaterialParameter(name, count ? OrbMaterialFloatValue : OrbMaterialNoValue, count, flags, kTextureSlot,
                              std::move(defaults));
}

OrbMaterialParameter integer(const char* name, int value) {
  // Defaults are held as floats even for integer parameters, so only values a float represents
  // exactly survive; 0 and 1 do.
  return OrbMaterialParameter(name, OrbMaterialIntegerValue, 1, 0, kTextureSlot, {float(value)});
}

// Position in this list becomes the parameter index: g_DiffuseColor is 0, g_Texture 6 and
// g_normalMap 8. Inserting an entry shifts the later ones, so look indices up by name. The UV
// transform default is the identity: axes (1, 0) and (0, 1), origin (0, 0).
std::vector<OrbMaterialParameter> basicParameters() {
  return {plain(g_DiffuseColor, {1, 1, 1}, OrbMaterialMADSupported),
          plain(g_DiffuseCoeff, {1}),
          plain(g_SpecularColor, {1, 1, 1}),
          plain(g_SpecularCoeff, {0}),
          plain(g_TransparencyCoeff, {0}),
          plain(g_ShininessCoeff, {0}),
          textured(g_Texture),
          plain(g_TextureUVTransform, {1, 0, 0, 1, 0, 0}),
          textured(g_normalMap)};
}

std::vector<OrbMaterialParameter> specularGlossinessParameters() {
  return {textured(g_DiffuseColor, {1, 1, 1}), textured(g_SpecularColor, {1, 1, 1}), textured(g_glossiness, {1}),
          textured(g_normal)};
}

std::vector<OrbMaterialParameter> pbrParameters() {
  // The default attenuation distance is not a finite number, so code that computes with or writes
  // out this default must handle infinity.
  const float infinity = std::numeric_limits<float>::infinity();
  return {textured(g_albedo, {1, 1, 1}),
          textured(g_cutoutOpacity, {1}),
          textured(g_normal),
          textured(g_roughness, {1}),
          textured(g_metallic, {0}),
          textured(g_emissionColor, {1, 1, 1}),
          plain(g_emissionValue, {0}),
          textured(g_transparency, {0}),
          textured(g_translucency, {0}),
          plain(g_ior, {1.5f}),
          textured(g_specular, {1}),
          textured(g_specularTint, {1, 1, 1}),
          textured(g_sheen, {0}),
          textured(g_sheenRoughness, {1}),
          textured(g_sheenColor, {1, 1, 1}),
          textured(g_clearcoat, {0}),
          textured(g_clearcoatRoughness, {0}),
          textured(g_clearcoatNormal),
          integer(g_thinWalled, 1),
          plain(g_attenuationDistance, {infinity}),
          plain(g_attenuationColor, {1, 1, 1}),
          plain(g_subsurfaceAnisotropy, {0}),
          plain(g_subsurfaceColor, {0, 0, 0}),
          textured(g_anisotropy, {0}),
          textured(g_anisotropyRotation, {0}),
          integer(g_UseAlphaDiffuseChannel, 0),
          integer(g_IsAlphaTestEnabled, 0)};
}

// Returns a pointer into the caller's array, which therefore needs static storage. A release
// without an entry gives null; there is no fallback to a neighbouring release.
template <std::size_t N>
const OrbMaterialModel* findRelease(const OrbMaterialModel (&models)[N], Release release) {
  for (const OrbMaterialModel& model : models)
    if (model.GetTypeDesc().release == release) return &model;
  return nullptr;
}
}  // namespace

OrbMaterialFactory::~OrbMaterialFactory() {
  for (KOVGraphicMaterial* wrapper : wrappers_) wrapper->Release();
}

const OrbMaterialModel* OrbMaterialFactory::GetBasicMaterialModel() const {
  // Built on the first call and shared by every factory object; C++ guarantees that concurrent
  // first calls construct it once.
  static const OrbMaterialModel model(TypeDesc(Type::Orbu_Basic, Release::R4210), basicParameters());
  return &model;
}

// Knows R4200 and R4210 only, so asking for R4220 returns null although the KBXPBR model has that
// release.
const OrbMaterialModel* OrbMaterialFactory::GetSpecularGlossinessModel_Versioned(const Release& release) const {
  static const OrbMaterialModel models[] = {
      {TypeDesc(Type::Orbu_SpecularGlossiness, Release::R4200), specularGlossinessParameters()},
      {TypeDesc(Type::Orbu_SpecularGlossiness, Release::R4210), specularGlossinessParameters()}};
  return findRelease(models, release);
}

const OrbMaterialModel* OrbMaterialFactory::GetKBXPBRModel_Versioned(const Release& release) const {
  static const OrbMaterialModel models[] = {{TypeDesc(Type::Orbu_KBXPBR, Release::R4200), pbrParameters()},
                                            {TypeDesc(Type::Orbu_KBXPBR, Release::R4210), pbrParameters()},
                                            {TypeDesc(Type::Orbu_KBXPBR, Release::R4220), pbrParameters()},
                                            {TypeDesc(Type::Orbu_KBXPBR, Release::R4230), pbrParameters()}};
  return findRelease(models, release);
}

OrbMaterial* OrbMaterialFactory::CreateMaterial(const OrbMaterialModel* model) const {
  return OrbMaterial::Create(model);
}

KOVGraphicMaterial* OrbMaterialFactory::CreateGraphicMaterialWrapper(OrbMaterial* material) {
  if (!material) return nullptr;
  KOVGraphicMaterial* wrapper = KOVGraphicMaterial::Create(9);
  wrapper->SetOrbMaterial(material);
  // The list keeps the reference that the destructor releases. The caller gets a borrowed pointer
  // and needs a reference of its own to use the wrapper beyond the factory's lifetime.
  wrappers_.push_back(wrapper);
  return wrapper;
}

// Can be repeated: a graphic material that already has an Orb material returns S_OK untouched.
// Otherwise its kind must be 4, and the new material is attached only after the conversion
// succeeded, so a failure leaves the graphic material as it was.
HRESULT OrbMaterialPrivateFactory::ConvertMaterialApplication(const OrbMaterialApplication* application) {
  KOVGraphicMaterial* graphicMaterial = application ? application->GetGraphicMaterial() : nullptr;
  if (!graphicMaterial) return E_FAIL;
  if (graphicMaterial->GetOrbMaterial()) return S_OK;
  if (graphicMaterial->GetMaterialKind() != 4) return E_FAIL;
  const OrbMaterialModel* model = GetBasicMaterialModel();
  OrbMaterial* material = CreateMaterial(model);
  const HRESULT status = model->GetLetter()->ConvertGraphicMaterial(material, graphicMaterial);
  if (status == S_OK) graphicMaterial->SetOrbMaterial(material);
  // Gives up the local reference on success and failure alike.
  material->Release();
  return status;
}

// Returns the argument itself without adding a reference, so the result must not be released as a
// new object.
OrbMaterial* OrbMaterialPrivateFactory::GetPerformanceMaterial(OrbMaterial* material, bool) const { return material; }
