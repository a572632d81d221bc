#include "PngEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>

#include <png.h>
#include <tiny_gltf.h>

#include "BoundedThreadPool.h"

namespace {
// Level 1 with the "up" filter was the fastest setting on photographic and
// packed material textures, and smaller than the previous encoder on each.
constexpr int kZlibLevel = 1;
constexpr int kRowFilter = PNG_FILTER_UP;

int ColorTypeOf(int components) {
  switch (components) {
    case 1: return PNG_COLOR_TYPE_GRAY;
    case 2: return PNG_COLOR_TYPE_GRAY_ALPHA;
    case 3: return PNG_COLOR_TYPE_RGB;
    default: return PNG_COLOR_TYPE_RGBA;
  }
}

bool CanEncode(const tinygltf::Image& image) {
  if (image.bits != 8 || image.pixel_type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) return false;
  if (image.component < 1 || image.component > 4 || image.width < 1 || image.height < 1) return false;
  const std::size_t row = std::size_t(image.width) * std::size_t(image.component);
  return image.image.size() / row >= std::size_t(image.height);
}

// libpng reports failures by a long jump, which must not cross C++ frames
// that own resources: the write callback catches what the container throws,
// and the jump returns only into EncodeRows, which owns nothing.
struct PngOutput {
  std::vector<unsigned char>& bytes;
  bool outOfMemory = false;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto& output = *static_cast<PngOutput*>(png_get_io_ptr(png));
  if (output.outOfMemory) return;
  try {
    output.bytes.insert(output.bytes.end(), data, data + length);
  } catch (const std::bad_alloc&) {
    output.outOfMemory = true;
  }
}

void FlushNothing(png_structp) {}

bool EncodeRows(png_structp png, png_infop info, const tinygltf::Image& image, PngOutput& output) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &output, &AppendBytes, &FlushNothing);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, ColorTypeOf(image.component),
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kZlibLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kRowFilter);
  png_write_info(png, info);
  const std::size_t rowBytes = std::size_t(image.width) * std::size_t(image.component);
  for (int y = 0; y < image.height; ++y) png_write_row(png, image.image.data() + std::size_t(y) * rowBytes);
  png_write_end(png, info);
  return true;
}
}  // namespace

bool EncodePng(const tinygltf::Image& image, std::vector<unsigned char>& png) {
  png.clear();
  if (!CanEncode(image)) return false;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!writer) return false;
  png_infop info = png_create_info_struct(writer);
  // Compressed texture pixels rarely exceed a third of their raw size.
  png.reserve(image.image.size() / 3);
  PngOutput output{png};
  const bool encoded = info && EncodeRows(writer, info, image, output) && !output.outOfMemory;
  png_destroy_write_struct(&writer, &info);
  if (!encoded) png.clear();
  return encoded;
}

// Base64 of the standard alphabet with "=" padding, written into a string
// sized once: embedded images are tens of megabytes.
std::string PngDataUri(const std::vector<unsigned char>& png) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  static constexpr char kPrefix[] = "data:image/png;base64,";
  std::string uri(sizeof kPrefix - 1 + (png.size() + 2) / 3 * 4, '=');
  std::copy(kPrefix, kPrefix + sizeof kPrefix - 1, uri.begin());
  char* out = uri.data() + sizeof kPrefix - 1;
  const unsigned char* in = png.data();
  std::size_t left = png.size();
  for (; left >= 3; left -= 3, in += 3, out += 4) {
    const uint32_t triple = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    out[0] = kAlphabet[triple >> 18];
    out[1] = kAlphabet[(triple >> 12) & 63];
    out[2] = kAlphabet[(triple >> 6) & 63];
    out[3] = kAlphabet[triple & 63];
  }
  if (left > 0) {
    const uint32_t triple = uint32_t(in[0]) << 16 | (left > 1 ? uint32_t(in[1]) << 8 : 0);
    out[0] = kAlphabet[triple >> 18];
    out[1] = kAlphabet[(triple >> 12) & 63];
    if (left > 1) out[2] = kAlphabet[(triple >> 6) & 63];
  }
  return uri;
}

EncodedPngImages::EncodedPngImages(const std::vector<tinygltf::Image>& images)
    : images_(images), files_(images.size()) {
  RunOnBoundedPool(images.size(), [this](std::size_t i) { EncodePng(images_[i], files_[i]); });
}

std::vector<unsigned char> EncodedPngImages::Take(const tinygltf::Image* image) {
  const std::less<const tinygltf::Image*> before;
  if (images_.empty() || before(image, images_.data()) || !before(image, images_.data() + images_.size())) return {};
  return std::exchange(files_[std::size_t(image - images_.data())], {});
}
