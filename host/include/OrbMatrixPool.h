#pragma once
// Trellis: the occurrence matrices that the matrix handler computes.
#include <cstdint>
#include <deque>

#include "KOV4x4Matrix.h"

class OrbMatrixPool {
public:
  uint32_t AddMatrix(const KOV4x4Matrix& matrix);
  // The caller keeps index below GetSize().
  KOV4x4Matrix& GetMatrix(uint32_t index) { return matrices_[index]; }
  uint32_t GetSize() const { return static_cast<uint32_t>(matrices_.size()); }

private:
  std::deque<KOV4x4Matrix> matrices_;
};
