// Pixel images and textures of the mini host: format changes, zoom, pixel
// ownership at construction, and textures that keep and export their images.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "IOrbTextureExporter.h"
#include "KOVVizTextureWithMipMap.h"
#include "OrbTextureFactory.h"

namespace {
// The constructor takes a mutable pointer, hence the cast. Copy mode is what makes it acceptable
// for const data, and it lets the caller's array go away afterwards. The caller owns the returned
// reference.
KOVPixelImage* image(int width, int height, KOVPixelImageFormat format, const void* pixels) {
  return new KOVPixelImage(width, height, format, static_cast<unsigned char*>(const_cast<void*>(pixels)),
                           KOVPixelsCopied);
}

// Pointers do not convert to unsigned char, so the braces select the iterator-range constructor
// and copy the whole buffer. Comparing the result therefore checks the byte size as well.
std::vector<unsigned char> bytes(const KOVPixelImage* image) {
  return {image->GetPixelsToRead(), image->GetPixelsToRead() + image->GetByteSize()};
}

// The values are copied in the machine's own byte order, which is how the 16-bit formats are
// expected to be stored.
std::vector<unsigned char> words(std::initializer_list<uint16_t> values) {
  std::vector<unsigned char> out(values.size() * 2);
  std::memcpy(out.data(), values.begin(), out.size());
  return out;
}

std::vector<unsigned char> floats(std::initializer_list<float> values) {
  std::vector<unsigned char> out(values.size() * 4);
  std::memcpy(out.data(), values.begin(), out.size());
  return out;
}
}  // namespace

TEST(PixelImage, EveryFormatChangesToRGB8) {
  struct Case {
    KOVPixelImageFormat format;
    std::vector<unsigned char> pixel;
    std::vector<unsigned char> rgb;
  };
  // Expected values are scaled to 0..255 and rounded: 32896 / 257 is 128, a 5-bit 16 gives 16 *
  // 255 / 31 = 131.6 and so 132, and 0.25 * 255 = 63.75 becomes 64. Floats outside 0..1 are
  // clamped, so -1 gives 0 and 2 gives 255. Alpha is dropped without being multiplied in.
  const Case cases[] = {
      {KOVPixelL8, {128}, {128, 128, 128}},
      {KOVPixelLA8, {200, 7}, {200, 200, 200}},
      {KOVPixelRGB8, {1, 2, 3}, {1, 2, 3}},
      {KOVPixelRGBA8, {10, 20, 30, 40}, {10, 20, 30}},
      {KOVPixelL16, words({65535}), {255, 255, 255}},
      {KOVPixelLA16, words({0, 65535}), {0, 0, 0}},
      {KOVPixelRGB16, words({65535, 0, 32896}), {255, 0, 128}},
      {KOVPixelRGBA16, words({0, 257, 65535, 0}), {0, 1, 255}},
      {KOVPixelRGB565, words({0xF800 | 0x001F}), {255, 0, 255}},
      {KOVPixelRGB565, words({0x07E0}), {0, 255, 0}},
      {KOVPixelRGB555, words({0x7C00 | 0x0010}), {255, 0, 132}},
      {KOVPixelRGBFloat, floats({1, 0.5f, -1}), {255, 128, 0}},
      {KOVPixelRGBAFloat, floats({2, 0, 0.25f, 1}), {255, 0, 64}},
      {KOVPixelBGR8, {1, 2, 3}, {3, 2, 1}},
      {KOVPixelBGRA8, {1, 2, 3, 4}, {3, 2, 1}},
      {KOVPixelLFloat, floats({0.25f}), {64, 64, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    KOVPixelImage* im = image(1, 1, c.format, c.pixel.data());
    // Checked before converting, so that a fault in construction is not mistaken for one in the
    // conversion.
    ASSERT_EQ(bytes(im), c.pixel);
    EXPECT_EQ(im->ChangeFormat(KOVPixelRGB8), S_OK);
    EXPECT_EQ(im->GetFormat(), KOVPixelRGB8);
    EXPECT_EQ(bytes(im), c.rgb);
    im->Release();
  }
  const unsigned char red[3] = {255, 0, 0};
  // The red weight 0.2126 times 255 is 54.2, which rounds to 54.
  KOVPixelImage* grey = image(1, 1, KOVPixelRGB8, red);
  EXPECT_EQ(grey->ChangeFormat(KOVPixelL8), S_OK);
  EXPECT_EQ(bytes(grey), std::vector<unsigned char>{54});  // Rec. 709 luma of red
  // A number that is no known format is refused, and the image keeps the format it had.
  EXPECT_NE(grey->ChangeFormat(static_cast<KOVPixelImageFormat>(15)), S_OK);
  EXPECT_EQ(grey->GetFormat(), KOVPixelL8);
  grey->Release();
  // An image without pixels reports failure instead of succeeding with nothing to convert.
  KOVPixelImage* empty = image(0, 0, KOVPixelRGB565, nullptr);
  EXPECT_NE(empty->ChangeFormat(KOVPixelRGB8), S_OK);
  empty->Release();
}

TEST(PixelImage, ZoomReadsBetweenPixelCentres) {
  const unsigned char ramp[2] = {0, 255};
  KOVPixelImage* source = image(2, 1, KOVPixelL8, ramp);
  // Target centres map to (i + 0.5) * 2 / 4 - 0.5, that is -0.25, 0.25, 0.75 and 1.25, held at the
  // edges. Blending 0 and 255 there gives 0, 63.75, 191.25 and 255. A last argument of 1 blends
  // and 0 takes the nearest pixel.
  KOVPixelImage* bilinear = source->CreateZoomedImage(4, 1, 1);
  KOVPixelImage* nearest = source->CreateZoomedImage(4, 2, 0);
  EXPECT_EQ(bytes(bilinear), (std::vector<unsigned char>{0, 64, 191, 255}));
  EXPECT_EQ(bytes(nearest), (std::vector<unsigned char>{0, 0, 255, 255, 0, 0, 255, 255}));
  int width = 0, height = 0;
  nearest->GetSize(width, height);
  // Width 4 and height 2 combine to 42, so one comparison covers both.
  EXPECT_EQ(width * 10 + height, 42);
  EXPECT_EQ(source->CreateZoomedImage(0, 1, 1), nullptr);
  for (KOVPixelImage* im : {source, bilinear, nearest}) im->Release();

  const std::vector<unsigned char> packed = words({0xF800, 0x001F});  // red, blue
  KOVPixelImage* colours = image(2, 1, KOVPixelRGB565, packed.data());
  KOVPixelImage* wide = colours->CreateZoomedImage(4, 1, 1);
  EXPECT_EQ(wide->GetFormat(), KOVPixelRGB565);
  wide->ChangeFormat(KOVPixelRGB8);
  // Blending happens at the format's own precision: 0.75 * 31 rounds to 23 and 0.25 * 31 to 8,
  // which expand to 189 and 66. Blending in 8 bits would have given 191 and 64.
  EXPECT_EQ(bytes(wide), (std::vector<unsigned char>{255, 0, 0, 189, 0, 66, 66, 0, 189, 0, 0, 255}));
  const std::vector<unsigned char> hdr = floats({0, 4});
  KOVPixelImage* bright = image(2, 1, KOVPixelLFloat, hdr.data());
  KOVPixelImage* brightZoom = bright->CreateZoomedImage(4, 1, 1);
  // The third pixel lies three quarters of the way from 0 to 4. Float images must keep values
  // above 1 when zoomed.
  EXPECT_FLOAT_EQ(brightZoom->GetFloatingPixelsToRead()[2], 3);
  for (KOVPixelImage* im : {colours, wide, bright, brightZoom}) im->Release();
}

TEST(PixelImage, ConstructionCopiesOrAdoptsAndNeverReadsPastThePixels) {
  unsigned char caller[3] = {1, 2, 3};
  KOVPixelImage* copied = new KOVPixelImage(1, 1, KOVPixelRGB8, caller, KOVPixelsCopied);
  // Changing the caller's array after construction shows that the image reads its own copy.
  caller[0] = 9;
  EXPECT_EQ(copied->GetPixelsToRead()[0], 1);
  // The adopted buffer now belongs to the image, so the test does not delete it.
  auto* adopted = new KOVPixelImage(2, 1, KOVPixelL8, new unsigned char[2]{5, 6}, KOVPixelsAdopted);
  EXPECT_EQ(adopted->GetPixelsToRead()[1], 6);
  // Negative dimensions become 0 by 0 and no pixels are exposed, even though a buffer was passed.
  auto* unsized = new KOVPixelImage(-1, -1, KOVPixelRGB8, new unsigned char[4], KOVPixelsAdopted);
  // The pixel size of an unknown format cannot be worked out, and the caller's array holds just 3
  // bytes, so nothing may be copied. The format number itself is kept.
  auto* unknown = new KOVPixelImage(2, 2, static_cast<KOVPixelImageFormat>(15), caller, KOVPixelsCopied);
  // Null pixels produce a zeroed buffer, here 2 pixels of 3 floats at 4 bytes each, 24 bytes in
  // total.
  auto* blank = new KOVPixelImage(2, 1, KOVPixelRGBFloat, nullptr, KOVPixelsBorrowed);
  int width = 7, height = 7;
  unsized->GetSize(width, height);
  EXPECT_EQ(width + height, 0);
  EXPECT_EQ(unsized->GetPixelsToRead(), nullptr);
  EXPECT_EQ(unknown->GetPixelsToRead(), nullptr);
  EXPECT_EQ(unknown->GetFormat(), 15);
  EXPECT_EQ(blank->GetByteSize(), 24u);
  EXPECT_EQ(blank->GetFloatingPixelsToRead()[5], 0);
  // Float access to an 8-bit image gives null, so its bytes are not reinterpreted as floats.
  EXPECT_EQ(copied->GetFloatingPixelsToRead(), nullptr);
  for (KOVPixelImage* im : {copied, adopted, unsized, unknown, blank}) im->Release();
}

TEST(Texture, KeepsItsImageAndExportsACopy) {
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  {
    const unsigned char pixels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    KOVPixelImage* source = image(2, 2, KOVPixelRGB8, pixels);
    // With these flags the texture keeps the very image it was given, while the next call builds
    // mip levels and holds an image of its own.
    const IOrbTexturePtr shared = OrbTextureFactory::CreateTexture(source, false, true);
    const IOrbTexturePtr mipMapped = OrbTextureFactory::CreateTexture(source, true, false);
    EXPECT_EQ(shared.Get()->GetImage(), source);
    EXPECT_NE(mipMapped.Get()->GetImage(), source);
    source->Release();
    // Both start at the same value, so a GetID that wrote nothing would fail the comparison of the
    // two.
    uint32_t first = 0xFFFFFFFF, second = 0xFFFFFFFF;
    shared.Get()->GetID(first);
    mipMapped.Get()->GetID(second);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);

    KOVPixelImage* exported = IOrbTextureExporter::Export(shared);
    EXPECT_FALSE(exported->IsAKindOf(KOVVizTextureWithMipMap::ClassName()));
    // Writing to the export must leave the texture's image at 1, which shows that the export is a
    // separate copy.
    exported->GetPixelsToModify()[0] = 99;
    EXPECT_EQ(shared.Get()->GetImage()->GetPixelsToRead()[0], 1);
    exported->Release();

    KOVPixelImage* withLevels = IOrbTextureExporter::Export(mipMapped);
    // Asserted because the static_cast below is valid just for this class.
    ASSERT_TRUE(withLevels->IsAKindOf(KOVVizTextureWithMipMap::ClassName()));
    auto* chain = static_cast<KOVVizTextureWithMipMap*>(withLevels);
    // Levels are numbered from 1, the full size. A 2x2 image has two, 2x2 and 1x1, so asking for
    // level 3 gives null.
    EXPECT_EQ(chain->GetMipMapCount(), 2);
    KOVPixelImage* full = chain->GetMipMap(1);
    KOVPixelImage* half = chain->GetMipMap(2);
    int width = 0, height = 0;
    full->GetSize(width, height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(bytes(full), std::vector<unsigned char>(pixels, pixels + 12));
    half->GetSize(width, height);
    EXPECT_EQ(width + height, 2);
    EXPECT_EQ(chain->GetMipMap(3), nullptr);
    // GetMipMap hands its caller a reference, unlike GetImage above, so both levels are released
    // along with the export. Otherwise the final live count would be too high.
    for (KOVPixelImage* im : {full, half, withLevels}) im->Release();
    EXPECT_EQ(IOrbTextureExporter::Export(IOrbTexturePtr::kNullPtr), nullptr);
    EXPECT_FALSE(OrbTextureFactory::CreateTexture(nullptr, true, true));
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}
