#pragma once
// One host material parameter as a contributor to a packed texture. A list of
// records describes one glTF texture slot in channel order: the first record's
// channels come first in the packed image.
#include <cstdint>
#include <string>

#include "IOrbTexturePtr.h"

// How a record fills the packed image: a colour and a normal map give three
// channels, a scalar one.
enum PackInfoKind : int32_t { kPackColor = 0, kPackNormalMap = 1, kPackScalar = 2 };

struct PackInfo {
  // Looks the parameter's texture up; empty for a placeholder channel and for
  // a parameter the model does not have.
  std::string name;
  int32_t kind = kPackScalar;
  // The value after conversion and modifier (element 0 for a scalar, zeros for
  // a normal map); it fills the channels when the record has no image.
  float value[3] = {0, 0, 0};
  float add[3] = {0, 0, 0};
  float mul[3] = {1, 1, 1};
  // Left empty by the readers; filled when the slot's textures are looked up.
  IOrbTexturePtr texture = IOrbTexturePtr::kNullPtr;
};
