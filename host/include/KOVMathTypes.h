/*
 * Plain value types whose constructors store components unchanged; defaults are zero except for
 * the direction. Points and vectors are distinct types with no conversions between them or between
 * precisions, so mixing them fails to compile.
 */
#pragma once
// Numina: points, vectors and directions in 2D and 3D, in float and double.
#include <cmath>

struct KOVMathPoint2Df {
  float x = 0, y = 0;
  KOVMathPoint2Df() = default;
  KOVMathPoint2Df(float u, float v) : x(u), y(v) {}
};

struct KOVMathVector2Df {
  float x = 0, y = 0;
  KOVMathVector2Df() = default;
  KOVMathVector2Df(float u, float v) : x(u), y(v) {}
};

struct KOVMathVectorf {
  float x = 0, y = 0, z = 0;
  KOVMathVectorf() = default;
  KOVMathVectorf(float a, float b, float c) : x(a), y(b), z(c) {}
  // Squares are summed in float, so a component above about 1.8e19 overflows to infinity; (3, 4,
  // 0) gives 5.
  float Norm() const { return std::sqrt(x * x + y * y + z * z); }
  KOVMathVectorf operator*(float k) const { return {x * k, y * k, z * k}; }
  KOVMathVectorf operator-(const KOVMathVectorf& o) const { return {x - o.x, y - o.y, z - o.z}; }
};

struct KOVMathPointf {
  float x = 0, y = 0, z = 0;
  KOVMathPointf() = default;
  KOVMathPointf(float a, float b, float c) : x(a), y(b), z(c) {}
  // Runs from o to this point: (5, 2, 0) - (1, 2, 0) is (4, 0, 0).
  KOVMathVectorf operator-(const KOVMathPointf& o) const { return {x - o.x, y - o.y, z - o.z}; }
};

// A unit-length direction; the default direction is +X.
struct KOVMathDirectionf {
  float x = 1, y = 0, z = 0;
  KOVMathDirectionf() = default;
  // Does not normalise; the caller must pass components of length 1.
  KOVMathDirectionf(float a, float b, float c) : x(a), y(b), z(c) {}
};

struct KOVMathVector {
  double x = 0, y = 0, z = 0;
  KOVMathVector() = default;
  KOVMathVector(double a, double b, double c) : x(a), y(b), z(c) {}
};

struct KOVMathPoint {
  double x = 0, y = 0, z = 0;
  KOVMathPoint() = default;
  KOVMathPoint(double a, double b, double c) : x(a), y(b), z(c) {}
};
