// Texture slots of the material translator: host textures to a glTF texture
// with its packed image, shared sampler and texture transform.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "KOVCheck.h"
#include "KOVGraphicMaterial.h"
#include "KOVUnicodeString.h"
#include "MaterialTranslator.h"
#include "OrbMaterial.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialApplicationInfo.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialParameter.h"
#include "OrbMaterialTextureSampler.h"
#include "TextureTranslator.h"

namespace {
// glTF samplers store these OpenGL enum numbers directly, so the values must not be renumbered.
constexpr int kGlNearest = 9728;
constexpr int kGlLinear = 9729;
constexpr int kGlRepeat = 10497;
constexpr int kGlClampToEdge = 33071;
constexpr int kGlMirroredRepeat = 33648;

constexpr OrbMaterialModelVersion::Type kPbrType = OrbMaterialModelVersion::Type::Orbu_KBXPBR;
constexpr OrbMaterialModelVersion::Type kSpecularGlossinessType =
    OrbMaterialModelVersion::Type::Orbu_SpecularGlossiness;

// Gives -1 when the material has no model; callers hand that index on to the host getters without
// a check of their own.
int ParameterIndex(const OrbMaterialModel* model, const std::string& name) {
  return model ? model->GetParameterIndex(KOVUnicodeString(name.c_str())) : -1;
}

// Returns a reference, either to the matrix that info points to or to a static identity, so no
// temporary is left dangling when info has no transform.
const KOV3x3Matrix& OccurrenceUV(const OrbMaterialApplicationInfo& info) {
  static const KOV3x3Matrix identity;
  return info.uvTransform ? *info.uvTransform : identity;
}

// The 2D transform that the model keeps right after a texture parameter, when
// it has one: six floats, U axis, V axis, origin.
bool ReadParameterTransform(const OrbMaterial* material, int parameterIndex, KOV3x3Matrix& transform) {
  const OrbMaterialModel* model = material->GetMaterialModel();
  OrbMaterialParameter descriptor(KOVUnicodeString(""), 0, 0, 0, 0);
  if (!model || model->GetParameter(parameterIndex + 1, descriptor) != 0) return false;
  // The next parameter counts as a transform only if both its type bits and its six values fit.
  // Otherwise it is some unrelated parameter, and the caller's matrix stays untouched.
  if ((descriptor.GetType() & 0xFu) != 1 || descriptor.GetNumberOfValues() != 6) return false;
  float values[6] = {0, 0, 0, 0, 0, 0};
  material->GetParameterValuesf(parameterIndex + 1, values, 6);
  transform.SetComponents(KOVMathVector2Df(values[0], values[1]), KOVMathVector2Df(values[2], values[3]),
                          KOVMathPoint2Df(values[4], values[5]));
  return true;
}

// M := M x P, when the parameter has its own transform P.
void ApplyParameterTransform(const OrbMaterial* material, int parameterIndex, KOV3x3Matrix& mapping) {
  KOV3x3Matrix parameter;
  if (ReadParameterTransform(material, parameterIndex, parameter)) mapping *= parameter;
}

bool HasModelType(const OrbMaterial* material, OrbMaterialModelVersion::Type type) {
  const OrbMaterialModel* model = material->GetMaterialModel();
  return model && model->GetTypeDesc().type == type;
}

// A value other than 0 or 1 is reported first; if the report returns, the filter becomes linear.
int FilterOf(int hostFilter) {
  if (hostFilter == 0) return kGlNearest;
  if (hostFilter != 1) CheckFailure__("Invalid TextureFilter value", __FILE__, __LINE__);
  return kGlLinear;
}

// Host values 1 and 2 share one glTF mode, as do 3 and 4. Everything else, 0 included, repeats.
int WrapOf(int hostWrap) {
  switch (hostWrap) {
    case 1:
    case 2: return kGlClampToEdge;
    case 3:
    case 4: return kGlMirroredRepeat;
    default: return kGlRepeat;
  }
}

// Exact comparison is enough here: an identity matrix decomposes to exactly 1 and 0, and a
// transform that is merely close to it is still written out.
bool IsIdentityTransform(const TextureSlot& slot) {
  return slot.scale[0] == 1.0f && slot.scale[1] == 1.0f && slot.rotation == 0.0f && slot.offset[0] == 0.0f &&
         slot.offset[1] == 0.0f;
}

tinygltf::Value TextureTransformValue(const TextureSlot& slot) {
  tinygltf::Value::Object transform;
  transform["offset"] = tinygltf::Value(ToValueArray(slot.offset, 2));
  transform["scale"] = tinygltf::Value(ToValueArray(slot.scale, 2));
  transform["rotation"] = tinygltf::Value(double{slot.rotation});
  return tinygltf::Value(std::move(transform));
}

// The slot's texture transform read from a UV matrix; the identity when the
// matrix gives a number that is not finite.
//
// The transform scales before it turns, so a mirrored matrix (its axes in
// clockwise order) keeps its mirror only as a negative scale. Either axis can
// carry it, the other turn differing by a half turn; the one of the smaller
// turn is taken, so that a flipped V stays scale (1, -1) without a turn.
void SetTransformFrom(const KOV3x3Matrix& m, TextureSlot& slot) {
  KOVMathVector2Df u, v;
  KOVMathPoint2Df origin;
  m.GetComponents(u, v, origin);
  // The scales are the lengths of the two axes, and the turn comes from U alone. V's direction
  // counts only through the sign of the determinant below, since scale, turn and offset cannot
  // express a shear.
  float scale[2] = {std::hypot(u.x, u.y), std::hypot(v.x, v.y)};
  // Counter-clockwise with v downwards, as the import reads it back.
  float rotation = std::atan2(-u.y, u.x);
  // A negative determinant means a mirror. For U (1, 0) and V (0, -1) the turn is 0, so the V
  // scale becomes -1. For U (-1, 0) and V (0, 1) the turn is a half turn, so the U scale becomes
  // -1 and the turn is recomputed as 0.
  if (u.x * v.y - u.y * v.x < 0) {
    if (std::fabs(rotation) > std::numbers::pi_v<float> / 2) {
      scale[0] = -scale[0];
      rotation = std::atan2(u.y, -u.x);
    } else {
      scale[1] = -scale[1];
    }
  }
  // + 0 turns the -0 of an unrotated axis into 0.
  const TextureSlot decomposed{slot.index, slot.texCoord, {scale[0], scale[1]}, {origin.x, origin.y}, rotation + 0.0f};
  // The rotation needs no test of its own: it is NaN only when U holds a NaN, and then the U scale
  // is not finite either. The slot is assigned after the test, so a failure leaves it whole, with
  // its index.
  for (float x : {decomposed.scale[0], decomposed.scale[1], decomposed.offset[0], decomposed.offset[1]})
    if (!std::isfinite(x)) return;
  slot = decomposed;
}
}  // namespace

// Builds one glTF texture from up to several host channels: it looks up each entry's texture, has
// them packed into one image, then adds sampler and UV transform. The list is taken by value
// because the lookup writes the textures into it. Both early returns give back the default slot,
// which callers read as "no texture", and leave the document's texture list as it was.
TextureSlot MaterialTranslator::TranslateTextureSlot(const OrbMaterial* material,
                                                     const OrbMaterialApplicationInfo& info,
                                                     std::vector<PackInfo> packInfos) {
  TextureSlot slot;
  const OrbMaterialModel* materialModel = material->GetMaterialModel();
  bool anyTexture = false;
  for (PackInfo& entry : packInfos) {
    const int parameterIndex = ParameterIndex(materialModel, entry.name);
    material->GetParameterTexture(parameterIndex, entry.texture);
    // The performance texture is only a substitute, asked for when the regular one is missing.
    if (entry.texture == IOrbTexturePtr::kNullPtr)
      material->GetParameterPerformanceTexture(parameterIndex, entry.texture);
    anyTexture = anyTexture || entry.texture != IOrbTexturePtr::kNullPtr;
  }
  // Entries with constants alone stop here, before any image is made; the caller then writes them
  // as factors.
  if (!anyTexture) return slot;

  const int image = textureTranslator->TranslatePackedTexture(packInfos);
  if (image < 0) return slot;

  // A glTF texture has a single sampler, so the first entry that yields one decides for the whole
  // packed image. If none does, -1 leaves the texture without a sampler.
  int sampler = -1;
  for (const PackInfo& entry : packInfos) {
    OrbMaterialTextureSampler hostSampler;
    if (material->GetParameterSampler(ParameterIndex(materialModel, entry.name), hostSampler) >= 0) {
      sampler = TranslateSampler(hostSampler, *model);
      break;
    }
  }
  tinygltf::Texture texture;
  texture.sampler = sampler;
  texture.source = image;
  model->textures.push_back(std::move(texture));

  // The packed image also has just one transform, taken from the first textured entry. The
  // dereference relies on the anyTexture return above; without a textured entry find_if would give
  // end().
  const PackInfo& textured =
      *std::find_if(packInfos.begin(), packInfos.end(), [](const PackInfo& entry) { return bool(entry.texture); });
  slot.index = static_cast<int>(model->textures.size()) - 1;
  slot.texCoord = 0;
  SetTransformFrom(ComputeUVTransform(material, info, ParameterIndex(materialModel, textured.name)), slot);
  return slot;
}

// Combines up to four matrices into the UV transform of one parameter: a from the occurrence and
// application, m from the mapping on the UV slot, the parameter's own, and s from the sampler. The
// kind of graphic material decides which of them take part. The factors do not commute, so their
// order must be kept.
KOV3x3Matrix MaterialTranslator::ComputeUVTransform(const OrbMaterial* material, const OrbMaterialApplicationInfo& info,
                                                    int parameterIndex) {
  const OrbMaterialApplication* application = info.application;
  if (!application) {
    Check_Pointer_Failed__("application", __FILE__, __LINE__);
    return KOV3x3Matrix();
  }
  const KOVGraphicMaterial* graphicMaterial = application->GetGraphicMaterial();
  if (!graphicMaterial) {
    Check_Pointer_Failed__("application->GetGraphicMaterial()", __FILE__, __LINE__);
    return KOV3x3Matrix();
  }

  OrbMaterialEnum::UVSlot uvSlot = OrbMaterialEnum::UVSlot1;
  material->GetParameterUvSlot(parameterIndex, uvSlot);
  const OrbMappingOperatorInfo mapping = application->GetMapping(application->GetMappingOnUVSlot(uvSlot));
  KOV3x3Matrix m = mapping.uvMatrix;
  const bool hasOperator = mapping.mappingType != 0;
  OrbMaterialTextureSampler sampler;
  material->GetParameterSampler(parameterIndex, sampler);
  const KOV3x3Matrix& s = sampler.GetTransform();
  const KOV3x3Matrix a = ComputeApplicationUVMatrix(info);

  switch (graphicMaterial->GetMaterialKind()) {
    // Legacy materials use the application matrix alone; slot mapping and sampler transform have
    // no effect.
    case KOVLegacyMaterialKind: return a;
    case KOVConvertibleMaterialKind:
      // With a mapping operator the slot's matrix m is left out of the product.
      if (hasOperator) return a * s;
      // The parameter's own transform joins in only while the sampler's is the identity, so the
      // two are never applied together here.
      if (s.IsIdentity()) ApplyParameterTransform(material, parameterIndex, m);
      return a * m * s;
    case KOVWrapperMaterialKind: {
      const OrbMaterial* origMat = graphicMaterial->GetOrbMaterial();
      if (!origMat) {
        Check_Pointer_Failed__("origMat", __FILE__, __LINE__);
        return KOV3x3Matrix();
      }
      if (HasModelType(origMat, kPbrType)) {
        // An imported material keeps each texture's own glTF transform on its
        // application; without it a converted file would lose its transforms.
        KOV3x3Matrix parameter;
        if (application->GetParameterUVTransform(parameterIndex, parameter) == S_OK) m *= parameter;
        // With an operator the application's scale, rotation and translation drop out and only the
        // occurrence's transform stays in front.
        return (hasOperator ? OccurrenceUV(info) : a) * m * s;
      }
      if (!hasOperator) return a;
      if (!material->GetMaterialModel())
        Check_Pointer_Failed__("model", __FILE__, __LINE__);
      else if (HasModelType(material, kSpecularGlossinessType) && s.IsIdentity())
        ApplyParameterTransform(material, parameterIndex, m);
      return a * m * s;
    }
    default: return KOV3x3Matrix();
  }
}

// Needs a non-null info.application, which ComputeUVTransform checks before calling. The product's
// order matters: for scale 2 and translation (0.5, 0), one order gives an offset of 1 and the
// other 0.5.
KOV3x3Matrix ComputeApplicationUVMatrix(const OrbMaterialApplicationInfo& info) {
  const OrbMaterialApplication& application = *info.application;
  float u = 0, v = 0;
  application.GetUVTranslation(u, v);
  const KOV3x3Matrix t(KOVMathVector2Df(u, v));
  const float theta = application.GetUVRotation();
  const float c = std::cos(theta), s = std::sin(theta);
  // The angle is in radians. A quarter turn makes the U axis (0, 1) and the V axis (-1, 0).
  const KOV3x3Matrix r(KOVMathVector2Df(c, s), KOVMathVector2Df(-s, c), KOVMathPoint2Df(0, 0));
  float k = 1;
  application.GetUVScale(k);
  const KOV3x3Matrix sc(KOVMathVector2Df(k, 0), KOVMathVector2Df(0, k), KOVMathPoint2Df(0, 0));
  return OccurrenceUV(info) * sc * r * t;
}

// Reuses an equal sampler that the document already has, so textures with the same filters and
// wraps share one index. The search is linear over all samplers, and existing entries are never
// moved, so indices given out earlier stay valid.
int MaterialTranslator::TranslateSampler(const OrbMaterialTextureSampler& hostSampler, tinygltf::Model& model) {
  tinygltf::Sampler sampler;
  sampler.magFilter = FilterOf(hostSampler.magFilter);
  sampler.minFilter = FilterOf(hostSampler.minFilter);
  sampler.wrapS = WrapOf(hostSampler.wrapS);
  sampler.wrapT = WrapOf(hostSampler.wrapT);
  for (std::size_t i = 0; i < model.samplers.size(); ++i)
    if (model.samplers[i] == sampler) return static_cast<int>(i);
  model.samplers.push_back(std::move(sampler));
  return static_cast<int>(model.samplers.size()) - 1;
}

// Leaves the transform extension out when it would change nothing, unlike MakeTextureInfoValue,
// which writes it every time.
tinygltf::TextureInfo MakeTextureInfo(const TextureSlot& slot) {
  tinygltf::TextureInfo textureInfo;
  textureInfo.index = slot.index;
  textureInfo.texCoord = slot.texCoord;
  if (!IsIdentityTransform(slot)) textureInfo.extensions["KHR_texture_transform"] = TextureTransformValue(slot);
  return textureInfo;
}

// The JSON form, for textures inside material extensions, where tinygltf has no typed member. A
// null scale leaves that member out; otherwise the number is copied, so a pointer to a local is
// enough.
tinygltf::Value MakeTextureInfoValue(const TextureSlot& slot, const double* scale) {
  tinygltf::Value::Object textureInfo;
  textureInfo["index"] = tinygltf::Value(slot.index);
  textureInfo["texCoord"] = tinygltf::Value(slot.texCoord);
  textureInfo["extensions"] =
      tinygltf::Value(tinygltf::Value::Object{{"KHR_texture_transform", TextureTransformValue(slot)}});
  if (scale) textureInfo["scale"] = tinygltf::Value(*scale);
  return tinygltf::Value(std::move(textureInfo));
}

std::vector<tinygltf::Value> ToValueArray(const float* values, int count) {
  std::vector<tinygltf::Value> array;
  for (int i = 0; i < count; ++i) array.emplace_back(double{values[i]});
  return array;
}
