#pragma once
// Trellis: the base of graphic primitives, and of those with bounds.
#include "KOVBaseUnknown.h"

class KOVGraphicPrimitive : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVGraphicPrimitive)
protected:
  ~KOVGraphicPrimitive() override = default;
};

class KOV3DBoundingGP : public KOVGraphicPrimitive {
  KOV_DECLARE_CLASS(KOV3DBoundingGP)
protected:
  ~KOV3DBoundingGP() override = default;
};
