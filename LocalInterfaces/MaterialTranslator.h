#pragma once
// Turns material applications and packed colours into glTF materials of the
// document's model. Each distinct application or colour gets one material; a
// cache returns its index to every later request.
#include <cstdint>
#include <map>

namespace tinygltf {
class Model;
}
class TextureTranslator;
struct OrbMaterialApplicationInfo;

class MaterialTranslator {
public:
  MaterialTranslator(tinygltf::Model* model, TextureTranslator* textureTranslator);

  // The glTF material for the application of info, or -1 when there is none.
  int GetMaterialIndex(const OrbMaterialApplicationInfo& info);
  // The glTF material for a packed colour (red in the lowest byte); never fails.
  int GetColorMaterial(uint32_t color);

  tinygltf::Model* model;                 // not owned
  TextureTranslator* textureTranslator;  // not owned
  // Application keys and colour keys share this map; it only grows.
  std::map<uint64_t, int> cache;
};
