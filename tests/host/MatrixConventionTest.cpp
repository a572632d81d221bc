// The host's matrix convention, checked by its net effect on points: the same
// numbers must give glTF's node transforms and the import root's axis change.
#include <gtest/gtest.h>

#include <cmath>

#include "KOV3x3Matrix.h"
#include "KOV4x4Matrix.h"

namespace {
void expectPoint(const KOVMathPoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-3);
  EXPECT_NEAR(p.y, y, 1e-3);
  EXPECT_NEAR(p.z, z, 1e-3);
}

// glTF metres, Y up, to host millimetres, Z up, as the import root sets it.
KOV4x4Matrix importRoot() {
  KOV4x4Matrix m;
  m.SetComponents({0, 1000, 0}, {0, 0, 1000}, {1000, 0, 0}, {0, 0, 0});
  return m;
}

// A glTF node's rotation as the import builds it: the rotation vector of the
// negated angle, about the origin.
KOV4x4Matrix nodeRotation(float x, float y, float z, float w) {
  const float a = -2 * std::acos(w);
  const double s = std::sqrt(1.0 - double(w * w));
  KOVMathVectorf axis(x, y, z);
  if (s >= 0.001) axis = {float(x / s), float(y / s), float(z / s)};
  return KOV4x4Matrix(axis * a, KOVMathPointf(0, 0, 0));
}
}  // namespace

TEST(MatrixConvention, ImportRootSendsGltfAxesToHostAxes) {
  expectPoint(importRoot() * KOVMathPoint(0, 1, 0), 0, 0, 1000);
  expectPoint(importRoot() * KOVMathPoint(1, 2, 3), 3000, 1000, 2000);
}

TEST(MatrixConvention, GltfRotationTurnsCounterClockwise) {
  const KOV4x4Matrix r = nodeRotation(0, 0.7071068f, 0, 0.7071068f);
  expectPoint(r * KOVMathPoint(1, 0, 0), 0, 0, -1);
  expectPoint((r * importRoot()) * KOVMathPoint(1, 0, 0), -1000, 0, 0);
}

TEST(MatrixConvention, ProductAppliesLeftOperandFirst) {
  KOV4x4Matrix s;
  for (int i = 0; i < 3; ++i) s.SetCoefficient(i, i, 2);
  const KOV4x4Matrix t(KOVMathVectorf(1, 0, 0));
  // identity * S * R * T, the order of a glTF node: scale, then rotate, then translate.
  expectPoint((KOV4x4Matrix() * s * t * importRoot()) * KOVMathPoint(1, 0, 0), 0, 3000, 0);
  EXPECT_NEAR(s.GetDeterminant(), 8, 1e-12);
}

TEST(MatrixConvention, ElementsAreGltfColumnMajor) {
  const double gltf[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 5, 6, 7, 1};
  KOV4x4Matrix m;
  m.SetElements(gltf);
  expectPoint(m * KOVMathPoint(0, 0, 0), 5, 6, 7);
  expectPoint(m * KOVMathPoint(0, 1, 0), 5, 6, 6);  // host Y goes to glTF -Z
  float f[16];
  m.GetMatrixInFloat(f);
  EXPECT_EQ(f[12], 5.0f);
  EXPECT_EQ(f[6], -1.0f);
  EXPECT_NEAR((m * KOVMathVector(0, 0, 1)).y, 1, 1e-12);  // vectors ignore the translation
}

TEST(MatrixConvention, RotationKeepsItsCentre) {
  const KOV4x4Matrix r(KOVMathVectorf(0, 0, -float(M_PI / 2)), KOVMathPointf(1, 1, 0));
  expectPoint(r * KOVMathPoint(1, 1, 0), 1, 1, 0);
  expectPoint(r * KOVMathPoint(2, 1, 0), 1, 2, 0);
}

TEST(MatrixConvention, UVMatricesComposeLeftFirst) {
  const KOV3x3Matrix scale(KOVMathVector2Df(2, 0), KOVMathVector2Df(0, 2), KOVMathPoint2Df(0, 0));
  const KOV3x3Matrix move(KOVMathVector2Df(1, 0));
  const KOVMathPoint2Df p = (scale * move) * KOVMathPoint2Df(1, 1);
  EXPECT_FLOAT_EQ(p.x, 3);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_TRUE(KOV3x3Matrix().IsIdentity());
}
