// The export's PNG encoder and its thread pool: every file decodes to the very
// bytes it was given, whatever the channels, sizes and content; images it
// cannot encode are refused; images encoded side by side stay apart.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include <stb_image.h>
#include <tiny_gltf.h>

#include "BoundedThreadPool.h"
#include "PngEncoder.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Noise, flat runs and gradients, so that the filter and zlib meet each.
tinygltf::Image MakeImage(int width, int height, int components, uint32_t seed) {
  tinygltf::Image image;
  image.width = width;
  image.height = height;
  image.component = components;
  image.bits = 8;
  image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // The same arguments always give the same image. The unsigned arithmetic wraps modulo 2^32 by
  // definition, here and in the step below.
  uint32_t state = seed * 2654435761u + 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * components; ++x) {
      state = state * 1664525u + 1013904223u;
      // Dividing by the components gives all channels of a pixel the same region, and adding y
      // shifts the pattern by one pixel per row. With 3 components, x = 4 and y = 1 give (1 + 1) %
      // 3 = 2, the flat value.
      const int region = (x / components + y) % 3;
      // The noise takes the top byte, since the low bits of such a generator repeat after short
      // periods. The gradient wraps at 256.
      image.image.push_back(region == 0   ? static_cast<unsigned char>(state >> 24)
                            : region == 1 ? static_cast<unsigned char>(x + y)
                                          : 200);
    }
  return image;
}

// Stays all zero and empty when decoding fails, which then shows as wrong dimensions in
// ExpectDecodesTo.
struct Decoded {
  int width = 0, height = 0, components = 0;
  Bytes pixels;
};

Decoded Decode(const Bytes& png) {
  Decoded decoded;
  // stb allocates the pixels, so its own function must free them. The final 0 in the call asks for
  // the file's own channel count instead of a conversion, so a wrong count is noticed.
  std::unique_ptr<unsigned char, void (*)(void*)> pixels(
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &decoded.width, &decoded.height,
                            &decoded.components, 0),
      &stbi_image_free);
  if (pixels)
    decoded.pixels.assign(pixels.get(), pixels.get() + std::size_t(decoded.width) * std::size_t(decoded.height) *
                                                           std::size_t(decoded.components));
  return decoded;
}

void ExpectDecodesTo(const Bytes& png, const tinygltf::Image& image) {
  const Decoded decoded = Decode(png);
  EXPECT_EQ(decoded.width, image.width);
  EXPECT_EQ(decoded.height, image.height);
  EXPECT_EQ(decoded.components, image.component);
  // Compared inside EXPECT_TRUE so that a failure prints this sentence and not the pixel bytes.
  EXPECT_TRUE(decoded.pixels == image.image) << "the decoded pixels differ";
}

TEST(PngEncoder, FilesDecodeToTheGivenPixels) {
  // Covers all four channel counts, single pixels, images one pixel wide and very flat ones, and
  // 240000 bytes in the largest case.
  const struct {
    int width, height, components;
  } cases[] = {{1, 1, 1}, {1, 1, 4}, {7, 3, 1}, {3, 7, 2}, {5, 5, 3}, {300, 200, 4}, {1, 513, 3}, {1025, 2, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " x " << c.components);
    const tinygltf::Image image = MakeImage(c.width, c.height, c.components, 7);
    Bytes png;
    ASSERT_TRUE(EncodePng(image, png));
    ExpectDecodesTo(png, image);
  }
}

TEST(PngEncoder, RowsBeyondTheLastAreIgnored) {
  tinygltf::Image image = MakeImage(4, 3, 3, 1);
  // Copied before the resize: the file must hold just the 36 bytes of 4 x 3 x 3, not the 41 that
  // the vector has afterwards.
  const tinygltf::Image exact = image;
  image.image.resize(image.image.size() + 5, 9);
  Bytes png;
  ASSERT_TRUE(EncodePng(image, png));
  ExpectDecodesTo(png, exact);
}

TEST(PngEncoder, RefusesImagesItCannotEncode) {
  // Starts from a valid image of 48 bytes and applies one change, so each refusal can only come
  // from that change. "A row short" lacks a single byte.
  const auto with = [](auto change) {
    tinygltf::Image image = MakeImage(4, 4, 3, 2);
    change(image);
    return image;
  };
  const struct {
    const char* name;
    tinygltf::Image image;
  } cases[] = {
      {"16 bits", with([](tinygltf::Image& i) { i.bits = 16; })},
      {"float samples", with([](tinygltf::Image& i) { i.pixel_type = TINYGLTF_COMPONENT_TYPE_FLOAT; })},
      {"no components", with([](tinygltf::Image& i) { i.component = 0; })},
      {"five components", with([](tinygltf::Image& i) { i.component = 5; })},
      {"no width", with([](tinygltf::Image& i) { i.width = 0; })},
      {"negative height", with([](tinygltf::Image& i) { i.height = -4; })},
      {"a row short", with([](tinygltf::Image& i) { i.image.resize(i.image.size() - 1); })},
      {"no pixels", with([](tinygltf::Image& i) { i.image.clear(); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand to show that a refusal also empties the output.
    Bytes png = {1, 2, 3};
    EXPECT_FALSE(EncodePng(c.image, png));
    EXPECT_TRUE(png.empty());
  }
}

TEST(PngEncoder, DataUriHoldsTheFileInBase64) {
  // The lengths cover each kind of padding. The last row yields the digits 62 and 63, "+" and "/",
  // and ends in a zero byte that must not cut the text short.
  const struct {
    Bytes file;
    const char* base64;
  } cases[] = {{{}, ""},
               {{'f'}, "Zg=="},
               {{'f', 'o'}, "Zm8="},
               {{'f', 'o', 'o'}, "Zm9v"},
               {{'f', 'o', 'o', 'b'}, "Zm9vYg=="},
               {{'f', 'o', 'o', 'b', 'a'}, "Zm9vYmE="},
               {{'f', 'o', 'o', 'b', 'a', 'r'}, "Zm9vYmFy"},
               {{0xFB, 0xFF, 0xBF, 0x00}, "+/+/AA=="}};
  for (const auto& c : cases) EXPECT_EQ(PngDataUri(c.file), std::string("data:image/png;base64,") + c.base64);
}

// More images than the pool has threads, one of them unencodable.
TEST(EncodedPngImages, EachImageTakesItsOwnFileOnce) {
  std::vector<tinygltf::Image> images;
  for (int i = 0; i < 40; ++i) images.push_back(MakeImage(17 + i, 9 + i % 5, 1 + i % 4, uint32_t(i)));
  images[13].bits = 16;
  // Take looks images up by address, so the vector must not grow or move from here on.
  EncodedPngImages encoded(images);
  for (std::size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "image " << i);
    const Bytes png = encoded.Take(&images[i]);
    if (i == 13) {
      EXPECT_TRUE(png.empty());
      continue;
    }
    ExpectDecodesTo(png, images[i]);
    // The first call handed the file over, so nothing is left for a second one.
    EXPECT_TRUE(encoded.Take(&images[i]).empty());
  }
  // Equal in content to the first image but at another address, hence unknown to the encoder.
  const tinygltf::Image stranger = images[0];
  EXPECT_TRUE(encoded.Take(&stranger).empty());
  const std::vector<tinygltf::Image> none;
  EXPECT_TRUE(EncodedPngImages(none).Take(&stranger).empty());
}

TEST(BoundedThreadPool, RunsEveryTaskOnce) {
  for (std::size_t count : {0u, 1u, 3u, 200u}) {
    // Sized once and starting at zero; atomics cannot be copied or moved, so the vector could not
    // grow later.
    std::vector<std::atomic<int>> runs(count);
    RunOnBoundedPool(count, [&](std::size_t i) { ++runs[i]; });
    // Reading the counters here relies on the pool returning only after its tasks are done.
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << "task " << i << " of " << count;
  }
}

TEST(BoundedThreadPool, RethrowsAFailedTaskAfterTheOthersStop) {
  std::atomic<int> running{0}, finished{0};
  EXPECT_THROW(RunOnBoundedPool(64,
                                [&](std::size_t i) {
                                  // Counted up first and down last, so a task that throws in
                                  // between leaves its count behind.
                                  ++running;
                                  if (i == 5) throw std::runtime_error("task failed");
                                  ++finished;
                                  --running;
                                }),
               std::runtime_error);
  // A larger number would mean that the exception arrived while other tasks were still using these
  // local variables.
  EXPECT_EQ(running, 1);  // only the failed task never came back
  // One of the 64 tasks throws, which leaves at most 63. Fewer is allowed too, as tasks not yet
  // started may be dropped after the failure.
  EXPECT_LE(finished, 63);
}
}  // namespace
