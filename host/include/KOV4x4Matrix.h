#pragma once
// Trellis: a 3D affine transform in double precision.
//
// Convention (one for the whole host): points are row vectors, p' = p * M.
// The 16 elements e[0..15] are kept row after row: row 0 (e[0..2]) is the image
// of the X axis (U), row 1 of Y (V), row 2 of Z (W), row 3 (e[12..14]) the
// translation (origin). The same 16 numbers read as a column-major array are the
// glTF form of the transform, so SetElements takes a glTF "matrix" as it stands
// and GetMatrixInFloat gives one.
//
// Products read left to right: A * B is "A, then B" (p * A * B).
// The rotation made from a rotation vector r turns by |r| about r in the
// clockwise sense (looking from the tip of r towards its origin); a
// counter-clockwise turn by a is thus made from the vector -a * axis.
#include "KOVMathTypes.h"

class KOV4x4Matrix {
public:
  KOV4x4Matrix();  // identity
  // Rotation by the rotation vector about centre.
  KOV4x4Matrix(const KOVMathVectorf& rotationVector, const KOVMathPointf& centre);
  // Translation.
  explicit KOV4x4Matrix(const KOVMathVectorf& translation);
  KOV4x4Matrix(const KOV4x4Matrix&) = default;
  KOV4x4Matrix& operator=(const KOV4x4Matrix&) = default;
  ~KOV4x4Matrix() = default;

  void SetElements(const double elements[16]);
  void GetElements(double elements[16]) const;
  void GetMatrixInFloat(float elements[16]) const;
  double GetCoefficient(int row, int column) const { return e_[row * 4 + column]; }
  // Writes one coefficient and refreshes the cached determinant and scaling.
  void SetCoefficient(int row, int column, double value);

  void SetComponents(const KOVMathVector& u, const KOVMathVector& v, const KOVMathVector& w, const KOVMathPoint& origin);
  void GetComponents(KOVMathDirectionf& u, KOVMathDirectionf& v, KOVMathDirectionf& w, KOVMathPointf& origin) const;

  KOV4x4Matrix operator*(const KOV4x4Matrix& then) const;
  KOV4x4Matrix& operator*=(const KOV4x4Matrix& then);
  KOVMathPoint operator*(const KOVMathPoint& p) const;    // with translation
  KOVMathVector operator*(const KOVMathVector& v) const;  // without translation

  bool IsIdentity() const;
  void ComputeDeterminant();
  void ComputeScaling();
  double GetDeterminant() const { return determinant_; }
  double GetScaling() const { return scaling_; }

private:
  double e_[16];
  double determinant_ = 1;
  double scaling_ = 1;
};
