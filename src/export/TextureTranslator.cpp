/*
 * Packs the channels of several textures into one interleaved 8-bit image and returns its index in
 * images, or -1 on failure. TranslatePackedTexture checks the entries and looks up a key built
 * from them; on a miss PackTextures exports each texture, scales the images to the largest width
 * and height, and writes the entries' channels side by side in list order. Finished pixels are
 * then compared with earlier packed images, so different entry lists that give equal pixels share
 * one index. Both lookups hold indices into images, so its elements must not be reordered or
 * removed while they are in use.
 */
#include "TextureTranslator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "ExportHash.h"
#include "IOrbTextureExporter.h"
#include "KOVCheck.h"
#include "KOVPixelImage.h"
#include "KOVVizTextureWithMipMap.h"

namespace {
constexpr int kGlLuminance = 6409;
constexpr int kGlRgb = 6407;
constexpr int kGlRgba = 6408;
constexpr int kGlUnsignedByte = 5121;

struct ReleaseImage {
  void operator()(KOVPixelImage* image) const { image->Release(); }
};
// One reference to a host image, released exactly once.
using ImageHandle = std::unique_ptr<KOVPixelImage, ReleaseImage>;

int ChannelsOf(int32_t kind) {
  switch (kind) {
    case kPackColor:
    case kPackNormalMap: return 3;
    case kPackScalar: return 1;
    default: return 0;
  }
}

// How the packing reads a format once the export has converted it; no
// components means the packing cannot read it.
struct SampleLayout {
  int components;
  bool isFloat;
};

SampleLayout LayoutOf(KOVPixelImageFormat format) {
  switch (format) {
    case KOVPixelL8: return {1, false};
    case KOVPixelLA8: return {2, false};
    case KOVPixelRGB8:
    case KOVPixelBGR8: return {3, false};
    case KOVPixelRGBA8:
    case KOVPixelBGRA8: return {4, false};
    case KOVPixelRGBFloat: return {3, true};
    case KOVPixelRGBAFloat: return {4, true};
    case KOVPixelLFloat: return {1, true};
    default: return {0, false};
  }
}

// A normal map copies three components; the other kinds read from component 0.
bool CanFeed(SampleLayout layout, int32_t kind) { return layout.components >= (kind == kPackNormalMap ? 3 : 1); }

uint64_t TextureTag(const PackInfo& entry) {
  if (!entry.texture) return 0;
  uint32_t id = 0xFFFFFFFF;
  entry.texture.Get()->GetID(id);
  // The low bit is set, so a real texture never gets the 0 that stands for no texture, even with
  // id 0: id 5 gives 5 * 4 + 1 = 21. Widening to 64 bits first keeps the id's top bits through the
  // shift.
  return (uint64_t{id} << 2) | 1;
}

uint64_t CombineFloats(uint64_t key, const float (&values)[3]) {
  // The bit pattern is hashed, not the number, so 0.0 and -0.0 give different keys. That costs at
  // most a second packing, whose equal pixels FindPackedImage can still match.
  for (float v : values) key = HashCombine(key, Fnv1aHash(std::bit_cast<uint32_t>(v)));
  return key;
}

// Everything that decides the packed pixels: per entry in channel order, its
// texture, its kind, its multiply-add and its value (which fills the channels
// of an entry without a texture, and of one whose pixels cannot be read).
uint64_t CacheKey(const std::vector<PackInfo>& packInfos) {
  uint64_t key = TextureTag(packInfos.front());
  for (std::size_t i = 0; i < packInfos.size(); ++i) {
    const PackInfo& entry = packInfos[i];
    // The first entry's tag already seeds the key, so only later tags are mixed in here. Mixing
    // entry by entry makes the order count, as it decides which output channel each entry fills.
    if (i > 0) key = HashCombine(key, Fnv1aHash(TextureTag(entry)));
    key = HashCombine(key, Fnv1aHash(static_cast<uint32_t>(entry.kind)));
    key = CombineFloats(CombineFloats(CombineFloats(key, entry.mul), entry.add), entry.value);
  }
  return key;
}

// The texture's pixels as the packing reads them, or null when the entry has
// no texture or its pixels cannot feed the entry's kind.
ImageHandle ExportImage(const PackInfo& entry) {
  if (!entry.texture) return nullptr;
  ImageHandle image(IOrbTextureExporter::Export(entry.texture));
  // A mip-mapped texture is replaced by one of its levels. The argument of reset is evaluated
  // before the old image is released, so GetMipMap still runs on a live object.
  if (image && image->IsAKindOf(KOVVizTextureWithMipMap::ClassName()))
    image.reset(static_cast<KOVVizTextureWithMipMap*>(image.get())->GetMipMap(1));
  if (!image) return nullptr;
  const KOVPixelImageFormat format = image->GetFormat();
  // LayoutOf has no case for these 16-bit formats, so without the conversion CanFeed would reject
  // them and the entry would fall back to its constant value.
  if (format == KOVPixelRGB16 || format == KOVPixelRGB565 || format == KOVPixelRGB555) {
    const HRESULT ret = image->ChangeFormat(KOVPixelRGB8);
    if (ret != 0) {
      Check_TRUE_Failed__("ret == 0", __FILE__, __LINE__);
      return nullptr;
    }
  }
  // The format is read again because ChangeFormat may have replaced it; the layout test and the
  // channel swap must go by the pixels as they are now.
  const KOVPixelImageFormat readFormat = image->GetFormat();
  if (!CanFeed(LayoutOf(readFormat), entry.kind)) return nullptr;
  if (readFormat == KOVPixelBGR8 || readFormat == KOVPixelBGRA8) {
    int width = 0, height = 0;
    image->GetSize(width, height);
    const std::size_t bytesPerPixel = std::size_t(KOVPixelImage::GetBytesPerPixel(readFormat));
    // The pixel count is bounded by the size the image states, by the bytes it holds and by the
    // int parameter of ConvertBGRToRGB. The swap changes only the bytes, and LayoutOf treats BGR
    // and RGB alike, so later steps do not depend on the format being renamed.
    const std::size_t count = std::min(
        {std::size_t(width) * std::size_t(height), image->GetByteSize() / bytesPerPixel, std::size_t(INT_MAX)});
    ConvertBGRToRGB(image->GetPixelsToModify(), static_cast<int>(count), readFormat == KOVPixelBGRA8);
  }
  return image;
}

// Brings an image to the output size, keeping it when it already has it.
ImageHandle FitToSize(ImageHandle image, int width, int height) {
  int w = 0, h = 0;
  image->GetSize(w, h);
  // The target is the maximum over the images, so no side can exceed it and passing this test
  // means an equal size. With images of 512x256 and 256x512 the target is 512x512, and both are
  // zoomed. A null zoom result leaves the entry without an image, and PackTextures then uses its
  // constant value.
  if (w >= width && h >= height) return image;
  return ImageHandle(image->CreateZoomedImage(width, height, 1));
}

// How one output channel derives from its source component.
struct ChannelRule {
  int component;
  float mul;
  float add;
  bool toSrgb;  // float colour samples only
  bool copy;    // 8-bit normal-map samples pass unchanged
};

// The channel counts within the entry, not within the output; the caller adds the entry's offset.
// A scalar entry uses only the first mul and add, and a normal map ignores both.
ChannelRule RuleFor(const PackInfo& entry, int channel, int sourceComponents) {
  switch (entry.kind) {
    case kPackColor:
      // A luminance source (with or without alpha) gives all three colours.
      return {sourceComponents >= 3 ? channel : 0, entry.mul[channel], entry.add[channel], true, false};
    case kPackNormalMap: return {channel, 1.0f, 0.0f, false, true};
    default: return {0, entry.mul[0], entry.add[0], false, false};
  }
}

unsigned char FromFloat(float sample, const ChannelRule& rule) {
  // Scale and offset act on the sample before the sRGB curve. FromByte applies no curve, so 8-bit
  // colour samples keep the encoding they came with.
  const float v = sample * rule.mul + rule.add;
  return toByte(rule.toSrgb ? encode(v) : v);
}

unsigned char FromByte(unsigned char sample, const ChannelRule& rule) {
  // The sample is brought to 0..1 first, so mul and add mean the same as for float images. Sample
  // 128 with mul 0.5 and add 0.25 gives about 0.501, which is stored as 127.
  return rule.copy ? sample : toByte(sample / 255.0f * rule.mul + rule.add);
}

// The packed buffer: pixelCount pixels of stride channels.
struct Output {
  unsigned char* pixels;
  std::size_t pixelCount;
  int stride;
};

void FillChannels(const Output& out, int offset, int channels, const float (&value)[3]) {
  for (int c = 0; c < channels; ++c) {
    const unsigned char byte = toByte(value[c]);
    // Pixels are interleaved: with stride 4 and offset 3, the bytes written are 3, 7, 11 and so
    // on, leaving the other entries' channels untouched.
    for (std::size_t p = 0; p < out.pixelCount; ++p) out.pixels[p * out.stride + offset + c] = byte;
  }
}

// An 8-bit sample gives one of 256 bytes, so each rule is evaluated once per sample value.
void PackByteChannel(const unsigned char* source, int sourceComponents, const ChannelRule& rule, const Output& out,
                     int channel) {
  std::array<unsigned char, 256> table;
  for (int b = 0; b < 256; ++b) table[b] = FromByte(static_cast<unsigned char>(b), rule);
  const unsigned char* in = source + rule.component;
  unsigned char* o = out.pixels + channel;
  for (std::size_t p = 0; p < out.pixelCount; ++p) o[p * out.stride] = table[in[p * sourceComponents]];
}

void PackFloatChannel(const float* source, int sourceComponents, const ChannelRule& rule, const Output& out,
                      int channel) {
  const float* in = source + rule.component;
  unsigned char* o = out.pixels + channel;
  for (std::size_t p = 0; p < out.pixelCount; ++p) o[p * out.stride] = FromFloat(in[p * sourceComponents], rule);
}

// Packs the entry's channels from its image; false, with nothing written, when
// the image does not hold the samples of every output pixel.
bool PackFromImage(const PackInfo& entry, const KOVPixelImage& image, const Output& out, int offset) {
  // The layout is taken from the image as it is after scaling, not from what ExportImage saw. Size
  // is checked in bytes: 16 output pixels of four components need 64 bytes as 8-bit samples and
  // 256 as floats.
  const SampleLayout layout = LayoutOf(image.GetFormat());
  const std::size_t samples = out.pixelCount * std::size_t(layout.components);
  const unsigned char* bytes = image.GetPixelsToRead();
  const float* floats = image.GetFloatingPixelsToRead();
  const bool complete =
      CanFeed(layout, entry.kind) && (layout.isFloat ? floats && image.GetByteSize() >= samples * sizeof(float)
                                                     : bytes && image.GetByteSize() >= samples);
  if (!complete) return false;
  for (int c = 0; c < ChannelsOf(entry.kind); ++c) {
    const ChannelRule rule = RuleFor(entry, c, layout.components);
    if (layout.isFloat)
      PackFloatChannel(floats, layout.components, rule, out, offset + c);
    else
      PackByteChannel(bytes, layout.components, rule, out, offset + c);
  }
  return true;
}

int GlFormatOf(int channels) {
  if (channels == 1) return kGlLuminance;
  return channels == 4 ? kGlRgba : kGlRgb;
}

int ComponentsOf(int glFormat) {
  switch (glFormat) {
    case 6406:
    case kGlLuminance: return 1;
    case 6410: return 2;
    case kGlRgb: return 3;
    case kGlRgba: return 4;
    default: return -1;
  }
}
}  // namespace

unsigned char toByte(float v) {
  // The order of the arguments matters: std::max(v, 0.0f) passes NaN on, and the negated test
  // below then catches it before the cast, which would be undefined for NaN or values out of
  // range. Fractions are cut, not rounded, so 0.5 becomes 127.
  const float scaled = std::max(v, 0.0f) * 255.0f;
  if (!(scaled < 255.0f)) return 255;  // NaN included
  return static_cast<unsigned char>(scaled);
}

float encode(float v) {
  // The sRGB transfer curve is linear near zero. Negative values take this branch too, which keeps
  // them out of pow, where they would become NaN and end up as 255 instead of 0. On the other
  // branch 0.5 becomes about 0.735, stored as 187.
  if (v <= 0.0031308f) return v * 12.92f;
  return std::pow(v, 0.41666666f) * 1.055f - 0.055f;
}

int ConvertBGRToRGB(unsigned char* pixels, int pixelCount, bool hasAlpha) {
  std::printf("BRG to RGB (A) texture conversion");
  const std::size_t stride = hasAlpha ? 4 : 3;
  // Only the first and third bytes trade places, so alpha stays: 10, 20, 30, 40 becomes 30, 20,
  // 10, 40. The sign test comes first because a negative count would turn into a huge size_t.
  for (std::size_t p = 0; pixelCount > 0 && p < std::size_t(pixelCount); ++p)
    std::swap(pixels[p * stride], pixels[p * stride + 2]);
  return 0;
}

int TextureTranslator::TranslatePackedTexture(const std::vector<PackInfo>& packInfos) {
  if (packInfos.empty()) {
    Check_TRUE_Failed__("!packInfos.empty()", __FILE__, __LINE__,
                        "No pack infos provided for packedd texture translation");
    return -1;
  }
  const bool packInfoIsValid = std::any_of(packInfos.begin(), packInfos.end(), [](const PackInfo& entry) {
    return entry.texture != IOrbTexturePtr::kNullPtr;
  });
  if (!packInfoIsValid) {
    Check_TRUE_Failed__("packInfoIsValid", __FILE__, __LINE__, "No valid IOrbTexturePtr found in list of pack infos");
    return -1;
  }
  const uint64_t key = CacheKey(packInfos);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  const int result = PackTextures(packInfos);
  // Failures are not cached, so a later call with the same entries tries again.
  if (result < 0) return -1;
  cache.emplace(key, result);
  return result;
}

int TextureTranslator::PackTextures(const std::vector<PackInfo>& packInfos) {
  std::vector<ImageHandle> inHand;
  int maxWidth = 0, maxHeight = 0, numOutputChannels = 0;
  for (const PackInfo& entry : packInfos) {
    ImageHandle image = ExportImage(entry);
    int width = 0, height = 0;
    if (image) image->GetSize(width, height);
    maxWidth = std::max(maxWidth, width);
    maxHeight = std::max(maxHeight, height);
    // Channels are counted even for an entry without an image, since its constant value still has
    // to fill them. A colour entry plus a scalar makes 4 and is accepted; two scalars make 2 and
    // are rejected below.
    numOutputChannels += ChannelsOf(entry.kind);
    inHand.push_back(std::move(image));
  }

  if (numOutputChannels != 1 && numOutputChannels != 3 && numOutputChannels != 4) {
    Check_TRUE_Failed__("numOutputChannels == 1 || numOutputChannels == 3 || numOutputChannels == 4", __FILE__,
                        __LINE__, "Invalid number of ouput channels for texture packing provided");
    return -1;
  }
  // No entry gave pixels: an image without pixels cannot be written.
  if (maxWidth <= 0 || maxHeight <= 0) return -1;

  for (ImageHandle& image : inHand)
    if (image) image = FitToSize(std::move(image), maxWidth, maxHeight);

  const std::size_t pixelCount = std::size_t(maxWidth) * std::size_t(maxHeight);
  std::vector<unsigned char> pixels(pixelCount * std::size_t(numOutputChannels), 0);
  const Output out{pixels.data(), pixelCount, numOutputChannels};
  int offset = 0;
  for (std::size_t i = 0; i < packInfos.size(); ++i) {
    const PackInfo& entry = packInfos[i];
    const int channels = ChannelsOf(entry.kind);
    if (!inHand[i] || !PackFromImage(entry, *inHand[i], out, offset)) {
      std::printf("Error unsupported texture format. Applying default texture...");
      FillChannels(out, offset, channels, entry.value);
    }
    offset += channels;
  }
  inHand.clear();

  // The hash covers only the bytes, so a 2x8 and a 4x4 image can share it; FindPackedImage
  // therefore compares dimensions, components and the pixels themselves. The search must come
  // before AddImage, which takes the buffer over by move.
  const uint64_t pixelHash = HashBytes(pixels.data(), pixels.size());
  if (const int same = FindPackedImage(pixelHash, pixels, maxWidth, maxHeight, numOutputChannels); same >= 0)
    return same;
  const int index = AddImage(std::move(pixels), maxWidth, maxHeight, GlFormatOf(numOutputChannels), kGlUnsignedByte);
  packedImages_.emplace(pixelHash, index);
  return index;
}

int TextureTranslator::FindPackedImage(uint64_t pixelHash, const std::vector<unsigned char>& pixels, int width,
                                       int height, int components) const {
  const auto [first, last] = packedImages_.equal_range(pixelHash);
  for (auto candidate = first; candidate != last; ++candidate) {
    const tinygltf::Image& image = images[std::size_t(candidate->second)];
    if (image.width == width && image.height == height && image.component == components && image.image == pixels)
      return candidate->second;
  }
  return -1;
}

int TextureTranslator::AddImage(std::vector<unsigned char> pixels, int width, int height, int glFormat, int pixelType) {
  tinygltf::Image image;
  image.width = width;
  image.height = height;
  image.component = ComponentsOf(glFormat);
  image.bits = 8;
  image.pixel_type = pixelType;
  image.image = std::move(pixels);
  image.bufferView = -1;
  image.mimeType = "image/png";
  images.push_back(std::move(image));
  return static_cast<int>(images.size()) - 1;
}
