/*
 * Stores pixel images, converts them between formats and resamples them. Conversion decodes each
 * pixel to four floats and encodes it again, so a new format needs only a table row and, if it is
 * laid out differently, a branch in decode and encode. Zooming works on the samples directly,
 * except that packed 16-bit formats go through 8-bit RGB and back. Mip levels are zoomed images
 * made on request from the full-size one.
 */
#include "KOVPixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "KOVVizTextureWithMipMap.h"

KOV_IMPLEMENT_CLASS(KOVPixelImage, KOVBaseUnknown)
KOV_IMPLEMENT_CLASS(KOVVizTextureWithMipMap, KOVPixelImage)

namespace {
struct FormatInfo {
  int components;
  int sampleBytes;  // 0 for the packed 16-bit formats
  bool isFloat;
};

// Indexed by the KOVPixelImageFormat value, so the rows must follow the order of that enum.
constexpr FormatInfo kFormats[] = {
    {1, 1, false}, {2, 1, false}, {3, 1, false}, {4, 1, false}, {1, 2, false}, {2, 2, false},
    {3, 2, false}, {4, 2, false}, {3, 0, false}, {3, 0, false}, {3, 4, true},  {4, 4, true},
    {3, 1, false}, {4, 1, false}, {1, 4, true}};
constexpr int kFormatCount = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);
// The largest bytes a pixel, bounding width x height x bytes within std::size_t.
constexpr std::size_t kMaxBytesPerPixel = 16;

// Must hold before kFormats is indexed by a format that came from a caller.
bool isKnown(KOVPixelImageFormat format) { return format >= 0 && format < kFormatCount; }
bool isPacked(KOVPixelImageFormat format) { return format == KOVPixelRGB565 || format == KOVPixelRGB555; }
bool isBGR(KOVPixelImageFormat format) { return format == KOVPixelBGR8 || format == KOVPixelBGRA8; }

struct Rgba {
  float c[4];
};

float readSample(const unsigned char* p, const FormatInfo& info) {
  if (info.sampleBytes == 1) return p[0] / 255.0f;
  if (info.isFloat) {
    float f;
    // memcpy reads the value whatever the alignment of p, which a cast to float* would not allow.
    std::memcpy(&f, p, sizeof f);
    return f;
  }
  uint16_t s;
  std::memcpy(&s, p, sizeof s);
  return s / 65535.0f;
}

// v clamped to [0, 1] and scaled to an integer sample of maximum top; a NaN gives 0.
float quantise(float v, float top) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f) * top + 0.5f; }

void writeSample(float v, unsigned char* p, const FormatInfo& info) {
  if (info.isFloat) {
    std::memcpy(p, &v, sizeof v);
  } else if (info.sampleBytes == 1) {
    // quantise has already added 0.5, so the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128,
    // and 1.0 gives 255.5, cut to 255.
    p[0] = static_cast<unsigned char>(quantise(v, 255.0f));
  } else {
    const auto s = static_cast<uint16_t>(quantise(v, 65535.0f));
    std::memcpy(p, &s, sizeof s);
  }
}

// Meaningful for the two packed formats only; anything but RGB565 counts as 5 bits.
int greenBits(KOVPixelImageFormat format) { return format == KOVPixelRGB565 ? 6 : 5; }

Rgba decodePacked(KOVPixelImageFormat format, const unsigned char* p) {
  uint16_t w;
  std::memcpy(&w, p, sizeof w);
  const int gb = greenBits(format);
  const float gmax = float((1 << gb) - 1);
  // Red lies above green and blue takes the low 5 bits. In RGB565, 0xF800 gives red 31 / 31 = 1
  // with green and blue 0; in RGB555 red starts at bit 10 and bit 15 is ignored.
  return {{float((w >> (5 + gb)) & 31) / 31.0f, float((w >> 5) & ((1 << gb) - 1)) / gmax, float(w & 31) / 31.0f, 1.0f}};
}

void encodePacked(KOVPixelImageFormat format, const Rgba& rgba, unsigned char* p) {
  const int gb = greenBits(format);
  auto field = [](float v, int bits) { return static_cast<unsigned>(quantise(v, float((1 << bits) - 1))); };
  // Each field is clamped to its own width by quantise, so none can spill into its neighbour.
  // RGB555 leaves bit 15 at 0, and alpha is dropped.
  const auto w = static_cast<uint16_t>((field(rgba.c[0], 5) << (5 + gb)) | (field(rgba.c[1], gb) << 5) |
                                       field(rgba.c[2], 5));
  std::memcpy(p, &w, sizeof w);
}

Rgba decode(KOVPixelImageFormat format, const unsigned char* p) {
  if (isPacked(format)) return decodePacked(format, p);
  const FormatInfo& info = kFormats[format];
  // The last default makes a format without alpha decode as opaque.
  float s[4] = {0, 0, 0, 1};
  for (int i = 0; i < info.components; ++i) s[i] = readSample(p + i * info.sampleBytes, info);
  // One or two components mean grey, repeated in all three colours, with the second one read as
  // alpha.
  if (info.components <= 2) return {{s[0], s[0], s[0], info.components == 2 ? s[1] : 1.0f}};
  if (isBGR(format)) std::swap(s[0], s[2]);
  return {{s[0], s[1], s[2], s[3]}};
}

void encode(KOVPixelImageFormat format, const Rgba& rgba, unsigned char* p) {
  if (isPacked(format)) return encodePacked(format, rgba, p);
  const FormatInfo& info = kFormats[format];
  float s[4] = {rgba.c[0], rgba.c[1], rgba.c[2], rgba.c[3]};
  if (info.components <= 2) {
    // Rec. 709 luminance weights. They add up to 1, so a grey pixel keeps its value apart from
    // float rounding.
    s[0] = 0.2126f * rgba.c[0] + 0.7152f * rgba.c[1] + 0.0722f * rgba.c[2];
    s[1] = rgba.c[3];
  } else if (isBGR(format)) {
    std::swap(s[0], s[2]);
  }
  for (int i = 0; i < info.components; ++i) writeSample(s[i], p + i * info.sampleBytes, info);
}

// Where output pixel d reads along one axis: two source pixels and the weight of the second.
struct Tap {
  std::size_t first, second;
  float weight;
};

// Pixel centres are mapped, hence the halves. Shrinking 4 pixels to 2 has ratio 2: bilinear gives
// positions 0.5 and 2.5, so the pairs (0, 1) and (2, 3) with weight 0.5, while nearest picks
// pixels 1 and 3. Both sizes must be at least 1.
std::vector<Tap> taps(int source, int target, bool bilinear) {
  std::vector<Tap> out(static_cast<std::size_t>(target));
  const double ratio = double(source) / target;
  for (int d = 0; d < target; ++d) {
    if (!bilinear) {
      const auto i = static_cast<std::size_t>(std::min(source - 1, int((d + 0.5) * ratio)));
      out[d] = {i, i, 0.0f};
      continue;
    }
    // Enlarging 2 pixels to 4 puts the first centre at -0.25 and the last at 1.25; clamping to 0
    // and 1 repeats the edge pixels instead of reading outside the row.
    const double s = std::clamp((d + 0.5) * ratio - 0.5, 0.0, double(source - 1));
    const auto i = static_cast<std::size_t>(s);
    // On the last source pixel there is no neighbour, so second falls back to the same index.
    out[d] = {i, std::min(i + 1, static_cast<std::size_t>(source - 1)), float(s - double(i))};
  }
  return out;
}

// Fills dst row by row without gaps. Each output sample is blended along x in two source rows,
// then along y between the two results; with weight 0 throughout, this reduces to a plain copy of
// the nearest pixel.
template <typename Sample>
void zoomSamples(const Sample* src, int sw, int sh, Sample* dst, int dw, int dh, int channels, bool bilinear) {
  const std::vector<Tap> xs = taps(sw, dw, bilinear);
  const std::vector<Tap> ys = taps(sh, dh, bilinear);
  const std::size_t rowLength = static_cast<std::size_t>(sw) * channels;
  for (const Tap& ty : ys) {
    const Sample* top = src + ty.first * rowLength;
    const Sample* bottom = src + ty.second * rowLength;
    for (const Tap& tx : xs)
      for (int c = 0; c < channels; ++c) {
        const std::size_t a = tx.first * channels + c, b = tx.second * channels + c;
        const float upper = float(top[a]) + (float(top[b]) - float(top[a])) * tx.weight;
        const float lower = float(bottom[a]) + (float(bottom[b]) - float(bottom[a])) * tx.weight;
        const float v = upper + (lower - upper) * ty.weight;
        // Floats are stored unrounded and unclamped, so values outside [0, 1] survive. An integer
        // blend lies between its inputs, so adding 0.5 for rounding cannot exceed the range of
        // Sample.
        if constexpr (std::is_floating_point_v<Sample>)
          *dst++ = v;
        else
          *dst++ = static_cast<Sample>(v + 0.5f);
      }
  }
}
}  // namespace

KOVPixelImage::KOVPixelImage(int width, int height, KOVPixelImageFormat format, unsigned char* pixels,
                             KOVDeallocatePixels deallocation)
    : format_(format) {
  // An unknown format gives 0 here and is then refused along with bad sizes.
  const int bpp = GetBytesPerPixel(format);
  const bool sized = width > 0 && height > 0 && bpp > 0 &&
                     static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= SIZE_MAX / kMaxBytesPerPixel;
  if (!sized) {
    // An adopted buffer belongs to the image from the call on, so it is freed even when the image
    // is refused.
    if (deallocation == KOVPixelsAdopted) delete[] pixels;
    return;
  }
  width_ = width;
  height_ = height;
  byteSize_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(bpp);
  if (pixels && deallocation != KOVPixelsCopied) {
    pixels_ = pixels;
    // A buffer that is neither copied nor adopted stays the caller's and must outlive its use
    // here.
    owned_ = deallocation == KOVPixelsAdopted;
    return;
  }
  // Reached for a copy or when no pixels were given; the trailing parentheses zero the buffer, so
  // an image without source pixels starts out all zero.
  pixels_ = new unsigned char[byteSize_]();
  if (pixels) std::memcpy(pixels_, pixels, byteSize_);
}

KOVPixelImage::~KOVPixelImage() {
  if (owned_) delete[] pixels_;
}

HRESULT KOVPixelImage::GetSize(int& width, int& height) const {
  width = width_;
  height = height_;
  return S_OK;
}

const float* KOVPixelImage::GetFloatingPixelsToRead() const {
  return isKnown(format_) && kFormats[format_].isFloat ? reinterpret_cast<const float*>(pixels_) : nullptr;
}

int KOVPixelImage::GetBytesPerPixel(KOVPixelImageFormat format) {
  if (!isKnown(format)) return 0;
  // The packed formats need their own case because their table entry has 0 sample bytes.
  return isPacked(format) ? 2 : kFormats[format].components * kFormats[format].sampleBytes;
}

int KOVPixelImage::GetComponentCount(KOVPixelImageFormat format) {
  return isKnown(format) ? kFormats[format].components : 0;
}

// Takes ownership of pixels, which must come from new[] and hold width_ x height_ pixels of the
// new format. A borrowed old buffer is left to its owner.
void KOVPixelImage::ReplacePixels(unsigned char* pixels, KOVPixelImageFormat format) {
  if (owned_) delete[] pixels_;
  pixels_ = pixels;
  owned_ = true;
  format_ = format;
  byteSize_ = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
              static_cast<std::size_t>(GetBytesPerPixel(format));
}

HRESULT KOVPixelImage::ChangeFormat(KOVPixelImageFormat format) {
  if (!isKnown(format) || !pixels_) return E_FAIL;
  // Nothing is reallocated here, so a borrowed buffer stays borrowed.
  if (format == format_) return S_OK;
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  const auto from = static_cast<std::size_t>(GetBytesPerPixel(format_));
  const auto to = static_cast<std::size_t>(GetBytesPerPixel(format));
  auto* converted = new unsigned char[count * to];
  // Decoding needs the old format_ and pixels_, so ReplacePixels may run only after the loop.
  // Going to fewer bits or components loses detail for good.
  for (std::size_t i = 0; i < count; ++i) encode(format, decode(format_, pixels_ + i * from), converted + i * to);
  ReplacePixels(converted, format);
  return S_OK;
}

// Returns a new image in the same format, which the caller releases, or null for a size below 1 or
// an image without pixels. Filter 0 takes the nearest pixel, any other value blends bilinearly.
KOVPixelImage* KOVPixelImage::CreateZoomedImage(int width, int height, int filter) const {
  if (width < 1 || height < 1 || !pixels_) return nullptr;
  if (isPacked(format_)) {
    // Resampled through 8-bit RGB, which holds every packed value exactly.
    auto* rgb = new KOVPixelImage(width_, height_, format_, pixels_, KOVPixelsCopied);
    // Converts the temporary copy, since this image is const and must keep its format.
    rgb->ChangeFormat(KOVPixelRGB8);
    KOVPixelImage* zoomed = rgb->CreateZoomedImage(width, height, filter);
    rgb->Release();
    if (zoomed) zoomed->ChangeFormat(format_);
    return zoomed;
  }
  auto* zoomed = new KOVPixelImage(width, height, format_, nullptr, KOVPixelsCopied);
  // A size the constructor refuses leaves no pixels to fill, so the empty image is returned as it
  // stands.
  if (!zoomed->pixels_) return zoomed;
  const FormatInfo& info = kFormats[format_];
  const bool bilinear = filter != 0;
  if (info.isFloat)
    zoomSamples(reinterpret_cast<const float*>(pixels_), width_, height_, reinterpret_cast<float*>(zoomed->pixels_),
                width, height, info.components, bilinear);
  else if (info.sampleBytes == 2)
    zoomSamples(reinterpret_cast<const uint16_t*>(pixels_), width_, height_,
                reinterpret_cast<uint16_t*>(zoomed->pixels_), width, height, info.components, bilinear);
  else
    zoomSamples(pixels_, width_, height_, zoomed->pixels_, width, height, info.components, bilinear);
  return zoomed;
}

int KOVVizTextureWithMipMap::GetMipMapCount() const {
  int width = 0, height = 0;
  GetSize(width, height);
  if (!GetPixelsToRead()) return 0;
  int count = 1;
  // One level for each halving of the longer side down to 1: 256 x 64 gives 9 levels, 5 x 3 gives
  // 3 (5, 2, 1).
  for (int m = std::max(width, height); m > 1; m >>= 1) ++count;
  return count;
}

// Levels count from 1, the full size. The caller releases the result in every case, which is why
// level 1 adds a reference before returning this image.
KOVPixelImage* KOVVizTextureWithMipMap::GetMipMap(int level) {
  if (level < 1 || level > GetMipMapCount()) return nullptr;
  if (level == 1) {
    AddRef();
    return this;
  }
  int width = 0, height = 0;
  GetSize(width, height);
  // Scales straight from the full image, not from the level before. The shorter side stops at 1:
  // level 8 of 256 x 64 is 2 x 1.
  return CreateZoomedImage(std::max(1, width >> (level - 1)), std::max(1, height >> (level - 1)), 1);
}
