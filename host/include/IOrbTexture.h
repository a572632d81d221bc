#pragma once
// Trellis: a texture over a pixel image. Every texture has an identity of its
// own, unique in the process and never 0. A texture holds one reference to its
// image, so the image lives as long as the texture. Make textures with
// OrbTextureFactory::CreateTexture and hold them through IOrbTexturePtr.
#include <cstdint>

#include "KOVBaseUnknown.h"

class KOVPixelImage;

class IOrbTexture : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(IOrbTexture)
public:
  HRESULT GetID(uint32_t& id) const;
  const KOVPixelImage* GetImage() const { return image_; }
  // Whether the texture is shown with mipmaps; it then exports as a KOVVizTextureWithMipMap.
  bool HasMipMaps() const { return mipMapped_; }

protected:
  friend class OrbTextureFactory;
  IOrbTexture(KOVPixelImage* image, bool mipMapped);  // takes over one reference to image
  ~IOrbTexture() override;

private:
  uint32_t id_;
  KOVPixelImage* image_;
  bool mipMapped_;
};
