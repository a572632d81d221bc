#include "PngEncoder.h"

#include <climits>
#include <csetjmp>
#include <cstddef>
#include <functional>
#include <new>

#include <png.h>
#include <tiny_gltf.h>

#include "BoundedThreadPool.h"

namespace tinygltf {
// tinygltf's own encoder, so that embedded images read as tinygltf writes them.
std::string base64_encode(unsigned char const* bytes, unsigned int length);
}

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

std::string PngDataUri(const std::vector<unsigned char>& png) {
  if (png.size() > UINT_MAX) throw std::bad_alloc();
  return "data:image/png;base64," + tinygltf::base64_encode(png.data(), static_cast<unsigned int>(png.size()));
}

EncodedPngImages::EncodedPngImages(const std::vector<tinygltf::Image>& images)
    : images_(images), files_(images.size()) {
  RunOnBoundedPool(images.size(), [this](std::size_t i) { EncodePng(images_[i], files_[i]); });
}

const std::vector<unsigned char>* EncodedPngImages::Find(const tinygltf::Image* image) const {
  const std::less<const tinygltf::Image*> before;
  if (images_.empty() || before(image, images_.data()) || !before(image, images_.data() + images_.size()))
    return nullptr;
  const std::vector<unsigned char>& file = files_[std::size_t(image - images_.data())];
  return file.empty() ? nullptr : &file;  // an encoded file is never empty
}
