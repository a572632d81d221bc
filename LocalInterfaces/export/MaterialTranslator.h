#pragma once
// Turns material applications and packed colours into glTF materials of the
// document's model. Each distinct application or colour gets one material; a
// cache returns its index to every later request.
//
// The translation and its cache are in MaterialTranslator.cpp; texture slots,
// UV transforms and samplers in MaterialTextureSlots.cpp. The mappings of the
// host's material models that it calls are in MaterialMapping.cpp and
// PbrMaterialMapping.cpp (declared in MaterialMapping.h).
#include <cstdint>
#include <map>
#include <vector>

#include "KOV3x3Matrix.h"
#include "PackInfo.h"
#include "TextureSlot.h"

namespace tinygltf {
class Model;
}
class TextureTranslator;
class OrbMaterial;
class OrbMaterialTextureSampler;
struct OrbMaterialApplicationInfo;

class MaterialTranslator {
public:
  MaterialTranslator(tinygltf::Model* model, TextureTranslator* textureTranslator);

  // The glTF material for the application of info, or -1 when there is none.
  int GetMaterialIndex(const OrbMaterialApplicationInfo& info);
  // The glTF material for a packed colour (red in the lowest byte); never fails.
  int GetColorMaterial(uint32_t color);
  // The uncached translation behind GetMaterialIndex.
  int TranslateApplication(const OrbMaterialApplicationInfo& info);
  // Appends one glTF material for material and returns its index, never negative.
  int TranslateMaterial(const OrbMaterial* material, const OrbMaterialApplicationInfo& info);

  // The glTF texture packed from the textures of the listed parameters.
  TextureSlot TranslateTextureSlot(const OrbMaterial* material, const OrbMaterialApplicationInfo& info,
                                   std::vector<PackInfo> packInfos);
  // The UV matrix of one texture parameter.
  KOV3x3Matrix ComputeUVTransform(const OrbMaterial* material, const OrbMaterialApplicationInfo& info,
                                  int parameterIndex);
  // The index of an equal or new glTF sampler in model.
  static int TranslateSampler(const OrbMaterialTextureSampler& sampler, tinygltf::Model& model);

  tinygltf::Model* model;                 // not owned
  TextureTranslator* textureTranslator;  // not owned
  // Application keys and colour keys share this map; it only grows.
  std::map<uint64_t, int> cache;
};
