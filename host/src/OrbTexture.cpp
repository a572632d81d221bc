/*
 * Wraps pixel images as reference-counted textures with an id, creates them from shared or copied
 * images, and exports them as new images. IOrbTexturePtr is the owning handle through which
 * textures travel.
 */
#include <atomic>

#include "IOrbTexture.h"
#include "IOrbTextureExporter.h"
#include "IOrbTexturePtr.h"
#include "KOVVizTextureWithMipMap.h"
#include "OrbTextureFactory.h"

KOV_IMPLEMENT_CLASS(IOrbTexture, KOVBaseUnknown)

namespace {
// Atomic, so textures created on several threads get different ids; the first one is 1.
std::atomic<uint32_t> lastTextureId{0};

// A new image of the given class over a copy of the source's pixels.
template <typename Image>
KOVPixelImage* copyImage(const KOVPixelImage& source) {
  int width = 0, height = 0;
  source.GetSize(width, height);
  return new Image(width, height, source.GetFormat(), const_cast<unsigned char*>(source.GetPixelsToRead()),
                   KOVPixelsCopied);
}
}  // namespace

IOrbTexture::IOrbTexture(KOVPixelImage* image, bool mipMapped)
    : id_(++lastTextureId), image_(image), mipMapped_(mipMapped) {}

// Takes over one image reference from the creator, which is why a shared image is AddRef'd before
// construction.
IOrbTexture::~IOrbTexture() { image_->Release(); }

HRESULT IOrbTexture::GetID(uint32_t& id) const {
  id = id_;
  return S_OK;
}

const IOrbTexturePtr IOrbTexturePtr::kNullPtr;

IOrbTexturePtr::IOrbTexturePtr(IOrbTexture* texture) : texture_(texture) {
  if (texture_) texture_->AddRef();
}

IOrbTexturePtr::IOrbTexturePtr(const IOrbTexturePtr& other) : IOrbTexturePtr(other.texture_) {}

IOrbTexturePtr& IOrbTexturePtr::operator=(const IOrbTexturePtr& other) {
  // Adding the new reference first keeps self-assignment from destroying the texture.
  if (other.texture_) other.texture_->AddRef();
  if (texture_) texture_->Release();
  texture_ = other.texture_;
  return *this;
}

IOrbTexturePtr::~IOrbTexturePtr() {
  if (texture_) texture_->Release();
}

IOrbTexturePtr OrbTextureFactory::CreateTexture(KOVPixelImage* image, bool mipMapped, bool shareImage) {
  if (!image) return IOrbTexturePtr();
  if (shareImage) image->AddRef();
  auto* texture = new IOrbTexture(shareImage ? image : copyImage<KOVPixelImage>(*image), mipMapped);
  IOrbTexturePtr handle(texture);
  // The handle already holds its own reference, so dropping the creating one leaves it as sole
  // owner.
  texture->Release();
  return handle;
}

KOVPixelImage* IOrbTextureExporter::Export(const IOrbTexturePtr& texture) {
  if (!texture) return nullptr;
  const KOVPixelImage& image = *texture.Get()->GetImage();
  // Always a copy, so changing the result does not affect the texture.
  return texture.Get()->HasMipMaps() ? copyImage<KOVVizTextureWithMipMap>(image) : copyImage<KOVPixelImage>(image);
}
