// Stands in for the texture slots until they are built: every slot comes back
// without texture.
#include <tiny_gltf.h>

#include "MaterialTranslator.h"

TextureSlot MaterialTranslator::TranslateTextureSlot(const OrbMaterial*, const OrbMaterialApplicationInfo&,
                                                     std::vector<PackInfo>) {
  return {};
}

tinygltf::TextureInfo MakeTextureInfo(const TextureSlot&) { return {}; }

tinygltf::Value MakeTextureInfoValue(const TextureSlot&, const double*) { return {}; }

std::vector<tinygltf::Value> ToValueArray(const float* values, int count) {
  std::vector<tinygltf::Value> numbers;
  for (int i = 0; i < count; ++i) numbers.emplace_back(double{values[i]});
  return numbers;
}
