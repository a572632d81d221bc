/*
 * Turns glTF material values into parameters of an OrbMaterial. The Read functions take numbers,
 * arrays and texture references out of an extension's JSON and fall back to defaults when a key is
 * absent. SetScalarParameter and SetColorParameter write the plain value first and then try to
 * attach a texture through SetParameterTexture, which resolves the image and applies the UV
 * transform and the sampler; if that fails, the plain value stands. ConvertImages must have run
 * before, since the texture lookup reads the images it fills in.
 */
#include "ImportMaterialParameters.h"

#include <climits>
#include <cmath>

#include "ColorConversion.h"
#include "ImportContext.h"
#include "ImportMessages.h"
#include "KOVMaterialApplication.h"
#include "KOVPixelImage.h"
#include "OrbMaterial.h"
#include "OrbMaterialModel.h"

namespace {
// A value that is no number counts as 0, not as the caller's default.
double numberOf(const tinygltf::Value& value) {
  if (value.IsInt()) return value.Get<int>();
  if (value.IsReal()) return value.Get<double>();
  return 0;
}

// Rounds to float precision and widens again, so 0.1 comes back as about 0.100000001. The array
// readers use it; ReadNumber keeps the full double.
double throughFloat(double value) { return static_cast<float>(value); }

// Truncated toward zero; numbers beyond int name nothing that exists.
int truncatedIndex(double value) {
  // NaN needs its own test: both comparisons below are false for it, and casting NaN or an
  // out-of-range double to int is undefined behaviour. As a texture index, -1 means that there is
  // no texture.
  if (std::isnan(value)) return -1;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// The member of an object at key, or null.
const tinygltf::Value* member(const tinygltf::Value& object, const std::string& key) {
  // The pointer refers into the object itself, so it is valid only while that object lives. Has is
  // false for a value that is no object, which gives null here too.
  return object.Has(key) ? &object.Get(key) : nullptr;
}

// Serves both of tinygltf's texture info types, which share these field names but no base class.
// Without a usable reference the result keeps its defaults, where index is -1 and the setters
// attach no texture.
template <typename Info>
Info readTextureReference(const std::string& key, const tinygltf::Value& extension) {
  Info info;
  const tinygltf::Value* reference = member(extension, key);
  if (!reference || !reference->IsObject()) return info;
  if (const tinygltf::Value* index = member(*reference, "index")) info.index = truncatedIndex(numberOf(*index));
  if (const tinygltf::Value* set = member(*reference, "texCoord")) info.texCoord = truncatedIndex(numberOf(*set));
  return info;
}

// A fourth value, alpha, is accepted, but SetColorParameter reads only the first three.
bool isColor(const std::vector<double>& values) { return values.size() == 3 || values.size() == 4; }

int hostWrap(int wrap) {
  switch (wrap) {
    case TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE: return OrbTextureWrapClampToEdge;
    case TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT: return OrbTextureWrapMirroredRepeat;
    default: return OrbTextureWrapRepeat;
  }
}

// Minification filters other than glTF's six leave the host's values.
void setMinFilter(OrbMaterialTextureSampler& sampler, int minFilter) {
  struct Filters {
    int gltf, min, mip;
  };
  static constexpr Filters kFilters[] = {
      {TINYGLTF_TEXTURE_FILTER_NEAREST, OrbTextureFilterNearest, OrbTextureFilterNone},
      {TINYGLTF_TEXTURE_FILTER_LINEAR, OrbTextureFilterLinear, OrbTextureFilterNone},
      {TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_NEAREST, OrbTextureFilterNearest, OrbTextureFilterNearest},
      {TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST, OrbTextureFilterLinear, OrbTextureFilterNearest},
      {TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_LINEAR, OrbTextureFilterNearest, OrbTextureFilterLinear},
      {TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR, OrbTextureFilterLinear, OrbTextureFilterLinear}};
  // tinygltf leaves the filter at -1 when the file gives none; that is treated as linear filtering
  // with linear mipmaps.
  if (minFilter < 0) minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
  for (const Filters& filters : kFilters)
    if (filters.gltf == minFilter) {
      sampler.minFilter = filters.min;
      sampler.mipFilter = filters.mip;
    }
}
}  // namespace

void SetColorValue(OrbMaterial& material, int parameterIndex, const KOVMathVectorf& linear) {
  material.SetParameterValue3f(parameterIndex, LinearToSrgb(linear.x), LinearToSrgb(linear.y), LinearToSrgb(linear.z));
}

int ParameterIndex(const OrbMaterialModel& model, const char* parameterName) {
  return model.GetParameterIndex(KOVUnicodeString(parameterName));
}

// The default stands in only for an absent key; a key that holds a string, say, gives 0.
double ReadNumber(const std::string& key, const tinygltf::Value& extension, double defaultValue) {
  const tinygltf::Value* value = member(extension, key);
  return value ? numberOf(*value) : defaultValue;
}

// Always returns three values. A short array is filled up with 0 rather than with the default, so
// [0.5] with a default of 1 gives 0.5, 0, 0; values after the third are ignored. The default
// applies only when the key is absent or holds no array.
std::vector<double> ReadVec3(const std::string& key, const tinygltf::Value& extension, double defaultValue) {
  std::vector<double> values(3, defaultValue);
  const tinygltf::Value* array = member(extension, key);
  if (!array || !array->IsArray()) return values;
  for (int i = 0; i < 3; ++i)
    values[i] = static_cast<std::size_t>(i) < array->ArrayLen() ? throughFloat(numberOf(array->Get(i))) : 0;
  return values;
}

// Stricter than ReadVec3: an array of any other length is refused as a whole with an error, and
// the defaults are returned. The result has count values in each case, so callers may index it
// without checking.
std::vector<double> ReadNumberArray(const std::string& key, const tinygltf::Value& extension, int count,
                                    double defaultValue) {
  std::vector<double> values(count, defaultValue);
  const tinygltf::Value* array = member(extension, key);
  if (!array || !array->IsArray()) return values;
  if (array->ArrayLen() != values.size()) {
    ImportError("OrbGltfReader Error: Unexpected array length %zd for key '%s'; expected %d\n", array->ArrayLen(),
                key.c_str(), count);
    return values;
  }
  for (int i = 0; i < count; ++i) values[i] = throughFloat(numberOf(array->Get(i)));
  return values;
}

tinygltf::TextureInfo ReadTextureInfo(const std::string& key, const tinygltf::Value& extension) {
  return readTextureReference<tinygltf::TextureInfo>(key, extension);
}

tinygltf::NormalTextureInfo ReadNormalTextureInfo(const std::string& key, const tinygltf::Value& extension) {
  tinygltf::NormalTextureInfo info = readTextureReference<tinygltf::NormalTextureInfo>(key, extension);
  const tinygltf::Value* reference = member(extension, key);
  // The shared reader covers only index and texCoord, so the scale is read here; without one,
  // tinygltf's default of 1 remains.
  if (reference && reference->IsObject() && reference->Has("scale")) info.scale = numberOf(reference->Get("scale"));
  return info;
}

void ApplySampler(OrbMaterial* material, int parameterIndex, const tinygltf::Sampler& gltf) {
  if (!material) return;
  OrbMaterialTextureSampler sampler;
  // Starts from the parameter's current sampler, so whatever is not assigned below keeps its
  // value, including the minification filters when setMinFilter finds no match. A negative result
  // leaves the parameter untouched.
  if (material->GetParameterSampler(parameterIndex, sampler) < 0) return;
  sampler.wrapS = hostWrap(gltf.wrapS);
  sampler.wrapT = hostWrap(gltf.wrapT);
  sampler.wrapR = OrbTextureWrapRepeat;  // tinygltf reads no wrapR: it is always the default
  sampler.magFilter = gltf.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST ? OrbTextureFilterNearest
                                                                       : OrbTextureFilterLinear;
  setMinFilter(sampler, gltf.minFilter);
  material->SetParameterSampler(parameterIndex, sampler);
}

void ImportContext::SetScalarParameter(OrbMaterial* material, const OrbMaterialModel* materialModel,
                                       int materialIndex, const tinygltf::Model& model, double factor,
                                       const tinygltf::TextureInfo& texture, const char* parameterName, int channel) {
  if (!materialModel || !material) return;
  const int parameter = ParameterIndex(*materialModel, parameterName);
  // Set before the texture is tried, so that the factor still counts when the texture is skipped.
  // Once a texture is attached, the factor becomes its multiplier, with 0 added.
  material->SetParameterValue1f(parameter, static_cast<float>(factor));
  if (texture.index >= 0 && SetParameterTexture(material, materialIndex, model, texture, parameter, channel))
    material->SetParameterMADModifier1f(parameter, static_cast<float>(factor), 0);
}

void ImportContext::SetColorParameter(OrbMaterial* material, const OrbMaterialModel* materialModel, int materialIndex,
                                      const tinygltf::Model& model, const std::vector<double>& values,
                                      const tinygltf::TextureInfo& texture, const char* parameterName) {
  if (!materialModel || !material) return;
  const int parameter = ParameterIndex(*materialModel, parameterName);
  // Values of any other length mean that no color is given: the parameter's value and multiplier
  // stay as they are, and a texture is attached untinted.
  const bool hasValue = isColor(values);
  const KOVMathVectorf factor = hasValue ? KOVMathVectorf(static_cast<float>(values[0]),
                                                          static_cast<float>(values[1]), static_cast<float>(values[2]))
                                         : KOVMathVectorf(0, 0, 0);
  if (hasValue) SetColorValue(*material, parameter, factor);
  if (texture.index < 0) return;
  // The factor lies in the texture's pixels (see ImportTintedImage.h), so the
  // texture's multiplier is 1; a black factor needs no copy, as 0 multiplies
  // alike in either encoding.
  const bool black = factor.x == 0 && factor.y == 0 && factor.z == 0;
  // A factor of (0.5, 0.25, 1) becomes the tint and the multiplier is white; (0, 0, 0) leaves the
  // tint white and becomes the multiplier itself.
  const KOVMathVectorf white(1, 1, 1), tint = hasValue && !black ? factor : white;
  if (SetParameterTexture(material, materialIndex, model, texture, parameter, -1, tint) && hasValue)
    material->SetParameterMADModifier3f(parameter, black ? factor : white, KOVMathVectorf(0, 0, 0));
}

// A texture whose indices name nothing, or whose image has no pixels, is
// skipped (false); the parameter keeps its value alone.
bool ImportContext::SetParameterTexture(OrbMaterial* material, int materialIndex, const tinygltf::Model& model,
                                        const tinygltf::TextureInfo& texture, int parameterIndex, int channel,
                                        const KOVMathVectorf& tint) {
  // This lookup checks the texture, image and sampler indices, so the unchecked indexing below
  // depends on it coming first.
  KOVPixelImage* image = TextureImage(materialIndex, model, texture.index, channel);
  if (!image) return false;
  // The shared texture is chosen by image, channel and tint, not by glTF texture. Two glTF
  // textures of one image can therefore share it and still differ in sampler and UV transform,
  // which are set per parameter.
  material->SetParameterTexture(parameterIndex,
                                SharedTexture(model.textures[texture.index].source, channel, image, tint));
  ApplyTextureTransform(materialIndex, texture, parameterIndex);
  if (const int sampler = model.textures[texture.index].sampler; sampler >= 0)
    ApplySampler(material, parameterIndex, model.samplers[sampler]);
  return true;
}

KOVPixelImage* ImportContext::TextureImage(int materialIndex, const tinygltf::Model& model, int textureIndex,
                                           int channel) {
  // The cast turns a negative index into a huge one, so this single comparison refuses both ends
  // of the range.
  if (static_cast<std::size_t>(textureIndex) >= model.textures.size()) {
    ImportError("OrbGltfReader Error: Material %d names texture %d, which does not exist; the texture is skipped\n",
                materialIndex, textureIndex);
    return nullptr;
  }
  const tinygltf::Texture& texture = model.textures[textureIndex];
  if (texture.source < 0 || static_cast<std::size_t>(texture.source) >= images.size()) {
    ImportError("OrbGltfReader Error: Texture %d names image %d, which does not exist; the texture is skipped\n",
                textureIndex, texture.source);
    return nullptr;
  }
  if (texture.sampler >= 0 && static_cast<std::size_t>(texture.sampler) >= model.samplers.size()) {
    ImportError("OrbGltfReader Error: Texture %d names sampler %d, which does not exist; the texture is skipped\n",
                textureIndex, texture.sampler);
    return nullptr;
  }
  // ConvertImages leaves a null entry for an image without usable pixels, so a valid index alone
  // is not enough.
  if (!images[texture.source]) {
    ImportError("OrbGltfReader Error: Texture %d uses image %d, which has no pixels; the texture is skipped\n",
                textureIndex, texture.source);
    return nullptr;
  }
  // A negative channel asks for the whole image. The extraction can still return null, for
  // instance for channel 2 of an image with two components, and the caller then skips the texture.
  return channel < 0 ? images[texture.source] : getSingleChannelConvertexTexture(texture.source, channel);
}

void ImportContext::ApplyTextureTransform(int materialIndex, const tinygltf::TextureInfo& texture,
                                          int parameterIndex) {
  const auto found = texture.extensions.find("KHR_texture_transform");
  if (found == texture.extensions.end()) return;
  const tinygltf::Value& extension = found->second;
  ReportExtension("KHR_texture_transform", extension);
  // Absent members give offset 0, rotation 0 and scale 1, which change nothing.
  const std::vector<double> offset = ReadNumberArray("offset", extension, 2, 0);
  const double rotation = ReadNumber("rotation", extension, 0);
  const std::vector<double> scale = ReadNumberArray("scale", extension, 2, 1);
  KOVMaterialApplicationOperations::UVTransformation transformation;
  // Rotation, translation and scaling do not commute, so neither the order of these calls nor the
  // side on which scaling is multiplied can be swapped without moving the texture.
  transformation.ApplyRotation(static_cast<float>(-rotation));
  transformation.ApplyTranslation(static_cast<float>(offset[0]), static_cast<float>(offset[1]));
  const KOV3x3Matrix scaling(KOVMathVector2Df(static_cast<float>(scale[0]), 0),
                             KOVMathVector2Df(0, static_cast<float>(scale[1])), KOVMathPoint2Df(0, 0));
  transformation = scaling * transformation;
  // The transform is stored in the material's application rather than in the OrbMaterial, which is
  // why materialIndex is passed all the way down here.
  KOVMaterialApplicationOperations::SetParameterUVTransform(&materialApplications[materialIndex], parameterIndex,
                                                            transformation);
}

void ReportExtension(const char* name, const tinygltf::Value& extension) {
  ImportProgress("Found a %s extension\n", name);
  for (const std::string& key : extension.Keys()) ImportProgress("  key = %s\n", key.c_str());
}
