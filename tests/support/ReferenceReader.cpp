/*
 * Loads a glTF file with tinygltf and flattens it into world-space triangles, each with the
 * colours its material shows at the triangle's centroid. ReadReferenceScene loads the model and
 * hands its root nodes to SceneReader, which walks down the hierarchy multiplying matrices and
 * reads a mesh when a node first places it. Primitives go through readAccessor for their numbers,
 * triangleCorners for their topology and MaterialShading for their colours. A broken node or
 * primitive adds a line to the scene's problems and is left out, while the rest is still read; a
 * file that does not load gives no triangles.
 */
#include "ReferenceReader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace orbtest {

namespace {
using Matrix = std::array<double, 16>;  // column by column, as glTF lists it
using UV = std::array<double, 2>;
using Texel = std::array<float, 4>;

// Accessors beyond this many values are taken for broken: no file of the
// corpora comes near, and a count read from a broken file must not size an
// allocation.
constexpr std::size_t kMostValues = std::size_t(1) << 28;

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// The product applies b first and then a, so a parent's matrix belongs on the left. Entry 4 * c +
// r is row r of column c.
Matrix multiply(const Matrix& a, const Matrix& b) {
  // Must start at zero, because the loops add into it.
  Matrix m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) m[4 * c + r] += a[4 * k + r] * b[4 * c + k];
  return m;
}

// Takes p as a point with w = 1, so the translation in entries 12 to 14 applies. The bottom row is
// not read and there is no perspective division.
Point3 transformed(const Matrix& m, const Point3& p) {
  Point3 q;
  for (int r = 0; r < 3; ++r) q[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  return q;
}

// Translation * rotation * scale, each when given with its count.
Matrix localMatrix(const tinygltf::Node& node) {
  // A full matrix wins outright: rotation, scale and translation are then not looked at.
  if (node.matrix.size() == 16) {
    Matrix m;
    std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
    return m;
  }
  Matrix m = identity();
  if (node.rotation.size() == 4) {
    double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    // A zero quaternion is left as it is instead of being divided by zero; the formula below then
    // gives the identity.
    if (length > 0) x /= length, y /= length, z /= length, w /= length;
    // Written column by column. A quarter turn about Y has y = w = 0.7071 and x = z = 0, so the
    // first column becomes (0, 0, -1): the X axis turns to -Z.
    m = {1 - 2 * (y * y + z * z),
         2 * (x * y + z * w),
         2 * (x * z - y * w),
         0,
         2 * (x * y - z * w),
         1 - 2 * (x * x + z * z),
         2 * (y * z + x * w),
         0,
         2 * (x * z + y * w),
         2 * (y * z - x * w),
         1 - 2 * (x * x + y * y),
         0,
         0,
         0,
         0,
         1};
  }
  // Scaling whole columns puts the scale to the right of the rotation, so it acts first, along the
  // node's own axes. Column 3 is not touched, which keeps the translation unscaled.
  if (node.scale.size() == 3)
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) m[4 * c + r] *= node.scale[c];
  if (node.translation.size() == 3)
    for (int r = 0; r < 3; ++r) m[12 + r] = node.translation[r];
  return m;
}

// Copies the bytes instead of casting the pointer, since a value in a buffer may lie at an address
// not aligned for T.
template <class T>
double load(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return static_cast<double>(value);
}

// One component as glTF defines it: normalized integers to [0, 1] or [-1, 1].
double componentValue(const unsigned char* at, int componentType, bool normalized) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      // The signed range has one more negative value than positive ones: -128 / 127 is about
      // -1.008 and is clamped to -1. The 16-bit case below does the same.
      return normalized ? std::max(load<int8_t>(at) / 127.0, -1.0) : load<int8_t>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return load<uint8_t>(at) / (normalized ? 255.0 : 1.0);
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return normalized ? std::max(load<int16_t>(at) / 32767.0, -1.0) : load<int16_t>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return load<uint16_t>(at) / (normalized ? 65535.0 : 1.0);
    case TINYGLTF_COMPONENT_TYPE_INT:
      return load<int32_t>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return load<uint32_t>(at) / (normalized ? 4294967295.0 : 1.0);
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return load<float>(at);
    case TINYGLTF_COMPONENT_TYPE_DOUBLE:
      return load<double>(at);
    // The readers refuse a type without a known size before they get here, so this value stands
    // for no real component.
    default:
      return 0;
  }
}

// count elements of components values each, stride bytes apart from offset in
// the view, into out; false when a byte lies outside the view or its buffer.
bool readElements(const tinygltf::Model& model, int view, std::size_t offset, std::size_t stride, std::size_t count,
                  int components, int componentType, bool normalized, double* out) {
  // Nothing to read succeeds before the view is looked at, so an empty request may name a view
  // that does not exist.
  if (count == 0) return true;
  if (view < 0 || std::size_t(view) >= model.bufferViews.size()) return false;
  const tinygltf::BufferView& v = model.bufferViews[std::size_t(view)];
  if (v.buffer < 0 || std::size_t(v.buffer) >= model.buffers.size()) return false;
  const std::vector<unsigned char>& data = model.buffers[std::size_t(v.buffer)].data;
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(componentType));
  // The comparisons here and below subtract only after checking that the result cannot go below
  // zero. Adding offset and length instead could wrap around on huge values from a broken file and
  // pass.
  if (size <= 0 || v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset) return false;
  const std::size_t element = std::size_t(components) * std::size_t(size);
  if (offset > v.byteLength || element > v.byteLength - offset) return false;
  // Checks where the last element ends. With 100 bytes, elements of 12 and a stride of 16, (100 -
  // 12) / 16 = 5, so six elements fit: the last takes bytes 80 to 91.
  if (stride > 0 && count - 1 > (v.byteLength - offset - element) / stride) return false;
  // Keeps a zero stride from dividing above and from reading one element over and over; a single
  // element needs no stride.
  if (stride == 0 && count > 1) return false;
  const unsigned char* bytes = data.data() + v.byteOffset + offset;
  // The output is packed without gaps whatever the stride, so out must hold count * components
  // values.
  for (std::size_t e = 0; e < count; ++e)
    for (int c = 0; c < components; ++c)
      out[e * std::size_t(components) + std::size_t(c)] =
          componentValue(bytes + e * stride + std::size_t(c * size), componentType, normalized);
  return true;
}

// The accessor's values, element by element, sparse values applied; false
// when it cannot be read.
bool readAccessor(const tinygltf::Model& model, int index, std::vector<double>& values, int& components) {
  if (index < 0 || std::size_t(index) >= model.accessors.size()) return false;
  const tinygltf::Accessor& accessor = model.accessors[std::size_t(index)];
  components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
  // Dividing the limit keeps the product of count and components from overflowing, and the test
  // comes before the allocation it protects.
  if (components <= 0 || size <= 0 || accessor.count > kMostValues / std::size_t(components)) return false;
  // The zeros are the base that sparse values replace when there is no buffer view. An accessor
  // with neither reads as all zeros.
  values.assign(accessor.count * std::size_t(components), 0.0);
  if (accessor.bufferView >= 0) {
    if (std::size_t(accessor.bufferView) >= model.bufferViews.size()) return false;
    const tinygltf::BufferView& view = model.bufferViews[std::size_t(accessor.bufferView)];
    // A view without a byte stride holds its elements back to back, so three floats give a stride
    // of 12.
    const std::size_t stride = view.byteStride ? view.byteStride : std::size_t(components * size);
    if (!readElements(model, accessor.bufferView, accessor.byteOffset, stride, accessor.count, components,
                      accessor.componentType, accessor.normalized, values.data()))
      return false;
  }
  if (!accessor.sparse.isSparse) return true;
  const std::size_t count = std::size_t(std::max(accessor.sparse.count, 0));
  // Also bounds the two temporary arrays below by the accessor's size, which has already passed
  // the limit.
  if (count > accessor.count) return false;
  const auto& indices = accessor.sparse.indices;
  std::vector<double> at(count), replaced(count * std::size_t(components));
  const int indexSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(indices.componentType));
  if (indexSize <= 0 ||
      !readElements(model, indices.bufferView, std::size_t(indices.byteOffset), std::size_t(indexSize), count, 1,
                    indices.componentType, false, at.data()) ||
      !readElements(model, accessor.sparse.values.bufferView, std::size_t(accessor.sparse.values.byteOffset),
                    std::size_t(components * size), count, components, accessor.componentType, accessor.normalized,
                    replaced.data()))
    return false;
  for (std::size_t k = 0; k < count; ++k) {
    // Indices travel as doubles, which hold 32-bit integers exactly. One at or past the end fails
    // the whole accessor.
    if (at[k] >= double(accessor.count)) return false;
    // Replacements are applied in file order, so for a repeated index the last one stands.
    std::copy_n(replaced.begin() + std::ptrdiff_t(k * std::size_t(components)), components,
                values.begin() + std::ptrdiff_t(std::size_t(at[k]) * std::size_t(components)));
  }
  return true;
}

// Three vertex indices a triangle, in glTF's order for strips and fans.
std::vector<std::size_t> triangleCorners(const std::vector<std::size_t>& v, int mode) {
  std::vector<std::size_t> corners;
  const std::size_t n = v.size();
  // One or two vertices left over at the end make no triangle. Writing i + 2 < n rather than i < n
  // - 2 matters because n is unsigned and may be below 2.
  if (mode == TINYGLTF_MODE_TRIANGLES)
    for (std::size_t i = 0; i + 2 < n; i += 3) corners.insert(corners.end(), {v[i], v[i + 1], v[i + 2]});
  // Odd triangles swap their last two corners so that the whole strip faces one way: vertices 0 to
  // 3 give (0, 1, 2) and then (1, 3, 2).
  if (mode == TINYGLTF_MODE_TRIANGLE_STRIP)
    for (std::size_t i = 0; i + 2 < n; ++i) corners.insert(corners.end(), {v[i], v[i + 1 + i % 2], v[i + 2 - i % 2]});
  // The shared first vertex comes last: four vertices give (1, 2, 0) and (2, 3, 0).
  if (mode == TINYGLTF_MODE_TRIANGLE_FAN)
    for (std::size_t i = 1; i + 1 < n; ++i) corners.insert(corners.end(), {v[i], v[i + 1], v[0]});
  return corners;
}

// A negative element asks for the value under key itself, otherwise for that entry of an array. A
// missing key or a value of another kind gives otherwise, so a malformed extension acts like its
// defaults.
double numberOr(const tinygltf::Value& object, const char* key, int element, double otherwise) {
  if (!object.IsObject() || !object.Has(key)) return otherwise;
  const tinygltf::Value& value = object.Get(key);
  // The conditional yields a temporary copy, which the const reference keeps alive to the end of
  // the function.
  const tinygltf::Value& number = element < 0 ? value : (value.IsArray() ? value.Get(element) : tinygltf::Value());
  return number.IsNumber() || number.IsInt() ? number.GetNumberAsDouble() : otherwise;
}

// How one texture reference reads its image.
struct TextureLookup {
  const tinygltf::Image* image = nullptr;  // null: no texture, or one that could not be decoded
  // Tells a texture whose image has no usable pixels from no texture at all; image is null in both
  // cases.
  bool undecoded = false;
  int set = 0;  // of texture coordinates
  int wrapS = TINYGLTF_TEXTURE_WRAP_REPEAT, wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
  // These defaults leave the coordinates unchanged. The rotation is in radians.
  double offset[2] = {0, 0}, rotation = 0, scale[2] = {1, 1};
};

TextureLookup lookupOf(const tinygltf::Model& model, const tinygltf::TextureInfo& info) {
  TextureLookup lookup;
  // Without a valid texture the lookup keeps its defaults: it samples as white and is not marked
  // undecoded.
  if (info.index < 0 || std::size_t(info.index) >= model.textures.size()) return lookup;
  const tinygltf::Texture& texture = model.textures[std::size_t(info.index)];
  lookup.set = info.texCoord;
  if (const auto transform = info.extensions.find("KHR_texture_transform"); transform != info.extensions.end()) {
    const tinygltf::Value& t = transform->second;
    // A set named by the transform overrides the one in the texture reference.
    lookup.set = static_cast<int>(numberOr(t, "texCoord", -1, info.texCoord));
    for (int k = 0; k < 2; ++k) {
      lookup.offset[k] = numberOr(t, "offset", k, 0);
      lookup.scale[k] = numberOr(t, "scale", k, 1);
    }
    lookup.rotation = numberOr(t, "rotation", -1, 0);
  }
  if (texture.sampler >= 0 && std::size_t(texture.sampler) < model.samplers.size()) {
    lookup.wrapS = model.samplers[std::size_t(texture.sampler)].wrapS;
    lookup.wrapT = model.samplers[std::size_t(texture.sampler)].wrapT;
  }
  const bool known = texture.source >= 0 && std::size_t(texture.source) < model.images.size();
  const tinygltf::Image* image = known ? &model.images[std::size_t(texture.source)] : nullptr;
  // The size test is what lets texelAt index the pixels without checks of its own; an image with
  // fewer bytes than its dimensions promise counts as undecoded.
  const bool decoded = image && image->width > 0 && image->height > 0 && image->component > 0 &&
                       (image->bits == 8 || image->bits == 16) &&
                       image->image.size() >= std::size_t(image->width) * std::size_t(image->height) *
                                                  std::size_t(image->component) * std::size_t(image->bits / 8);
  lookup.image = decoded ? image : nullptr;
  lookup.undecoded = !decoded;
  return lookup;
}

// Index i of n texels under a wrap mode.
int wrapped(long i, int n, int wrap) {
  if (wrap == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) return static_cast<int>(std::clamp<long>(i, 0, n - 1));
  if (wrap == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT) {
    // The remainder is made non-negative first, as % keeps the sign in C++. With n = 4, index -1
    // becomes 7 and mirrors to 0, and index 4 mirrors to 3, so the edge texel is met twice in a
    // row.
    const long k = ((i % (2L * n)) + 2L * n) % (2L * n);
    return static_cast<int>(k < n ? k : 2L * n - 1 - k);
  }
  // With n = 4, index -1 gives 3, the texel at the opposite edge.
  return static_cast<int>(((i % n) + n) % n);
}

// A coordinate brought into one period of its wrap, so that texel indices stay small.
double reduced(double t, int wrap) {
  // A NaN or infinite coordinate would make the later conversion to an integer undefined.
  if (!std::isfinite(t)) return 0;
  if (wrap == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) return std::clamp(t, 0.0, 1.0);
  // A mirrored texture repeats after two images, one forward and one reversed. So -0.25 becomes
  // 1.75 there and 0.75 under plain repeat.
  const double period = wrap == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT ? 2 : 1;
  return t - period * std::floor(t / period);
}

// Texel (x, y) from the image's top row, in [0, 1], with four components (a
// grey image repeats its grey, alpha is 1 when absent).
Texel texelAt(const tinygltf::Image& image, int x, int y, bool srgb) {
  const std::size_t components = std::size_t(image.component);
  const std::size_t bytes = std::size_t(image.bits / 8);
  const std::size_t at = ((std::size_t(y) * std::size_t(image.width)) + std::size_t(x)) * components * bytes;
  float channel[4] = {0, 0, 0, 1};
  for (std::size_t c = 0; c < std::min<std::size_t>(components, 4); ++c)
    channel[c] = bytes == 1 ? image.image[at + c] / 255.0f
                            : static_cast<float>(load<uint16_t>(&image.image[at + 2 * c]) / 65535.0);
  // One or two components mean grey, with the second as alpha; three or four mean colour.
  Texel texel = components >= 3 ? Texel{channel[0], channel[1], channel[2], components == 4 ? channel[3] : 1.0f}
                                : Texel{channel[0], channel[0], channel[0], components == 2 ? channel[1] : 1.0f};
  // Decoding happens per texel, before sample blends them, so the filtering mixes linear values.
  // Alpha is not sRGB encoded and stays as it is.
  if (srgb)
    for (int c = 0; c < 3; ++c) texel[std::size_t(c)] = SrgbToLinear(texel[std::size_t(c)]);
  return texel;
}

// The bilinear texel at uv, after the texture's transform; white without a texture.
Texel sample(const TextureLookup& lookup, const UV& uv, bool srgb) {
  // White is neutral, as MaterialShading multiplies its factors by the texel.
  if (!lookup.image) return {1, 1, 1, 1};
  const double c = std::cos(lookup.rotation), s = std::sin(lookup.rotation);
  // The order is scale, then rotation, then offset; swapping them would move the lookup as soon as
  // two of them are in use.
  const double su = lookup.scale[0] * uv[0], sv = lookup.scale[1] * uv[1];
  const double u = reduced(c * su + s * sv + lookup.offset[0], lookup.wrapS);
  const double v = reduced(-s * su + c * sv + lookup.offset[1], lookup.wrapT);
  const tinygltf::Image& image = *lookup.image;
  // Texel centres lie at half steps. In a row of 4, u = 0.5 gives x = 1.5, an even mix of texels 1
  // and 2, and u = 0.125 gives x = 0, texel 0 alone.
  const double x = u * image.width - 0.5, y = v * image.height - 0.5;
  // x can fall to -0.5, where floor gives -1 and a truncating cast would give 0. The neighbour
  // outside the image is then resolved by wrapped.
  const long x0 = static_cast<long>(std::floor(x)), y0 = static_cast<long>(std::floor(y));
  const float fx = static_cast<float>(x - double(x0)), fy = static_cast<float>(y - double(y0));
  Texel result{};
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      const Texel t = texelAt(image, wrapped(x0 + dx, image.width, lookup.wrapS),
                              wrapped(y0 + dy, image.height, lookup.wrapT), srgb);
      // The four weights sum to 1, so a plain area keeps its colour.
      const float weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
      for (std::size_t k = 0; k < 4; ++k) result[k] += weight * t[k];
    }
  return result;
}

// What a primitive's material shows, as a function of the corners' attributes.
class MaterialShading {
public:
  MaterialShading(const tinygltf::Model& model, int material) {
    if (material < 0 || std::size_t(material) >= model.materials.size()) {
      // The untouched members already describe the default material, and no texture is marked as
      // used.
      traits_ |= kNoMaterial;
      return;
    }
    const tinygltf::Material& m = model.materials[std::size_t(material)];
    const auto& pbr = m.pbrMetallicRoughness;
    for (int c = 0; c < 3; ++c) {
      base_.baseColour[std::size_t(c)] = static_cast<float>(pbr.baseColorFactor[std::size_t(c)]);
      base_.emissive[std::size_t(c)] = static_cast<float>(m.emissiveFactor[std::size_t(c)]);
    }
    base_.metallic = static_cast<float>(pbr.metallicFactor);
    base_.roughness = static_cast<float>(pbr.roughnessFactor);
    textures_[0] = lookupOf(model, pbr.baseColorTexture);
    textures_[1] = lookupOf(model, pbr.metallicRoughnessTexture);
    textures_[2] = lookupOf(model, m.emissiveTexture);
    const int indices[3] = {pbr.baseColorTexture.index, pbr.metallicRoughnessTexture.index, m.emissiveTexture.index};
    for (int t = 0; t < 3; ++t) {
      // Goes by the reference alone, so a texture index out of range still counts as used although
      // its lookup is the default one.
      used_[t] = indices[t] >= 0;
      if (!used_[t]) continue;
      if (textures_[t].set != 0) traits_ |= kOtherTexCoordSet;
      if (textures_[t].undecoded) traits_ |= kUndecodedImage;
    }
    if (used_[2]) traits_ |= kEmissiveTexture;
  }

  // The sets of texture coordinates that the textures read.
  std::vector<int> Sets() const {
    // Each set is listed once, and a material without textures gives an empty list, so
    // ReadPrimitive loads no coordinates for it.
    std::vector<int> sets;
    for (int t = 0; t < 3; ++t)
      if (used_[t] && std::find(sets.begin(), sets.end(), textures_[t].set) == sets.end())
        sets.push_back(textures_[t].set);
    return sets;
  }
  unsigned Traits() const { return traits_; }

  // uvOf gives the coordinates of a set at the point; tint is COLOR_0 there.
  template <class UVOf>
  ShownMaterial At(const UVOf& uvOf, const Colour3& tint) const {
    // Starts from the plain factors and multiplies the texels in. The metallic-roughness texture
    // holds data rather than colour, hence no sRGB decoding for it.
    ShownMaterial shown = base_;
    const Texel base = sample(textures_[0], uvOf(textures_[0].set), true);
    const Texel metalRough = sample(textures_[1], uvOf(textures_[1].set), false);
    const Texel emissive = sample(textures_[2], uvOf(textures_[2].set), true);
    for (std::size_t c = 0; c < 3; ++c) {
      shown.baseColour[c] *= base[c] * tint[c];
      shown.emissive[c] *= emissive[c];
    }
    shown.metallic *= metalRough[2];
    shown.roughness *= metalRough[1];
    return shown;
  }

private:
  ShownMaterial base_;
  TextureLookup textures_[3];  // base colour, metallic-roughness, emissive
  bool used_[3] = {false, false, false};
  unsigned traits_ = 0;
};

// Walks the node tree of one model and appends what it draws to the scene. Both are held by
// reference and must outlive the reader.
class SceneReader {
public:
  SceneReader(const tinygltf::Model& model, ReferenceScene& scene) : model_(model), scene_(scene) {}

  // path holds the ancestors of the node being read and is back to its earlier state on return. A
  // node reached again through another branch is drawn again; only one that is its own ancestor is
  // refused, as it would recurse without end.
  void ReadNode(int index, const Matrix& parent, std::vector<int>& path) {
    if (index < 0 || std::size_t(index) >= model_.nodes.size()) {
      scene_.problems.push_back("node " + std::to_string(index) + " does not exist");
      return;
    }
    if (std::find(path.begin(), path.end(), index) != path.end()) {
      scene_.problems.push_back("node " + std::to_string(index) + " is its own ancestor");
      return;
    }
    const tinygltf::Node& node = model_.nodes[std::size_t(index)];
    const Matrix world = multiply(parent, localMatrix(node));
    if (node.mesh >= 0) Place(node.mesh, world);
    path.push_back(index);
    for (int child : node.children) ReadNode(child, world, path);
    path.pop_back();
  }

private:
  void Place(int mesh, const Matrix& world) {
    if (std::size_t(mesh) >= model_.meshes.size()) {
      scene_.problems.push_back("mesh " + std::to_string(mesh) + " does not exist");
      return;
    }
    // A mesh is read once however many nodes place it, so its problems are also reported once.
    auto cached = meshes_.find(mesh);
    if (cached == meshes_.end()) cached = meshes_.emplace(mesh, ReadMesh(mesh)).first;
    // Works on a copy, because the cached triangle must stay in the mesh's frame for the next
    // placement. The colours do not depend on the placement and are reused.
    for (ReferenceTriangle triangle : cached->second) {
      for (Point3& corner : triangle.corners) corner = transformed(world, corner);
      scene_.triangles.push_back(triangle);
    }
  }

  // The mesh's triangles in its own frame.
  std::vector<ReferenceTriangle> ReadMesh(int index) {
    // A primitive that fails adds no triangles, since ReadPrimitive appends them after its last
    // check; the mesh's other primitives are still read.
    std::vector<ReferenceTriangle> triangles;
    const tinygltf::Mesh& mesh = model_.meshes[std::size_t(index)];
    for (std::size_t p = 0; p < mesh.primitives.size(); ++p)
      if (!ReadPrimitive(mesh.primitives[p], triangles))
        scene_.problems.push_back("mesh " + std::to_string(index) + " primitive " + std::to_string(p) +
                                  " cannot be read");
    return triangles;
  }

  // False both when the primitive lacks the attribute and when its accessor cannot be read; values
  // may then be partly filled and must not be used.
  bool Attribute(const tinygltf::Primitive& primitive, const std::string& name, std::vector<double>& values,
                 int& components) const {
    const auto found = primitive.attributes.find(name);
    return found != primitive.attributes.end() && readAccessor(model_, found->second, values, components);
  }

  // Returns false when positions or indices cannot be used. Faulty texture coordinates or vertex
  // colours do not fail the primitive: they are treated as absent.
  bool ReadPrimitive(const tinygltf::Primitive& primitive, std::vector<ReferenceTriangle>& triangles) {
    // A negative mode means that none was given, for which glTF prescribes triangles.
    const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
    if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN)
      return true;
    std::vector<double> positions;
    int components = 0;
    if (!Attribute(primitive, "POSITION", positions, components) || components != 3) return false;
    const std::size_t vertices = positions.size() / 3;
    std::vector<std::size_t> order;
    if (primitive.indices >= 0) {
      std::vector<double> indices;
      if (!readAccessor(model_, primitive.indices, indices, components) || components != 1) return false;
      for (double index : indices) {
        // Written as a negation so that a NaN, which fails every comparison, is refused too. This
        // check lets the code below index the vertex arrays directly.
        if (!(index >= 0 && index < double(vertices))) return false;
        order.push_back(static_cast<std::size_t>(index));
      }
    } else {
      for (std::size_t v = 0; v < vertices; ++v) order.push_back(v);
    }
    const MaterialShading shading(model_, primitive.material);
    std::map<int, std::vector<double>> sets;
    unsigned traits = shading.Traits();
    for (int set : shading.Sets()) {
      int setComponents = 0;
      // sets[set] creates the entry before the read, so a failure has to erase it again; uvOf
      // takes a missing entry as (0, 0).
      if (!Attribute(primitive, "TEXCOORD_" + std::to_string(set), sets[set], setComponents) || setComponents != 2 ||
          sets[set].size() != 2 * vertices)
        sets.erase(set);
    }
    std::vector<double> colours;
    int colourComponents = 0;
    // Accepts colours with or without alpha, which is not used. Otherwise the component count is
    // reset to 0, which switches off the tint below.
    if (Attribute(primitive, "COLOR_0", colours, colourComponents) && colourComponents >= 3 &&
        colours.size() == vertices * std::size_t(colourComponents))
      traits |= kVertexColours;
    else
      colourComponents = 0;
    const std::vector<std::size_t> corners = triangleCorners(order, mode);
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
      ReferenceTriangle triangle;
      triangle.traits = traits;
      for (std::size_t k = 0; k < 3; ++k)
        triangle.corners[k] = {positions[3 * corners[t + k]], positions[3 * corners[t + k] + 1],
                               positions[3 * corners[t + k] + 2]};
      // Averages the corners' coordinates to get the centroid's: u values of 0, 0.3 and 0.6 give
      // 0.3.
      const auto uvOf = [&](int set) {
        const auto found = sets.find(set);
        UV uv = {0, 0};
        if (found == sets.end()) return uv;
        for (std::size_t k = 0; k < 3; ++k)
          for (std::size_t c = 0; c < 2; ++c) uv[c] += found->second[2 * corners[t + k] + c] / 3;
        return uv;
      };
      // Stays white when there are no vertex colours, leaving the base colour unchanged.
      Colour3 tint = {1, 1, 1};
      for (std::size_t c = 0; c < 3 && colourComponents; ++c) {
        double sum = 0;
        for (std::size_t k = 0; k < 3; ++k) sum += colours[std::size_t(colourComponents) * corners[t + k] + c];
        tint[c] = static_cast<float>(sum / 3);
      }
      triangle.shown = shading.At(uvOf, tint);
      triangles.push_back(triangle);
    }
    return true;
  }

  const tinygltf::Model& model_;
  ReferenceScene& scene_;
  // Triangles by mesh index, in the mesh's own frame, filled by Place.
  std::map<int, std::vector<ReferenceTriangle>> meshes_;
};
}  // namespace

// Linear near black and a power curve above: 0.5 encoded is about 0.214 linear.
float SrgbToLinear(float encoded) {
  return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

// The inverse of SrgbToLinear: about 0.214 goes back to 0.5.
float LinearToSrgb(float linear) {
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

namespace {
// An image that stb cannot decode (KTX2, WebP) stays empty instead of failing
// the file: a viewer still draws the rest.
bool decodeOrLeaveEmpty(tinygltf::Image* image, int index, std::string*, std::string* warning, int width, int height,
                        const unsigned char* bytes, int size, void*) {
  // The decoder's error and result are dropped on purpose, since returning false would fail the
  // whole load. The image is left without pixels, and lookupOf then marks it undecoded.
  std::string ignored;
  tinygltf::LoadImageData(image, index, &ignored, warning, width, height, bytes, size, nullptr);
  return true;
}
}  // namespace

ReferenceScene ReadReferenceScene(const std::string& path) {
  ReferenceScene scene;
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  // Has to be set before loading, as images are decoded during the load.
  loader.SetImageLoader(decodeOrLeaveEmpty, nullptr);
  std::string error, warning;
  const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
  scene.loaded = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, path)
                        : loader.LoadASCIIFromFile(&model, &error, &warning, path);
  if (!scene.loaded) {
    scene.error = error;
    return scene;
  }
  SceneReader reader(model, scene);
  // Shared by all roots: ReadNode leaves it empty again, so each root starts without ancestors.
  std::vector<int> ancestors;
  const auto readScene = [&](const tinygltf::Scene& s) {
    for (int root : s.nodes) reader.ReadNode(root, identity(), ancestors);
  };
  // A default scene index that is missing or out of range falls back to all scenes, and a node
  // listed in two of them is then drawn twice.
  if (model.defaultScene >= 0 && std::size_t(model.defaultScene) < model.scenes.size())
    readScene(model.scenes[std::size_t(model.defaultScene)]);
  else
    for (const tinygltf::Scene& s : model.scenes) readScene(s);
  return scene;
}

}  // namespace orbtest
