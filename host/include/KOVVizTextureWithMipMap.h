#pragma once
// Trellis: a pixel image with its chain of mipmap levels. The image itself is
// level 1, the full resolution; level n + 1 halves both sizes of level n (down
// to 1 pixel), up to GetMipMapCount levels.
#include "KOVPixelImage.h"

class KOVVizTextureWithMipMap : public KOVPixelImage {
  KOV_DECLARE_CLASS(KOVVizTextureWithMipMap)
public:
  using KOVPixelImage::KOVPixelImage;

  int GetMipMapCount() const;
  // The level image, one reference for the caller (level 1 is this image);
  // null for a level outside 1 .. GetMipMapCount.
  KOVPixelImage* GetMipMap(int level);

protected:
  ~KOVVizTextureWithMipMap() override = default;
};
