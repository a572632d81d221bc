/*
 * Implements 3D transforms as row-major 4x4 matrices of doubles applied to row vectors, with the
 * translation in e_[12] to e_[14]. The determinant and the scaling are cached beside the elements.
 * Code that changes the upper 3x3 part therefore has to call ComputeDeterminant and then
 * ComputeScaling, which reads the fresh determinant.
 */
#include "KOV4x4Matrix.h"

#include <cmath>
#include <cstring>

namespace {
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

KOV4x4Matrix::KOV4x4Matrix() { std::memcpy(e_, kIdentity, sizeof e_); }

// The length of r is the angle in radians and its direction is the axis; a zero r leaves the
// identity, which also avoids dividing by 0. For r = (0, 0, pi/2) the first row becomes (0, -1,
// 0), so x turns to -y. With c = (1, 0, 0) the origin becomes (1, 1, 0), and c maps to itself.
KOV4x4Matrix::KOV4x4Matrix(const KOVMathVectorf& r, const KOVMathPointf& c) : KOV4x4Matrix() {
  const double angle = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
  if (angle > 0) {
    const double x = r.x / angle, y = r.y / angle, z = r.z / angle;
    const double cs = std::cos(angle), sn = std::sin(angle), t = 1 - cs;
    // Laid row by row as the textbook column-vector rotation; applied to row
    // vectors it turns by -angle, the host's clockwise sense.
    const double rot[9] = {t * x * x + cs,     t * x * y - sn * z, t * x * z + sn * y,
                           t * x * y + sn * z, t * y * y + cs,     t * y * z - sn * x,
                           t * x * z - sn * y, t * y * z + sn * x, t * z * z + cs};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) e_[i * 4 + j] = rot[i * 3 + j];
    // Keep the centre fixed: origin = c - c * R.
    for (int j = 0; j < 3; ++j) e_[12 + j] = (&c.x)[j] - (c.x * e_[j] + c.y * e_[4 + j] + c.z * e_[8 + j]);
  }
  ComputeDeterminant();
  ComputeScaling();
}

// The determinant does not read the translation row, so nothing is recomputed here.
KOV4x4Matrix::KOV4x4Matrix(const KOVMathVectorf& t) : KOV4x4Matrix() {
  e_[12] = t.x;
  e_[13] = t.y;
  e_[14] = t.z;
}

void KOV4x4Matrix::SetElements(const double elements[16]) {
  std::memcpy(e_, elements, sizeof e_);
  ComputeDeterminant();
  ComputeScaling();
}

void KOV4x4Matrix::GetElements(double elements[16]) const { std::memcpy(elements, e_, sizeof e_); }

void KOV4x4Matrix::GetMatrixInFloat(float elements[16]) const {
  for (int i = 0; i < 16; ++i) elements[i] = static_cast<float>(e_[i]);
}

// The caller keeps row and column within 0 to 3; row 3, column 0 is the x translation, e_[12].
void KOV4x4Matrix::SetCoefficient(int row, int column, double value) {
  e_[row * 4 + column] = value;
  ComputeDeterminant();
  ComputeScaling();
}

void KOV4x4Matrix::SetComponents(const KOVMathVector& u, const KOVMathVector& v, const KOVMathVector& w,
                                 const KOVMathPoint& o) {
  const double rows[16] = {u.x, u.y, u.z, 0, v.x, v.y, v.z, 0, w.x, w.y, w.z, 0, o.x, o.y, o.z, 1};
  SetElements(rows);
}

// Narrows to float and leaves out the fourth column, so passing the result back to SetComponents
// can lose precision.
void KOV4x4Matrix::GetComponents(KOVMathDirectionf& u, KOVMathDirectionf& v, KOVMathDirectionf& w,
                                 KOVMathPointf& o) const {
  u = {float(e_[0]), float(e_[1]), float(e_[2])};
  v = {float(e_[4]), float(e_[5]), float(e_[6])};
  w = {float(e_[8]), float(e_[9]), float(e_[10])};
  o = {float(e_[12]), float(e_[13]), float(e_[14])};
}

KOV4x4Matrix KOV4x4Matrix::operator*(const KOV4x4Matrix& then) const {
  KOV4x4Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += e_[i * 4 + k] * then.e_[k * 4 + j];
      r.e_[i * 4 + j] = s;
    }
  // r still caches the values of the identity it started as, so both are derived again from the
  // new elements.
  r.ComputeDeterminant();
  r.ComputeScaling();
  return r;
}

KOV4x4Matrix& KOV4x4Matrix::operator*=(const KOV4x4Matrix& then) { return *this = *this * then; }

// The fourth column is not read and there is no division by w, so a projective matrix acts here as
// if it were affine.
KOVMathPoint KOV4x4Matrix::operator*(const KOVMathPoint& p) const {
  return {p.x * e_[0] + p.y * e_[4] + p.z * e_[8] + e_[12], p.x * e_[1] + p.y * e_[5] + p.z * e_[9] + e_[13],
          p.x * e_[2] + p.y * e_[6] + p.z * e_[10] + e_[14]};
}

KOVMathVector KOV4x4Matrix::operator*(const KOVMathVector& v) const {
  return {v.x * e_[0] + v.y * e_[4] + v.z * e_[8], v.x * e_[1] + v.y * e_[5] + v.z * e_[9],
          v.x * e_[2] + v.y * e_[6] + v.z * e_[10]};
}

bool KOV4x4Matrix::IsIdentity() const { for (int i = 0; i < 16; ++i)
    if (e_[i] != kIdentity[i]) return false;
  return true; }

// Expands the upper 3x3 part along its first row. The sign survives here, negative for a mirroring
// matrix.
void KOV4x4Matrix::ComputeDeterminant() {
  const double* m = e_;
  determinant_ = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                 m[2] * (m[4] * m[9] - m[5] * m[8]);
}

// The cube root gives the geometric mean of the axis scales: factors 1, 1 and 8 have determinant 8
// and scaling 2. fabs keeps the scaling positive for mirrored matrices.
void KOV4x4Matrix::ComputeScaling() { scaling_ = std::cbrt(std::fabs(determinant_)); }
