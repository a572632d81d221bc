#pragma once
// Packs the host textures of one glTF texture slot into one 8-bit image. Each
// record of the slot's list fills its channels side by side (a colour and a
// normal map three, a scalar one), so an image has 1, 3 or 4 channels. The
// document assembly copies images into the model, so an index into images is
// the glTF image index.
//
// A list that was packed once gives its earlier image: the cache key holds
// what decides the pixels (texture ids, kinds and positions, multiply-add
// values, and the values of records without a texture).
// Lists that pack to the same pixels (one host image under two textures, two
// slots of equal values) share one image as well: a second cache on the packed
// bytes, a hash and a full comparison.
#include <cstdint>
#include <map>
#include <vector>

#include <tiny_gltf.h>

#include "PackInfo.h"

class TextureTranslator {
public:
  // The index into images of the packed list, or -1 when it has no texture or
  // cannot be packed (failures are not cached).
  int TranslatePackedTexture(const std::vector<PackInfo>& packInfos);
  // Builds and appends one image, bypassing the cache; -1 and nothing appended
  // for a channel count other than 1, 3 or 4 or an image of no pixels.
  int PackTextures(const std::vector<PackInfo>& packInfos);
  // Appends an 8-bit PNG image record over pixels and returns its index.
  int AddImage(std::vector<unsigned char> pixels, int width, int height, int glFormat, int pixelType);

  std::map<uint64_t, int> cache;        // only results >= 0
  std::vector<tinygltf::Image> images;  // in order of creation

private:
  // The image that PackTextures made of the same pixels earlier, or -1.
  int FindPackedImage(uint64_t pixelHash, const std::vector<unsigned char>& pixels, int width, int height,
                      int components) const;

  std::multimap<uint64_t, int> packedImages_;  // by the hash of the packed bytes
};

// Swaps bytes 0 and 2 of each of pixelCount pixels of 3 bytes (4 with alpha)
// in place; pixels holds at least that many. Always 0.
int ConvertBGRToRGB(unsigned char* pixels, int pixelCount, bool hasAlpha);

// A sample in [0, 1] as a byte: clamped, scaled by 255 and truncated; NaN gives 255.
unsigned char toByte(float v);
// Linear to sRGB, in single precision.
float encode(float v);
