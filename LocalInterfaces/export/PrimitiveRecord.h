#pragma once
// One primitive of an occurrence: which cached buffer it draws, with which
// packed colour and which glTF material.
#include <cstdint>

struct PrimitiveRecord {
  int32_t geometryIndex;  // into the geometry cache entry of the owning mesh node's geometryHash
  uint32_t color;         // red in the lowest byte, then green, blue, alpha in the highest
  int32_t material;       // glTF material index, -1 for none
};
