/*
 * Keeps a centre, radius and tolerance exactly as given, with no range check; members change only
 * by whole-object assignment.
 */
#pragma once
// Trellis: a bounding sphere.
#include "KOVMathTypes.h"

class KOV3DBoundingSphere {
public:
  KOV3DBoundingSphere() = default;
  KOV3DBoundingSphere(const KOVMathPointf& centre, float radius, float tolerance)
      : centre_(centre), radius_(radius), tolerance_(tolerance) {}
  ~KOV3DBoundingSphere() = default;

  const KOVMathPointf& GetCenter() const { return centre_; }
  float GetRadius() const { return radius_; }
  float GetTolerance() const { return tolerance_; }

private:
  KOVMathPointf centre_;
  // Negative until set, so a default sphere differs from a point of radius 0.
  float radius_ = -1;
  float tolerance_ = 0;
};
