/*
 * Implements 2D affine transforms as row-major 3x3 matrices applied to row vectors, with the axes
 * in the first two rows and the origin in e_[6] and e_[7]. The product reads from left to right: a
 * * b applies a first.
 */
#include "KOV3x3Matrix.h"

#include <cstring>

namespace {
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

KOV3x3Matrix::KOV3x3Matrix() { std::memcpy(e_, kIdentity, sizeof e_); }

KOV3x3Matrix::KOV3x3Matrix(const KOVMathVector2Df& u, const KOVMathVector2Df& v, const KOVMathPoint2Df& o) {
  SetComponents(u, v, o);
}

KOV3x3Matrix::KOV3x3Matrix(const KOVMathVector2Df& t) : KOV3x3Matrix() {
  e_[6] = t.x;
  e_[7] = t.y;
}

void KOV3x3Matrix::SetComponents(const KOVMathVector2Df& u, const KOVMathVector2Df& v, const KOVMathPoint2Df& o) {
  const float rows[9] = {u.x, u.y, 0, v.x, v.y, 0, o.x, o.y, 1};
  std::memcpy(e_, rows, sizeof e_);
}

void KOV3x3Matrix::GetComponents(KOVMathVector2Df& u, KOVMathVector2Df& v, KOVMathPoint2Df& o) const {
  u = {e_[0], e_[1]};
  v = {e_[3], e_[4]};
  o = {e_[6], e_[7]};
}

KOV3x3Matrix KOV3x3Matrix::operator*(const KOV3x3Matrix& then) const {
  KOV3x3Matrix r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float s = 0;
      for (int k = 0; k < 3; ++k) s += e_[i * 3 + k] * then.e_[k * 3 + j];
      r.e_[i * 3 + j] = s;
    }
  return r;
}

// The product is built in a separate matrix before the assignment, so m *= m reads unchanged
// operands.
KOV3x3Matrix& KOV3x3Matrix::operator*=(const KOV3x3Matrix& then) { return *this = *this * then; }

// Points take the origin row and vectors do not: a translation by (2, 3) moves the point (1, 1) to
// (3, 4) but leaves the vector (1, 1) alone.
KOVMathPoint2Df KOV3x3Matrix::operator*(const KOVMathPoint2Df& p) const {
  return {p.x * e_[0] + p.y * e_[3] + e_[6], p.x * e_[1] + p.y * e_[4] + e_[7]};
}

KOVMathVector2Df KOV3x3Matrix::operator*(const KOVMathVector2Df& v) const {
  return {v.x * e_[0] + v.y * e_[3], v.x * e_[1] + v.y * e_[4]};
}

// The comparison is exact, so a product that is off by rounding does not count as the identity.
bool KOV3x3Matrix::IsIdentity() const { for (int i = 0; i < 9; ++i)
    if (e_[i] != kIdentity[i]) return false;
  return true; }
