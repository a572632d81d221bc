#pragma once
// Trellis: makes textures.
#include "IOrbTexturePtr.h"

class KOVPixelImage;

class OrbTextureFactory {
public:
  // A texture over image, or kNullPtr for a null image. mipMapped: the texture
  // is shown with mipmaps (and exports as a KOVVizTextureWithMipMap). shareImage:
  // the texture holds a reference to image itself, which then lives as long as
  // the texture (the caller may release its own); false gives the texture a copy
  // of the pixels.
  static IOrbTexturePtr CreateTexture(KOVPixelImage* image, bool mipMapped, bool shareImage);
};
