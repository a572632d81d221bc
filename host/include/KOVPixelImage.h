#pragma once
// Pellet: a pixel image.
//
// Pixels are interleaved, width x height of them, rows stored back to back from
// the top row of the image down. Texture coordinate (0, 0) is the top-left
// corner of the first pixel, u grows to the right and v downwards, as in glTF,
// so images pass between the host and glTF files without flipping.
//
// Samples of the 16-bit and float formats are native (little-endian) words;
// the packed formats are one little-endian 16-bit word a pixel, blue in the
// lowest bits. Float pixels are suitably aligned for float.
#include <cstddef>

#include "KOVBaseUnknown.h"

enum KOVPixelImageFormat : int {
  KOVPixelL8 = 0,       // luminance, 1 byte
  KOVPixelLA8 = 1,      // luminance, alpha
  KOVPixelRGB8 = 2,
  KOVPixelRGBA8 = 3,
  KOVPixelL16 = 4,      // 16 bits a sample
  KOVPixelLA16 = 5,
  KOVPixelRGB16 = 6,
  KOVPixelRGBA16 = 7,
  KOVPixelRGB565 = 8,   // red 5, green 6, blue 5 bits
  KOVPixelRGB555 = 9,   // red, green, blue 5 bits each; the top bit is unused
  KOVPixelRGBFloat = 10,
  KOVPixelRGBAFloat = 11,
  KOVPixelBGR8 = 12,
  KOVPixelBGRA8 = 13,
  KOVPixelLFloat = 14
};

// What the constructor does with the caller's pixel buffer.
enum KOVDeallocatePixels : int {
  KOVPixelsAdopted = 0,   // the image takes over a buffer allocated with new[] and deletes it
  KOVPixelsBorrowed = 1,  // the image uses the caller's buffer, which must outlive it
  KOVPixelsCopied = 2     // the image copies the pixels; the caller keeps its buffer
};

class KOVPixelImage : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVPixelImage)
public:
  // One reference for the caller (allocate with new). The buffer holds
  // width x height pixels of the format. A negative size or an unknown format
  // gives an image without pixels (0 x 0); a null buffer gives pixels that are 0.
  KOVPixelImage(int width, int height, KOVPixelImageFormat format, unsigned char* pixels,
                KOVDeallocatePixels deallocation);

  KOVPixelImageFormat GetFormat() const { return format_; }
  HRESULT GetSize(int& width, int& height) const;
  std::size_t GetByteSize() const { return byteSize_; }
  // The pixels as bytes (any format); null for an image without pixels.
  const unsigned char* GetPixelsToRead() const { return pixels_; }
  unsigned char* GetPixelsToModify() { return pixels_; }
  // The samples of a float format (10, 11, 14); null for the other formats.
  const float* GetFloatingPixelsToRead() const;

  // Converts the pixels in place. Luminance is the Rec. 709 luma of red, green
  // and blue; a missing alpha is opaque; integer samples are clamped to [0, 1]
  // and rounded. E_FAIL for an unknown format or an image without pixels.
  HRESULT ChangeFormat(KOVPixelImageFormat format);
  // A new image of the same format, resampled to width x height: filter 0
  // nearest, any other value bilinear between pixel centres (edges clamped).
  // One reference for the caller; null for a size below 1 or an image without pixels.
  KOVPixelImage* CreateZoomedImage(int width, int height, int filter) const;

  static int GetBytesPerPixel(KOVPixelImageFormat format);  // 0 for an unknown format
  static int GetComponentCount(KOVPixelImageFormat format);

protected:
  ~KOVPixelImage() override;

private:
  void ReplacePixels(unsigned char* pixels, KOVPixelImageFormat format);

  int width_ = 0;
  int height_ = 0;
  KOVPixelImageFormat format_;
  unsigned char* pixels_ = nullptr;
  std::size_t byteSize_ = 0;
  bool owned_ = true;
};
