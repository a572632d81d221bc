#pragma once
// Trellis: exports the pixels of a texture.
#include "IOrbTexturePtr.h"

class KOVPixelImage;

class IOrbTextureExporter {
public:
  // A new image with a copy of the texture's pixels (same format and size), one
  // reference for the caller, who may change it freely; a KOVVizTextureWithMipMap
  // when the texture has mipmaps. Null for the empty handle.
  static KOVPixelImage* Export(const IOrbTexturePtr& texture);
};
