// Packing host textures into one 8-bit image per texture slot: formats and
// kinds, sizes, conversions, the cache and the host images' lifetimes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "CheckReports.h"
#include "HostMaterials.h"
#include "KOVBaseUnknown.h"
#include "KOVCheck.h"
#include "TextureTranslator.h"

namespace {
using orbtest::MakeTexture;
using Bytes = std::vector<unsigned char>;

// Expected where an entry falls back to its value because its texture is null or cannot be read.
// Tests compare it with the whole captured output, so a second copy of the message or a line end
// would fail them.
const std::string kUnsupported = "Error unsupported texture format. Applying default texture...";
const std::string kSwapped = "BRG to RGB (A) texture conversion";

// Fills three channels. The multiply-adds differ by channel so that a mix-up shows, and the third
// one can clip at both ends: a sample of 200 gives 400 - 127.5, clipped to 255, while 50 gives 100
// - 127.5, clipped to 0. The values replace pixels that cannot be read and take no multiply-add:
// 0.2, 0.4 and 0.6 become 51, 102 and 153.
PackInfo Colour(const IOrbTexturePtr& texture) {
  PackInfo entry;
  entry.kind = kPackColor;
  entry.mul[1] = 0.5f;
  entry.add[1] = 0.1f;
  entry.mul[2] = 2.0f;
  entry.add[2] = -0.5f;
  entry.value[0] = 0.2f;
  entry.value[1] = 0.4f;
  entry.value[2] = 0.6f;
  entry.texture = texture;
  return entry;
}

// Sets no multiply-add, so 8-bit samples come through unchanged. It sets no value either, so an
// unreadable texture gives 0, 0, 0.
PackInfo Normal(const IOrbTexturePtr& texture) {
  PackInfo entry;
  entry.kind = kPackNormalMap;
  entry.texture = texture;
  return entry;
}

// Fills one channel from the texture's first sample and leaves kind at PackInfo's default. A
// sample of 200 gives 200 / 255 * 0.5 + 0.25 = 0.642, which times 255 is 163.76 and truncates to
// 163.
PackInfo Scalar(const IOrbTexturePtr& texture, float value = 0.8f) {
  PackInfo entry;
  entry.mul[0] = 0.5f;
  entry.add[0] = 0.25f;
  entry.value[0] = value;
  entry.texture = texture;
  return entry;
}

// Packs the list into a new translator; the image's pixels and what the packing printed.
struct Packed {
  // 0 after a success, because the translator is new for each call, or -1 when no image was made.
  int index;
  Bytes pixels;
  std::string printed;
};

// The fresh translator keeps its cache from answering for an earlier list, so the pixels and
// messages come from this packing alone. GoogleTest allows one stdout capture at a time, so this
// must not be called while another is open.
Packed Pack(const std::vector<PackInfo>& list) {
  TextureTranslator translator;
  testing::internal::CaptureStdout();
  const int index = translator.TranslatePackedTexture(list);
  Packed packed{index, {}, testing::internal::GetCapturedStdout()};
  // On failure the index is -1 and must not reach images; pixels then stays empty, which is what
  // the tests expect for an unreadable format.
  if (index >= 0) packed.pixels = translator.images[index].image;
  return packed;
}

// Copies the floats in the machine's own byte layout, four bytes a sample on usual platforms, so
// three samples make one RGB pixel of 12 bytes.
std::vector<unsigned char> FloatBytes(std::vector<float> samples) {
  Bytes bytes(samples.size() * sizeof(float));
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

class TexturePacking : public testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so this member lives from before the test body
  // until after it.
  orbtest::QuietCheckReports quiet;
};

TEST_F(TexturePacking, EveryFormatForEveryKind) {
  // One pixel with samples 200, 100, 50 (and 25) or 0.5, 0.25, 0.75 (and 1).
  // Colour: mul (1, 0.5, 2), add (0, 0.1, -0.5); scalar: mul 0.5, add 0.25.
  // An empty expectation: the kind cannot read the format, so the list has
  // no pixels to pack and gives no image.
  struct Case {
    KOVPixelImageFormat format;
    Bytes pixel;
    Bytes colour, normal, scalar;
    // True for the two BGR formats, whose conversion message is expected once for each of the
    // three kinds.
    bool swapped;
  };
  // In rgb, green is 100 * 0.5 + 25.5 = 75.5, truncated to 75, and blue clips to 0. In grey the
  // single sample 200 feeds all three channels, each with its own multiply-add: 200, 125.5 and
  // 272.5 become 200, 125 and 255.
  const Bytes rgb = {200, 75, 0}, grey = {200, 125, 255}, normal = {200, 100, 50}, none;
  // The 565 and 555 pixels are little-endian 0xF800 and 0x7C00, full red alone: the scalar is 0.5
  // + 0.25 = 0.75, hence 191, and colour green is just its add, 0.1, hence 25. Float colours also
  // pass through the sRGB curve, so 0.5 gives 187 as a colour but 127 as a normal.
  const Case cases[] = {
      {KOVPixelL8, {200}, grey, none, {163}, false},
      {KOVPixelLA8, {200, 25}, grey, none, {163}, false},  // alpha is no colour
      {KOVPixelRGB8, {200, 100, 50}, rgb, normal, {163}, false},
      {KOVPixelRGBA8, {200, 100, 50, 25}, rgb, normal, {163}, false},
      {KOVPixelBGR8, {50, 100, 200}, rgb, normal, {163}, true},
      {KOVPixelBGRA8, {50, 100, 200, 25}, rgb, normal, {163}, true},
      {KOVPixelRGB16, {0xC8, 0xC8, 0x64, 0x64, 0x32, 0x32}, rgb, normal, {163}, false},  // n x 257
      {KOVPixelRGB565, {0x00, 0xF8}, {255, 25, 0}, {255, 0, 0}, {191}, false},
      {KOVPixelRGB555, {0x00, 0x7C}, {255, 25, 0}, {255, 0, 0}, {191}, false},
      {KOVPixelRGBFloat, FloatBytes({0.5f, 0.25f, 0.75f}), {187, 130, 254}, {127, 63, 191}, {127}, false},
      {KOVPixelRGBAFloat, FloatBytes({0.5f, 0.25f, 0.75f, 1}), {187, 130, 254}, {127, 63, 191}, {127}, false},
      {KOVPixelLFloat, FloatBytes({0.5f}), {187, 159, 187}, none, {127}, false},
      {KOVPixelL16, {0xC8, 0xC8}, none, none, none, false},
      {KOVPixelLA16, {0xC8, 0xC8, 0, 0}, none, none, none, false},
      {KOVPixelRGBA16, Bytes(8, 0xC8), none, none, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << int(c.format));
    const IOrbTexturePtr texture = MakeTexture(1, 1, c.format, c.pixel);
    const std::pair<PackInfo, const Bytes*> kinds[] = {
        {Colour(texture), &c.colour}, {Normal(texture), &c.normal}, {Scalar(texture), &c.scalar}};
    for (const auto& [entry, expected] : kinds) {
      SCOPED_TRACE(testing::Message() << "kind " << entry.kind);
      const Packed packed = Pack({entry});
      EXPECT_EQ(packed.index, expected->empty() ? -1 : 0);
      EXPECT_EQ(packed.pixels, *expected);
      // A lone unreadable entry is expected to print nothing; the fallback message shows up in the
      // tests where another entry of the list can be read.
      EXPECT_EQ(packed.printed, c.swapped ? kSwapped : "");
    }
  }
}

TEST_F(TexturePacking, AnEntryWhosePixelsCannotBeReadTakesItsValue) {
  const PackInfo grey = Scalar(MakeTexture(1, 1, KOVPixelL8, {200}));
  // The readable grey entry keeps the list packable. Its 163 in the fourth channel shows that the
  // fallback touches only the failing entry's own channels.
  const Packed colour = Pack({Colour(MakeTexture(1, 1, KOVPixelL16, {1, 2})), grey});
  EXPECT_EQ(colour.pixels, (Bytes{51, 102, 153, 163}));
  EXPECT_EQ(colour.printed, kUnsupported);
  // A normal map needs three components; a grey image has one.
  const Packed normal = Pack({Normal(MakeTexture(1, 1, KOVPixelL8, {9})), grey});
  EXPECT_EQ(normal.pixels, (Bytes{0, 0, 0, 163}));
  EXPECT_EQ(normal.printed, kUnsupported);
}

TEST_F(TexturePacking, FloatColoursPassFromLinearToSrgbAfterTheirMultiplyAdd) {
  const IOrbTexturePtr texture = MakeTexture(2, 1, KOVPixelRGBFloat, FloatBytes({0.5f, 0.002f, -1, 0.25f, 0.7f, 3}));
  PackInfo entry;
  entry.kind = kPackColor;
  entry.texture = texture;
  // The negative sample ends at 0 and the 3 at 255. The small 0.002 lies on the curve's straight
  // part: 0.002 * 12.92 * 255 = 6.6, truncated to 6.
  EXPECT_EQ(Pack({entry}).pixels, (Bytes{187, 6, 0, 136, 217, 255}));
  entry.mul[0] = 2;       // 0.5 x 2 = 1 before the curve
  entry.add[1] = 0.248f;  // 0.25 after the curve's toe
  // Not 255: in float arithmetic the curve takes 1 to just below 1, and truncation drops the rest.
  // The sample of 3 above still reaches 255, so values are not cut to 1 before the curve.
  EXPECT_EQ(Pack({entry}).pixels[0], 254);
  EXPECT_EQ(Pack({entry}).pixels[1], 136);
  // Scalar and normal-map samples are only clamped and scaled.
  EXPECT_EQ(Pack({Normal(texture)}).pixels, (Bytes{127, 0, 0, 63, 178, 255}));
}

TEST(TexturePackingBytes, ToByteClampsScalesAndTruncates) {
  EXPECT_EQ(toByte(0.5f), 127);
  EXPECT_EQ(toByte(1.0f), 255);
  EXPECT_EQ(toByte(-0.3f), 0);
  EXPECT_EQ(toByte(7.0f), 255);
  // NaN fails every ordered comparison, so the way the clamp is written decides where it lands.
  // Rewriting the clamp can change this result.
  EXPECT_EQ(toByte(std::numeric_limits<float>::quiet_NaN()), 255);
  EXPECT_EQ(toByte(-std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(toByte(encode(0.5f)), 187);
  EXPECT_EQ(toByte(encode(0.002f)), 6);
}

TEST_F(TexturePacking, SmallerImagesAreZoomedToTheLargestWidthAndHeight) {
  // A 2 x 1 colour image and a 1 x 1 grey one make one RGBA image of 2 x 1.
  PackInfo colour = Colour(MakeTexture(2, 1, KOVPixelRGB8, {255, 0, 0, 0, 0, 255}));
  // Neutral multiply-adds let the samples through unchanged, so the expected bytes show the zoom
  // alone.
  colour.mul[1] = colour.mul[2] = 1;
  colour.add[1] = colour.add[2] = 0;
  PackInfo grey = Scalar(MakeTexture(1, 1, KOVPixelL8, {102}));
  grey.mul[0] = 1;
  grey.add[0] = 0;
  TextureTranslator translator;
  ASSERT_EQ(translator.TranslatePackedTexture({colour, grey}), 0);
  const tinygltf::Image& image = translator.images[0];
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 1);
  EXPECT_EQ(image.component, 4);
  // The one grey pixel is repeated across the width, giving 102 as the fourth byte of both pixels.
  EXPECT_EQ(image.image, (Bytes{255, 0, 0, 102, 0, 0, 255, 102}));

  // Sizes are taken apart: 2 x 1 and 1 x 2 give 2 x 2, each stretched one way.
  const IOrbTexturePtr wide = MakeTexture(2, 1, KOVPixelL8, {0, 255});
  const IOrbTexturePtr tall = MakeTexture(1, 2, KOVPixelL8, {0, 255});
  PackInfo left = Scalar(wide), right = Scalar(tall), third = Scalar(tall), fourth = Scalar(wide);
  // Four scalar entries fill the four channels in list order.
  for (PackInfo* e : {&left, &right, &third, &fourth}) e->mul[0] = 1, e->add[0] = 0;
  ASSERT_EQ(translator.TranslatePackedTexture({left, right, third, fourth}), 1);
  EXPECT_EQ(translator.images[1].width, 2);
  EXPECT_EQ(translator.images[1].height, 2);
  // Each wide image repeats its row downwards and each tall one its column across. The top right
  // pixel thus reads 255 from the wide images (channels 1 and 4) and 0 from the tall ones.
  EXPECT_EQ(translator.images[1].image, (Bytes{0, 0, 0, 0, 255, 0, 0, 255, 0, 255, 255, 0, 255, 255, 255, 255}));
}

TEST_F(TexturePacking, AnEntryWithoutTextureFillsItsChannelsWithItsValue) {
  // The two-pixel partner sets the size, and the value is repeated for both pixels. The partner's
  // 0 becomes 0.25 * 255 = 63.75, truncated to 63.
  const Packed packed = Pack({Colour(IOrbTexturePtr::kNullPtr), Scalar(MakeTexture(2, 1, KOVPixelL8, {0, 200}))});
  EXPECT_EQ(packed.pixels, (Bytes{51, 102, 153, 63, 51, 102, 153, 163}));
  EXPECT_EQ(packed.printed, kUnsupported);
}

TEST_F(TexturePacking, RecordsTheImageForPngOutput) {
  TextureTranslator translator;
  const IOrbTexturePtr texture = MakeTexture(3, 2, KOVPixelRGB8, Bytes(18, 9));
  ASSERT_EQ(translator.TranslatePackedTexture({Scalar(texture)}), 0);
  ASSERT_EQ(translator.TranslatePackedTexture({Normal(texture)}), 1);
  ASSERT_EQ(translator.TranslatePackedTexture({Normal(texture), Scalar(texture)}), 2);
  const int expectedComponents[] = {1, 3, 4};
  for (int i = 0; i < 3; ++i) {
    const tinygltf::Image& image = translator.images[i];
    EXPECT_EQ(image.component, expectedComponents[i]);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.bits, 8);
    EXPECT_EQ(image.pixel_type, 5121);
    // Six pixels with no padding between rows: 6, 18 and 24 bytes.
    EXPECT_EQ(image.image.size(), 6u * expectedComponents[i]);
    EXPECT_EQ(image.mimeType, "image/png");
    EXPECT_EQ(image.bufferView, -1);
    EXPECT_TRUE(image.uri.empty());
    EXPECT_TRUE(image.name.empty());
  }
  EXPECT_EQ(translator.AddImage({1, 2}, 1, 1, 6410, 5121), 3);
  EXPECT_EQ(translator.images[3].component, 2);
  // A format with no known component count still adds an image and returns its index; only
  // component shows it, as -1.
  EXPECT_EQ(translator.AddImage({}, 0, 0, 1234, 5121), 4);
  EXPECT_EQ(translator.images[4].component, -1);
}

TEST_F(TexturePacking, ListsThatCannotBePackedAddNoImageAndAreTriedAgain) {
  TextureTranslator translator;
  const IOrbTexturePtr texture = MakeTexture(1, 1, KOVPixelL8, {1});
  const IOrbTexturePtr empty = MakeTexture(0, 0, KOVPixelRGB16, {});
  struct Case {
    std::vector<PackInfo> list;
    std::string condition, message;
  };
  const Case cases[] = {
      {{}, "!packInfos.empty()", "No pack infos provided for packedd texture translation"},
      {{Scalar(IOrbTexturePtr::kNullPtr)}, "packInfoIsValid", "No valid IOrbTexturePtr found in list of pack infos"},
      {{Scalar(texture), Scalar(texture)},
       "numOutputChannels == 1 || numOutputChannels == 3 || numOutputChannels == 4",
       "Invalid number of ouput channels for texture packing provided"},
      // The only texture has no pixels, so its format cannot change: nothing to write.
      {{Colour(empty)}, "ret == 0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    // The second attempt must fail with the same report. Had the failure been cached, the list
    // would return without reaching the check.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Reports pile up between calls, so they are cleared to let the count of one below speak for
      // this attempt alone.
      KOVClearCheckReports();
      testing::internal::CaptureStdout();
      EXPECT_EQ(translator.TranslatePackedTexture(c.list), -1);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
      ASSERT_EQ(KOVGetCheckReports().size(), 1u);
      EXPECT_EQ(KOVGetCheckReports()[0].kind, "TRUE");
      EXPECT_EQ(KOVGetCheckReports()[0].condition, c.condition);
      EXPECT_EQ(KOVGetCheckReports()[0].message, c.message);
    }
  }
  EXPECT_TRUE(translator.images.empty());
  EXPECT_TRUE(translator.cache.empty());

  // A texture over no pixels at all is no image either.
  EXPECT_EQ(translator.TranslatePackedTexture({Scalar(MakeTexture(0, 0, KOVPixelL8, {}))}), -1);
  EXPECT_TRUE(translator.images.empty());
}

TEST_F(TexturePacking, AListPackedOnceGivesItsImageAgain) {
  TextureTranslator translator;
  const IOrbTexturePtr a = MakeTexture(1, 1, KOVPixelRGB8, {10, 20, 30});
  const IOrbTexturePtr b = MakeTexture(1, 1, KOVPixelL8, {40});
  const std::vector<PackInfo> list = {Colour(a), Scalar(b)};
  EXPECT_EQ(translator.TranslatePackedTexture(list), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(translator.TranslatePackedTexture(list), 0);
  // The BGR and fallback messages belong to the packing itself, so a cached answer prints nothing.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(translator.images.size(), 1u);

  // Whatever changes the pixels makes another image: position, kind,
  // multiply-add, texture, and value (it replaces pixels that cannot be read).
  PackInfo otherMul = Colour(a), otherAdd = Scalar(b), otherValue = Scalar(b), clippedMul = Colour(a),
           untextured = Colour(IOrbTexturePtr::kNullPtr);
  otherMul.mul[1] = 0.25f;
  otherAdd.add[0] = 0.5f;
  otherValue.value[0] = 0.1f;
  clippedMul.mul[2] = 3;  // 30 / 255 * 3 - 0.5 clips to 0 as with 2
  const std::vector<PackInfo> variants[] = {
      {Scalar(b), Colour(a)}, {Normal(a), Scalar(b)}, {otherMul, Scalar(b)},
      {Colour(a), otherAdd},  {Colour(b), Scalar(a)}, {untextured, Scalar(b)},
  };
  testing::internal::CaptureStdout();
  std::vector<int> indices;
  for (const std::vector<PackInfo>& variant : variants) indices.push_back(translator.TranslatePackedTexture(variant));
  untextured.value[1] = 0.9f;
  indices.push_back(translator.TranslatePackedTexture({untextured, Scalar(b)}));
  // Other lists of the very same pixels share the first image.
  indices.push_back(translator.TranslatePackedTexture({Colour(a), otherValue}));
  indices.push_back(translator.TranslatePackedTexture({clippedMul, Scalar(b)}));
  testing::internal::GetCapturedStdout();
  // The last two lists give the first image's bytes, so they return 0 although their entries
  // differ from the first list's.
  EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 0}));
  EXPECT_EQ(translator.images.size(), std::size(variants) + 2);
  // The cache has an entry for each distinct list, while images are shared by content: ten lists,
  // eight images.
  EXPECT_EQ(translator.cache.size(), translator.images.size() + 2);
}

TEST_F(TexturePacking, OneHostImageUnderTwoTexturesIsPackedIntoOneImage) {
  TextureTranslator translator;
  const Bytes pixels = {10, 20, 30, 40, 50, 60};
  const IOrbTexturePtr first = MakeTexture(2, 1, KOVPixelRGB8, pixels);
  const IOrbTexturePtr second = MakeTexture(2, 1, KOVPixelRGB8, pixels);
  const IOrbTexturePtr other = MakeTexture(2, 1, KOVPixelRGB8, {10, 20, 30, 40, 50, 61});
  const IOrbTexturePtr transposed = MakeTexture(1, 2, KOVPixelRGB8, pixels);
  EXPECT_EQ(translator.TranslatePackedTexture({Normal(first)}), 0);
  EXPECT_EQ(translator.TranslatePackedTexture({Normal(second)}), 0);
  EXPECT_EQ(translator.TranslatePackedTexture({Normal(other)}), 1);
  EXPECT_EQ(translator.TranslatePackedTexture({Normal(transposed)}), 2);  // same bytes, other size
  EXPECT_EQ(translator.images.size(), 3u);
}

TEST_F(TexturePacking, EveryHostImageIsReleasedOnce) {
  const IOrbTexturePtr mipMapped = MakeTexture(4, 2, KOVPixelBGR8, Bytes(24, 7), true);
  const IOrbTexturePtr small = MakeTexture(1, 1, KOVPixelRGB565, {0, 0xF8});
  const IOrbTexturePtr unreadable = MakeTexture(2, 2, KOVPixelL16, Bytes(8, 1));
  const IOrbTexturePtr empty = MakeTexture(0, 0, KOVPixelRGB16, {});
  // Counted after the textures exist, so that only objects left over from, or released too often
  // by, the packing move the number.
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  {
    TextureTranslator translator;
    testing::internal::CaptureStdout();
    EXPECT_EQ(translator.TranslatePackedTexture({Colour(mipMapped), Scalar(small)}), 0);
    EXPECT_EQ(translator.TranslatePackedTexture({Colour(small), Scalar(unreadable)}), 1);
    EXPECT_EQ(translator.TranslatePackedTexture({Colour(empty), Scalar(mipMapped)}), 2);
    // Two scalars make two channels, which is refused; this and the next list cover release on the
    // failing paths.
    EXPECT_EQ(translator.TranslatePackedTexture({Scalar(mipMapped), Scalar(small)}), -1);
    EXPECT_EQ(translator.TranslatePackedTexture({Normal(empty)}), -1);
    testing::internal::GetCapturedStdout();
    // Checked while the translator still lives, so host images must be released by the end of each
    // call, not by its destructor.
    EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

TEST(ConvertBGRToRGB, SwapsRedAndBlueOfEveryPixel) {
  Bytes rgb = {1, 2, 3, 4, 5, 6};
  testing::internal::CaptureStdout();
  EXPECT_EQ(ConvertBGRToRGB(rgb.data(), 2, false), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kSwapped);
  EXPECT_EQ(rgb, (Bytes{3, 2, 1, 6, 5, 4}));
  Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  testing::internal::CaptureStdout();
  ConvertBGRToRGB(rgba.data(), 2, true);
  // A negative count must change nothing; a second swap would put the bytes back in their first
  // order. The fourth byte of each pixel stays in place.
  ConvertBGRToRGB(rgba.data(), -1, true);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rgba, (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
}

}  // namespace
