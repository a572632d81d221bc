/*
 * Keeps one glTF material per plain colour: GetColorMaterial looks the colour's hash key up in the
 * cache and appends a material to the document only on a miss. The cached number is a position in
 * the document's material list, so that list must not be reordered while the translator is in use.
 */
#include "MaterialTranslator.h"

#include <tiny_gltf.h>

#include "ColorConversion.h"
#include "ExportHash.h"
#include "OrbMaterialApplicationInfo.h"

namespace {
// The two low bits of the first hashed value tell keys apart: 0 an object's
// address, 1 a texture id, 2 a colour.
constexpr uint64_t kColorTag = 2;

uint64_t ColorKey(uint32_t color) {
  // Widening before the shift keeps the colour's top two bits. Colour 1 becomes 4, and with the
  // tag 6.
  const uint64_t tagged = (uint64_t{color} << 2) | kColorTag;
  return HashCombine(HashCombine(0, Fnv1aHash(tagged)), Fnv1aHash(uint64_t{0}));
}

float ColorByte(uint32_t color, int byte) { return static_cast<float>((color >> (8 * byte)) & 0xffu) / 255.0f; }
}  // namespace

MaterialTranslator::MaterialTranslator(tinygltf::Model* documentModel, TextureTranslator* documentTextures)
    : model(documentModel), textureTranslator(documentTextures) {}

int MaterialTranslator::GetMaterialIndex(const OrbMaterialApplicationInfo&) { return -1; }

int MaterialTranslator::GetColorMaterial(uint32_t color) {
  const uint64_t key = ColorKey(color);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;

  tinygltf::Material material;
  // Red sits in the lowest byte. Alpha, the highest, is not a colour and skips the sRGB
  // conversion.
  material.pbrMetallicRoughness.baseColorFactor = {SrgbToLinear(ColorByte(color, 0)),
                                                   SrgbToLinear(ColorByte(color, 1)),
                                                   SrgbToLinear(ColorByte(color, 2)), ColorByte(color, 3)};
  const int index = static_cast<int>(model->materials.size());
  cache.emplace(key, index);
  model->materials.push_back(std::move(material));
  return index;
}
