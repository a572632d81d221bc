/*
 * Reports where two material applications show different things, one entry per difference, each
 * naming a known loss or none. CompareMaterials first settles the cases without a common parameter
 * list, a host material absent on either side or two different material models, and then walks the
 * parameter indices of the first material. Each index is reduced on both sides to a Shown; the
 * pair is compared as plain values when neither side has a texture, and texel by texel otherwise.
 * Samplers and UV transforms are compared only when both sides have an image.
 */
#include "MaterialCompare.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "KOVMaterialApplication.h"
#include "KOVPixelImage.h"
#include "MaterialInspect.h"
#include "OrbMaterial.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialStrings.h"

namespace orbtest {

namespace {
const char* const kEmission = "emission";
const char* const kMipFilter = "mip filter";
const char* const kAlphaMode = "alpha mode";
// One 8-bit step plus slack for float rounding: 10/255 against 11/255 passes, 10/255 against
// 12/255 does not.
constexpr float kTexelStep = 1.0f / 255 + 1e-5f;

// The larger magnitude sets the limit: 100 and 100.005 agree, as 1e-4 of 100.005 is about 0.01.
// Near 0 the fixed 1e-6 takes over. A NaN agrees with nothing, itself included.
bool close(float a, float b) {
  return a == b || std::fabs(a - b) <= std::max(1e-6f, 1e-4f * std::max(std::fabs(a), std::fabs(b)));
}

// The size check has to come first, since std::equal reads as many values from b as a holds.
bool closeAll(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), close);
}

std::string listed(const std::vector<float>& values) {
  std::string text;
  for (float v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
  return "(" + text + ")";
}

std::vector<float> transformOf(const KOV3x3Matrix& m) {
  std::vector<float> e;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) e.push_back(m.GetCoefficient(r, c));
  return e;
}

// What one parameter of a material shows.
struct Shown {
  std::vector<float> value;              // its values; the texture stands in for them
  // Borrowed: the texture reference that shownBy takes ends with that function, so the material
  // has to outlive this.
  const KOVPixelImage* image = nullptr;  // its texture's image
  std::vector<float> mul, add;           // its modifier, per value
  std::size_t components = 0;            // that a texel shows: one per value, three for a normal map
};

// The parameter description comes from the first material's model and serves both sides. Kinds
// other than integer and float leave the value empty.
Shown shownBy(const OrbMaterial& material, int index, const OrbMaterialParameter& parameter) {
  Shown shown;
  if (parameter.GetValueKind() == OrbMaterialIntegerValue) {
    int value = 0;
    material.GetParameterValue1i(index, value);
    shown.value = {static_cast<float>(value)};
  } else if (parameter.GetValueKind() == OrbMaterialFloatValue) {
    shown.value.resize(parameter.GetNumberOfValues());
    material.GetParameterValuesf(index, shown.value.data(), static_cast<int>(shown.value.size()));
  }
  // An empty value is taken for a normal map, whose texels show three components.
  shown.components = shown.value.empty() ? 3 : shown.value.size();
  // Starts from the identity modifier, so without a modifier a byte of 51 shows as 0.2.
  shown.mul.assign(shown.components, 1);
  shown.add.assign(shown.components, 0);
  // Modifiers are read for one or three components; other counts keep the identity.
  if (parameter.IsMADSupported() && shown.components == 1)
    material.GetParameterMADModifier1f(index, shown.mul[0], shown.add[0]);
  if (parameter.IsMADSupported() && shown.components == 3) {
    KOVMathVectorf mul, add;
    material.GetParameterMADModifier3f(index, mul, add);
    shown.mul = {mul.x, mul.y, mul.z};
    shown.add = {add.x, add.y, add.z};
  }
  IOrbTexturePtr texture;
  // A negative result and a null texture both count as having no texture.
  if (parameter.AcceptsTexture() && material.GetParameterTexture(index, texture) >= 0 && texture)
    shown.image = texture.Get()->GetImage();
  return shown;
}

// Serves both as message text and as the key by which compareTexels decides whether two images can
// be compared, which is why the format is part of it.
std::string sizeOf(const KOVPixelImage& image) {
  int width = 0, height = 0;
  image.GetSize(width, height);
  return std::to_string(width) + "x" + std::to_string(height) + " format " + std::to_string(image.GetFormat());
}

// One byte per component is what texel and pixelCount rely on when they index and divide by the
// component count.
bool eightBit(const KOVPixelImage& image) {
  return KOVPixelImage::GetBytesPerPixel(image.GetFormat()) == KOVPixelImage::GetComponentCount(image.GetFormat());
}

// Holds for 8-bit images only: 48 bytes of three components make 16 pixels. A format without
// components gives 0 instead of a division by zero.
std::size_t pixelCount(const KOVPixelImage& image) {
  const int components = KOVPixelImage::GetComponentCount(image.GetFormat());
  return components > 0 ? image.GetByteSize() / std::size_t(components) : 0;
}

// Component c of pixel p as the parameter shows it; an image with fewer
// components repeats its first.
float texel(const Shown& shown, std::size_t p, std::size_t c) {
  // A side without an image shows its constant at every pixel, so a texture can be compared with a
  // plain value.
  if (!shown.image) return c < shown.value.size() ? shown.value[c] : 0;
  const std::size_t components = KOVPixelImage::GetComponentCount(shown.image->GetFormat());
  // In a one-component image, component 2 of pixel 5 reads byte 5 * 1 + 0 = 5.
  const unsigned char byte = shown.image->GetPixelsToRead()[p * components + (c < components ? c : 0)];
  // A byte of 128 with multiplier 0.5 and addend 0.1 shows as about 0.351.
  return byte / 255.0f * shown.mul[c] + shown.add[c];
}

// Texel by texel where either side has a texture; "" when they agree.
std::string compareTexels(const Shown& a, const Shown& b) {
  // Pixel p means the same place in both images only if their sizes agree.
  if (a.image && b.image && sizeOf(*a.image) != sizeOf(*b.image))
    return "image " + sizeOf(*a.image) + " became " + sizeOf(*b.image);
  for (const KOVPixelImage* image : {a.image, b.image})
    if (image && !eightBit(*image)) return "image " + sizeOf(*image) + " not compared";
  // Without a constant there is nothing to hold against the other side's texels. Where there is
  // one, a texture replaced by an equal constant counts as no difference.
  if (a.value.empty() && (!a.image || !b.image)) return a.image ? "texture lost" : "texture added";
  // At least one image is present here, because Compare handles the case of none itself.
  const std::size_t pixels = pixelCount(a.image ? *a.image : *b.image);
  std::size_t wrong = 0;
  std::string first;
  for (std::size_t p = 0; p < pixels; ++p)
    for (std::size_t c = 0; c < a.components; ++c) {
      const float x = texel(a, p, c), y = texel(b, p, c);
      if (std::fabs(x - y) <= kTexelStep) continue;
      if (wrong++ == 0) first = std::to_string(x) + " became " + std::to_string(y);
    }
  if (wrong == 0) return "";
  // Counts are per component, not per pixel: a 2x2 texture on a three-value parameter has 12 texel
  // values.
  return std::to_string(wrong) + " of " + std::to_string(pixels * a.components) + " texel values changed, the first " +
         first + (a.image ? "" : " (no texture before)") + (b.image ? "" : " (no texture after)");
}

std::vector<float> samplerOf(const OrbMaterial& material, int index) {
  OrbMaterialTextureSampler s;
  material.GetParameterSampler(index, s);
  std::vector<float> fields = {float(s.minFilter), float(s.magFilter), float(s.wrapS),
                               float(s.wrapT),     float(s.wrapR),     float(s.mipFilter)};
  const std::vector<float> transform = transformOf(s.GetTransform());
  // The transform goes in before the last field, giving five filters and wraps, nine coefficients,
  // then the mip filter. CompareSamplers counts on the mip filter being last.
  fields.insert(fields.end() - 1, transform.begin(), transform.end());
  return fields;
}

// The application's UV transform of the parameter; none when it has none.
std::vector<float> uvTransformOf(const KOVMaterialApplication& application, int index) {
  KOV3x3Matrix transform;
  // No null check is needed: CompareMaterials gets this far only after MaterialOf found a material
  // through the same impl.
  const OrbMaterialApplication* impl = KOVMaterialApplicationOperations::GetImpl(application);
  return impl->GetParameterUVTransform(index, transform) >= 0 ? transformOf(transform) : std::vector<float>{};
}

// Compares one parameter per call and appends to the caller's list. It keeps references only, so
// both applications and the list must outlive it.
class ParameterComparison {
public:
  ParameterComparison(const KOVMaterialApplication& firstApplication, const KOVMaterialApplication& secondApplication,
                      std::vector<MaterialDifference>& differences)
      : firstApplication_(firstApplication), secondApplication_(secondApplication), differences_(differences) {}

  void Compare(const OrbMaterial& first, const OrbMaterial& second, int index) {
    // One index can address both materials because CompareMaterials has already found their model
    // types equal.
    const OrbMaterialParameter& parameter = *first.GetMaterialModel()->FindParameter(index);
    // Has to be set before knownValueLoss and Add, which both read it.
    name_ = static_cast<const char*>(parameter.GetName());
    const char* loss = knownValueLoss();
    const Shown a = shownBy(first, index, parameter), b = shownBy(second, index, parameter);
    if (!a.image && !b.image) {
      if (!closeAll(a.value, b.value)) Add("values " + listed(a.value) + " became " + listed(b.value), loss);
      return;
    }
    // The loss belongs to the parameter's name, so it marks changed texels just as it marks
    // changed values.
    if (const std::string texels = compareTexels(a, b); !texels.empty()) Add(texels, loss);
    if (!a.image || !b.image) return;
    if (parameter.HasSampler()) CompareSamplers(samplerOf(first, index), samplerOf(second, index));
    const std::vector<float> before = uvTransformOf(firstApplication_, index),
                             after = uvTransformOf(secondApplication_, index);
    // An application without a transform yields an empty list, so gaining or losing even an
    // identity transform is reported.
    if (!closeAll(before, after)) Add("UV transform " + listed(before) + " became " + listed(after), nullptr);
  }

private:
  const char* knownValueLoss() const {
    using namespace OrbMaterialStrings;
    if (name_ == g_emissionColor || name_ == g_emissionValue) return kEmission;
    if (name_ == g_UseAlphaDiffuseChannel || name_ == g_IsAlphaTestEnabled) return kAlphaMode;
    return nullptr;
  }
  void Add(const std::string& line, const char* knownLoss) { differences_.push_back({name_ + " " + line, knownLoss}); }

  // Filters, wraps and transform, then the mip filter.
  void CompareSamplers(const std::vector<float>& a, const std::vector<float>& b) {
    // Leaves out the last field. The mip filter is looked at only when the rest agrees, so a
    // sampler that differs in both gets one entry with no known loss.
    if (!std::equal(a.begin(), a.end() - 1, b.begin(), close))
      Add("sampler " + listed(a) + " became " + listed(b), nullptr);
    else if (a.back() != b.back())
      Add("sampler mip filter " + std::to_string(a.back()) + " became " + std::to_string(b.back()), kMipFilter);
  }

  const KOVMaterialApplication& firstApplication_;
  const KOVMaterialApplication& secondApplication_;
  std::vector<MaterialDifference>& differences_;
  std::string name_;
};
}  // namespace

std::vector<MaterialDifference> CompareMaterials(const KOVMaterialApplication& first,
                                                 const KOVMaterialApplication& second) {
  const OrbMaterial* a = MaterialOf(first);
  const OrbMaterial* b = MaterialOf(second);
  if (!a && !b) return {};
  if (!a || !b) return {{a ? "the host material was lost" : "a host material came in"}};
  // Parameter indices can be shared between the materials only if both have the same model, so a
  // change of model ends the comparison with this one entry.
  if (!(a->GetMaterialModel()->GetTypeDesc() == b->GetMaterialModel()->GetTypeDesc()))
    return {{"material model " + std::string(a->GetMaterialModel()->GetTypeDesc().GetTypeName()) + " became " +
             std::string(b->GetMaterialModel()->GetTypeDesc().GetTypeName())}};
  std::vector<MaterialDifference> differences;
  ParameterComparison comparison(first, second, differences);
  for (int index = 0; index < a->GetMaterialModel()->GetNumberOfParameters(); ++index)
    comparison.Compare(*a, *b, index);
  return differences;
}

}  // namespace orbtest
