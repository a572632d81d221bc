// glTF images as host pixel images, and their single-channel extracts.
#include <gtest/gtest.h>

#include <cstring>

#include "GltfFixture.h"
#include "ImportContext.h"
#include "ImportLoader.h"
#include "ImportMessages.h"
#include "ImportRun.h"
#include "KOVPixelImage.h"
#include "PngFixture.h"

namespace {
// Fills an image the way tinygltf's loader would leave it. The byte count is not checked against
// width, height, components and depth, so a test can pass a buffer that is deliberately too short.
tinygltf::Image decoded(int width, int height, int component, int bits, std::vector<unsigned char> bytes) {
  tinygltf::Image image;
  image.width = width;
  image.height = height;
  image.component = component;
  image.bits = bits;
  image.image = std::move(bytes);
  return image;
}

// Copies GetByteSize() bytes out, so comparing the result with an expected vector also checks the
// image's size: vectors of different lengths are unequal.
std::vector<unsigned char> pixelsOf(const KOVPixelImage& image) {
  return {image.GetPixelsToRead(), image.GetPixelsToRead() + image.GetByteSize()};
}

// Runs the image pass over images at a verbosity; returns its messages.
std::string convert(ImportContext& context, std::vector<tinygltf::Image> images, int verbosity = 1) {
  // The model is local and is destroyed on return, so whatever the context still shows afterwards
  // must belong to the context itself.
  tinygltf::Model model;
  model.images = std::move(images);
  ImportVerbosity = verbosity;
  testing::internal::CaptureStderr();
  context.ConvertImages(model);
  // ImportVerbosity is a global. Without this reset a later test would run at this caller's level
  // and see other messages.
  ImportVerbosity = 1;
  return testing::internal::GetCapturedStderr();
}
}  // namespace

TEST(ImportImages, FormatsFollowTheComponentCount) {
  struct Case {
    int component;
    KOVPixelImageFormat format;
  };
  // The last row is a count without a format of its own. Its buffer holds 4 * 5 = 20 bytes, RGB8
  // needs 4 * 3 = 12, and the expected pixels are the first 12 bytes as they lie in the buffer.
  const Case cases[] = {{1, KOVPixelL8}, {2, KOVPixelLA8}, {3, KOVPixelRGB8}, {4, KOVPixelRGBA8}, {5, KOVPixelRGB8}};
  for (const Case& c : cases) {
    ImportContext context;
    std::vector<unsigned char> bytes(4 * c.component);
    // Counting up from 1 gives each byte a different, nonzero value, so shifted, swapped or zeroed
    // bytes show in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i + 1);
    EXPECT_EQ(convert(context, {decoded(2, 2, c.component, 8, bytes)}), "") << c.component;
    ASSERT_NE(context.images[0], nullptr) << c.component;
    EXPECT_EQ(context.images[0]->GetFormat(), c.format) << c.component;
    const std::size_t size = 4 * KOVPixelImage::GetBytesPerPixel(c.format);
    EXPECT_EQ(pixelsOf(*context.images[0]), std::vector<unsigned char>(bytes.begin(), bytes.begin() + size));
  }
}

TEST(ImportImages, ProgressLinesAndPixelsOfTheirOwn) {
  // The contexts live in the inner block, so they are destroyed before the second count. An image
  // that kept a reference too many would leave that count higher than this one.
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  {
    ImportContext context;
    std::vector<tinygltf::Image> images = {decoded(2, 2, 4, 8, std::vector<unsigned char>(16, 7))};
    // The vector is passed by value, so convert works on a copy. The reported datasize is 2 * 2
    // pixels * 4 components * 1 byte = 16.
    EXPECT_EQ(convert(context, images, 2),
              "Converting 1 Images:\n  Processing image 0: 2x2 (8 bits; 4 component) 16 datasize\n");
    images.clear();  // the model's bytes go, the host image keeps its own
    EXPECT_EQ(pixelsOf(*context.images[0]), std::vector<unsigned char>(16, 7));
    // An empty image list still prints its heading at verbosity 2 and leaves the context's list
    // empty.
    ImportContext none;
    EXPECT_EQ(convert(none, {}, 2), "Converting 0 Images:\n");
    EXPECT_TRUE(none.images.empty());
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

TEST(ImportImages, SixteenBitSamplesKeepTheirHighByte) {
  ImportContext context;
  // Six samples make two RGB pixels. They are copied as raw memory, so the bytes have the
  // machine's own order, and the low byte is cut off without rounding: 0x00ff gives 0x00 and
  // 0x7fff gives 0x7f.
  const uint16_t samples[] = {0x1234, 0xff00, 0x00ff, 0xabcd, 0x8001, 0x7fff};
  std::vector<unsigned char> bytes(sizeof samples);
  std::memcpy(bytes.data(), samples, sizeof samples);
  EXPECT_EQ(convert(context, {decoded(2, 1, 3, 16, bytes)}), "");
  ASSERT_NE(context.images[0], nullptr);
  EXPECT_EQ(context.images[0]->GetFormat(), KOVPixelRGB8);
  EXPECT_EQ(pixelsOf(*context.images[0]), (std::vector<unsigned char>{0x12, 0xff, 0x00, 0xab, 0x80, 0x7f}));
}

// The decoder's buffer becomes the host image's, so the pixels are not held twice.
TEST(ImportImages, EightBitPixelsMoveOutOfTheModelUncopied) {
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  {
    ImportContext context;
    // The model is built here and not through convert, because it has to be examined after the
    // conversion.
    tinygltf::Model model;
    const std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    model.images = {decoded(2, 2, 3, 8, bytes)};
    // Taken before the conversion, which empties the model's vector. Moving a vector hands over
    // its buffer at the same address, whereas a copy would have another address, so comparing
    // pointers tells the two apart.
    const unsigned char* decodedBytes = model.images[0].image.data();
    context.ConvertImages(model);
    ASSERT_NE(context.images[0], nullptr);
    EXPECT_EQ(context.images[0]->GetPixelsToRead(), decodedBytes);
    EXPECT_TRUE(model.images[0].image.empty());
    EXPECT_EQ(pixelsOf(*context.images[0]), bytes);
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

TEST(ImportImages, ImagesWithoutUsablePixelsAreNoImages) {
  struct Case {
    const char* name;
    tinygltf::Image image;
    const char* error;
  };
  // The third row needs 2 * 2 * 4 = 16 bytes and has 15. The 32-bit row does have its full 1 * 1 *
  // 4 * 4 = 16 bytes, so there the depth alone is the reason for refusal, and it has a message of
  // its own.
  const Case cases[] = {
      {"file not read", tinygltf::Image(), "Image 0 has no usable pixels; textures that use it are skipped\n"},
      {"not decoded", decoded(-1, -1, -1, 8, {}), "Image 0 has no usable pixels; textures that use it are skipped\n"},
      {"fewer bytes than pixels", decoded(2, 2, 4, 8, std::vector<unsigned char>(15)),
       "Image 0 has no usable pixels; textures that use it are skipped\n"},
      {"32 bits", decoded(1, 1, 4, 32, std::vector<unsigned char>(16)),
       "Image loading does not yet support 32 bits!\n"},
  };
  for (const Case& c : cases) {
    ImportContext context;
    // Verbosity 0 still lets errors through.
    const std::string messages = convert(context, {c.image}, 0);
    EXPECT_EQ(messages, std::string("OrbGltfReader Error: ") + c.error) << c.name;
    // A refused image keeps its place in the list as a null entry, so the positions go on matching
    // the glTF image indices that textures use.
    ASSERT_EQ(context.images.size(), 1u);
    EXPECT_EQ(context.images[0], nullptr) << c.name;
    EXPECT_EQ(context.getSingleChannelConvertexTexture(0, 1), nullptr) << c.name;
  }
}

TEST(ImportImages, ExtractsAreMadeOncePerImageAndChannel) {
  ImportContext context;
  // Image 0 has two RGBA pixels, image 1 a single pixel of luminance and alpha.
  convert(context, {decoded(2, 1, 4, 8, {10, 20, 30, 40, 50, 60, 70, 80}), decoded(1, 1, 2, 8, {1, 2})});
  KOVPixelImage* blue = context.getSingleChannelConvertexTexture(0, 2);
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->GetFormat(), KOVPixelL8);
  // Channel 2 of four components picks bytes 2 and 6 of the source: 30 and 70.
  EXPECT_EQ(pixelsOf(*blue), (std::vector<unsigned char>{30, 70}));
  EXPECT_EQ(context.getSingleChannelConvertexTexture(0, 2), blue);
  // Two requests were made and the count is still 1. The context holds that reference and callers
  // borrow the pointer, so they must not release it.
  EXPECT_EQ(blue->GetReferenceCount(), 1u);
  KOVPixelImage* green = context.getSingleChannelConvertexTexture(0, 1);
  EXPECT_NE(green, blue);
  EXPECT_EQ(pixelsOf(*green), (std::vector<unsigned char>{20, 60}));
  EXPECT_EQ(pixelsOf(*context.getSingleChannelConvertexTexture(1, 1)), (std::vector<unsigned char>{2}));
  // One entry for each pair asked for so far: (0, 2), (0, 1) and (1, 1).
  EXPECT_EQ(context.singleChannelImages.size(), 3u);

  testing::internal::CaptureStderr();
  // The valid channels depend on the image: channel 2 exists in image 0 but not in the
  // two-component image 1.
  EXPECT_EQ(context.getSingleChannelConvertexTexture(1, 2), nullptr);
  EXPECT_EQ(context.getSingleChannelConvertexTexture(0, -1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "OrbGltfReader Error: Invalid channel 2 for getSingleChannelConvertexTexture\n"
            "OrbGltfReader Error: Invalid channel -1 for getSingleChannelConvertexTexture\n");
  // Image indices just past the end and below zero give null too. The capture has ended by now, so
  // their messages are not compared.
  EXPECT_EQ(context.getSingleChannelConvertexTexture(2, 0), nullptr);
  EXPECT_EQ(context.getSingleChannelConvertexTexture(-1, 0), nullptr);
  // Refused requests leave no entry behind.
  EXPECT_EQ(context.singleChannelImages.size(), 3u);
}

TEST(ImportImages, SixteenBitPngAndMissingFileThroughTheLoader) {
  orbtest::GltfFixture f;
  const std::vector<unsigned char> png = orbtest::Png16(2, 1, 3, {0x1234, 0x5678, 0x9abc, 0xdef0, 0x0102, 0xfffe});
  orbtest::WriteBytes(orbtest::ScratchPath("deep.png"), png.data(), png.size());
  f.doc["images"] = {{{"uri", "deep.png"}}, {{"uri", "absent.png"}}};
  const std::string path = f.Write("images.gltf");
  tinygltf::Model model;
  testing::internal::CaptureStderr();
  // An image file that cannot be found does not fail the load; the image is reported by the
  // conversion below.
  ASSERT_TRUE(LoadGltfModel(model, path));
  ImportContext context;
  context.ConvertImages(model);
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("OrbGltfReader Error: Image 1 has no usable pixels"), std::string::npos) << messages;
  // The model still holds 16-bit samples after loading, so the reduction to 8 bits happens in
  // ConvertImages.
  EXPECT_EQ(model.images[0].bits, 16);
  ASSERT_NE(context.images[0], nullptr);
  EXPECT_EQ(context.images[0]->GetFormat(), KOVPixelRGBA8);  // the decoder always gives four components
  // The high bytes of 0x1234, 0x5678 and 0x9abc, then the opaque alpha that the decoder added; the
  // second pixel follows in the same way.
  EXPECT_EQ(pixelsOf(*context.images[0]),
            (std::vector<unsigned char>{0x12, 0x56, 0x9a, 0xff, 0xde, 0x01, 0xff, 0xff}));
  EXPECT_EQ(context.images[1], nullptr);
}
