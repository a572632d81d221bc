#include <cstdint>
#include <cstring>
#include <utility>

#include "ImportContext.h"
#include "ImportMessages.h"
#include "ImportPixelImage.h"
#include "ImportTintedImage.h"
#include "OrbTextureFactory.h"

ImportPixelImage::~ImportPixelImage() = default;

namespace {
KOVPixelImageFormat formatOf(int component) {
  switch (component) {
    case 1: return KOVPixelL8;
    case 2: return KOVPixelLA8;
    case 4: return KOVPixelRGBA8;
    default: return KOVPixelRGB8;
  }
}

// Whether the decoded bytes hold every sample that the sizes and the format
// promise, at bytesPerSample bytes a sample.
bool holdsAllSamples(const tinygltf::Image& image, KOVPixelImageFormat format, std::size_t bytesPerSample) {
  if (image.width < 1 || image.height < 1) return false;
  const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  const std::size_t bytesPerPixel = KOVPixelImage::GetBytesPerPixel(format) * bytesPerSample;
  return image.image.size() / bytesPerPixel >= pixels;
}

// The high byte of every 16-bit sample (native words, as the decoder gives them).
unsigned char* highBytes(const tinygltf::Image& image, KOVPixelImageFormat format) {
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                            KOVPixelImage::GetBytesPerPixel(format);
  auto* pixels = new unsigned char[count];
  const unsigned char* samples = image.image.data();
  for (std::size_t i = 0; i < count; ++i) {
    uint16_t sample;
    std::memcpy(&sample, samples + 2 * i, sizeof sample);
    pixels[i] = static_cast<unsigned char>(sample >> 8);
  }
  return pixels;
}

// A new 8-bit pixel image with pixels of its own: 8-bit bytes move out of the
// model (whose bytes go when Open returns), 16-bit ones leave their high
// bytes. Null, with an error, when the image has no usable pixels.
KOVPixelImage* newPixelImage(tinygltf::Image& image, std::size_t index) {
  if (image.bits != 8 && image.bits != 16 && !image.image.empty()) {
    ImportError("OrbGltfReader Error: Image loading does not yet support %d bits!\n", image.bits);
    return nullptr;
  }
  const KOVPixelImageFormat format = formatOf(image.component);
  if (image.image.empty() || !holdsAllSamples(image, format, image.bits / 8)) {
    ImportError("OrbGltfReader Error: Image %zd has no usable pixels; textures that use it are skipped\n", index);
    return nullptr;
  }
  if (image.bits == 16) return new ImportPixelImage(image.width, image.height, format, highBytes(image, format),
                                                    KOVPixelsAdopted);
  return new ImportPixelImage(image.width, image.height, format, std::exchange(image.image, {}));
}
}  // namespace

void ImportContext::ConvertImages(tinygltf::Model& model) {
  ImportProgress("Converting %zd Images:\n", model.images.size());
  images.assign(model.images.size(), nullptr);
  for (std::size_t j = 0; j < model.images.size(); ++j) {
    tinygltf::Image& image = model.images[j];
    ImportProgress("  Processing image %zd: %dx%d (%d bits; %d component) %zd datasize\n", j, image.width,
                   image.height, image.bits, image.component, image.image.size());
    images[j] = newPixelImage(image, j);
  }
}

KOVPixelImage* ImportContext::getSingleChannelConvertexTexture(int imageIndex, int channel) {
  const std::pair<int, int> key(imageIndex, channel);
  if (const auto cached = singleChannelImages.find(key); cached != singleChannelImages.end()) return cached->second;
  if (imageIndex < 0 || static_cast<std::size_t>(imageIndex) >= images.size() || !images[imageIndex]) return nullptr;
  const KOVPixelImage& source = *images[imageIndex];
  const int components = KOVPixelImage::GetComponentCount(source.GetFormat());
  if (channel < 0 || channel >= components) {
    ImportError("OrbGltfReader Error: Invalid channel %d for getSingleChannelConvertexTexture\n", channel);
    return nullptr;
  }
  int width = 0, height = 0;
  source.GetSize(width, height);
  const std::size_t count = source.GetByteSize() / components;
  const unsigned char* from = source.GetPixelsToRead();
  auto* pixels = new unsigned char[count];
  for (std::size_t i = 0; i < count; ++i) pixels[i] = from[i * components + channel];
  KOVPixelImage* extract = new ImportPixelImage(width, height, KOVPixelL8, pixels, KOVPixelsAdopted);
  singleChannelImages.emplace(key, extract);
  return extract;
}

IOrbTexturePtr ImportContext::SharedTexture(int imageIndex, int channel, KOVPixelImage* image,
                                            const KOVMathVectorf& tint) {
  IOrbTexturePtr& texture = textures[{imageIndex, channel, tint.x, tint.y, tint.z}];
  if (texture) return texture;
  if (tint.x == 1 && tint.y == 1 && tint.z == 1) return texture = OrbTextureFactory::CreateTexture(image, true, true);
  // The texture holds the only reference to the copy; the source stays only
  // as long as something else holds it.
  KOVPixelImage* tinted = NewTintedImage(*image, tint);
  texture = OrbTextureFactory::CreateTexture(tinted, true, true);
  tinted->Release();
  return texture;
}
