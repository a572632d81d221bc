#pragma once
// Every pixel image the import makes: the host's image, with the module's own
// destructor. An image over decoded 8-bit bytes keeps the decoder's buffer
// itself (moved out of the model) instead of a copy: a model's textures would
// otherwise be held twice while the import runs.
#include <utility>
#include <vector>

#include "KOVPixelImage.h"

// Built before the host image, so that the image can borrow the bytes.
struct ImportPixelBytes {
  std::vector<unsigned char> bytes;
};

class ImportPixelImage : private ImportPixelBytes, public KOVPixelImage {
public:
  using KOVPixelImage::KOVPixelImage;
  // bytes hold every pixel of width x height in format.
  ImportPixelImage(int width, int height, KOVPixelImageFormat format, std::vector<unsigned char> pixels)
      : ImportPixelBytes{std::move(pixels)}, KOVPixelImage(width, height, format, bytes.data(), KOVPixelsBorrowed) {}

protected:
  ~ImportPixelImage() override;
};
