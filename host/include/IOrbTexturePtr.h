#pragma once
// Trellis: the handle of a texture. A handle holds one reference to its texture
// (copies add one, destruction releases it); kNullPtr is the empty handle. Two
// handles are equal when they name the same texture; a handle tests true when
// it names one.
#include "IOrbTexture.h"

class IOrbTexturePtr {
public:
  constexpr IOrbTexturePtr() = default;
  explicit IOrbTexturePtr(IOrbTexture* texture);  // takes a reference of its own
  IOrbTexturePtr(const IOrbTexturePtr& other);
  IOrbTexturePtr& operator=(const IOrbTexturePtr& other);
  ~IOrbTexturePtr();

  IOrbTexture* Get() const { return texture_; }
  explicit operator bool() const { return texture_ != nullptr; }
  bool operator==(const IOrbTexturePtr& other) const { return texture_ == other.texture_; }
  bool operator!=(const IOrbTexturePtr& other) const { return texture_ != other.texture_; }

  static const IOrbTexturePtr kNullPtr;

private:
  IOrbTexture* texture_ = nullptr;
};
