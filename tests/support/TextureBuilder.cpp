/*
 * Wraps raw or float samples in a host image and has the factory make a texture of it.
 */
#include "TextureBuilder.h"

#include <cstring>

#include "OrbTextureFactory.h"

namespace orbtest {

IOrbTexturePtr MakeTexture(KOVPixelImageFormat format, int width, int height, const std::vector<unsigned char>& bytes,
                           bool mipMapped) {
  // The constructor takes a non-const pointer, hence the cast; the last argument asks for the
  // pixels to be copied.
  auto* image = new KOVPixelImage(width, height, format, const_cast<unsigned char*>(bytes.data()), KOVPixelsCopied);
  IOrbTexturePtr texture = OrbTextureFactory::CreateTexture(image, mipMapped, true);
  image->Release();
  return texture;
}

IOrbTexturePtr MakeFloatTexture(KOVPixelImageFormat format, int width, int height, const std::vector<float>& samples) {
  std::vector<unsigned char> bytes(samples.size() * sizeof(float));
  // Keeps the floats' bit patterns in the machine's own byte order.
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return MakeTexture(format, width, height, bytes);
}

}  // namespace orbtest
