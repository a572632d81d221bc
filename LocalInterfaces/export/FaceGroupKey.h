#pragma once
// What the faces of one primitive share: a material application, or (without
// one) a packed face colour.
#include <cstdint>
#include <functional>

class OrbMaterialApplication;

struct FaceGroupKey {
  uint32_t color;                       // red in the lowest byte; 0xFF000000 for an application group
  OrbMaterialApplication* application;  // not owned; null for a colour group

  // By application address first, then by colour: colour groups come first.
  bool operator<(const FaceGroupKey& other) const {
    if (application != other.application) return std::less<>()(application, other.application);
    return color < other.color;
  }
};
