#pragma once
// Trellis: a 2D affine transform of texture coordinates, in single precision.
//
// The same convention as KOV4x4Matrix: coordinates are row vectors, p' = p * M;
// e[0..1] is the U axis, e[3..4] the V axis, e[6..7] the origin; e[2], e[5] are 0
// and e[8] is 1. A * B is "A, then B".
//
// As a UV transform (of a mapping, an application, a sampler or a material
// parameter) it takes the texture coordinates stored with the geometry to the
// coordinates at which the texture is read, as KHR_texture_transform does; see
// KOVPixelImage for the orientation of texture coordinates. A transform made as
// "scale (sx, sy), then rotate, then translate by (tx, ty)" has
//   U = sx (cos a, sin a), V = sy (-sin a, cos a), origin (tx, ty),
// with a the host angle (KOVMaterialApplicationOperations::UVTransformation::
// ApplyRotation); its KHR_texture_transform is scale (|U|, |V|), offset origin,
// rotation -a = atan2(-U.y, U.x). A mirrored transform (U.x V.y - U.y V.x < 0)
// has one negative scale.
#include "KOVMathTypes.h"

class KOV3x3Matrix {
public:
  KOV3x3Matrix();  // identity
  KOV3x3Matrix(const KOVMathVector2Df& u, const KOVMathVector2Df& v, const KOVMathPoint2Df& origin);
  explicit KOV3x3Matrix(const KOVMathVector2Df& translation);
  KOV3x3Matrix(const KOV3x3Matrix&) = default;
  KOV3x3Matrix& operator=(const KOV3x3Matrix&) = default;
  ~KOV3x3Matrix() = default;

  void SetComponents(const KOVMathVector2Df& u, const KOVMathVector2Df& v, const KOVMathPoint2Df& origin);
  void GetComponents(KOVMathVector2Df& u, KOVMathVector2Df& v, KOVMathPoint2Df& origin) const;
  float GetCoefficient(int row, int column) const { return e_[row * 3 + column]; }

  KOV3x3Matrix operator*(const KOV3x3Matrix& then) const;
  KOV3x3Matrix& operator*=(const KOV3x3Matrix& then);
  KOVMathPoint2Df operator*(const KOVMathPoint2Df& p) const;     // with translation
  KOVMathVector2Df operator*(const KOVMathVector2Df& v) const;   // without translation

  bool IsIdentity() const;

private:
  float e_[9];
};
