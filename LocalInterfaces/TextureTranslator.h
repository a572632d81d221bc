#pragma once
// Packs host textures into glTF images. The document assembly copies images
// into the model, so an index into images is the glTF image index.
#include <vector>

#include <tiny_gltf.h>

class TextureTranslator {
public:
  std::vector<tinygltf::Image> images;  // in order of creation
};
