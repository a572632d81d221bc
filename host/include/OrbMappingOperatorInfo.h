#pragma once
// Trellis: how a material application maps a texture onto geometry.
//   mappingType: 0 stored texture coordinates (the set named setName),
//                1 planar, 2 spherical, 4 and 6 box, 5 cylindrical projection;
//   projection:  takes host points and directions (millimetres) into the
//                projection's frame;
//   uvMatrix:    the mapping's own transform of texture coordinates (KOV3x3Matrix
//                gives the convention).
#include "KOV3x3Matrix.h"
#include "KOV4x4Matrix.h"
#include "KOVUnicodeString.h"

struct OrbMappingOperatorInfo {
  int mappingType = 0;
  KOV4x4Matrix projection;
  KOV3x3Matrix uvMatrix;
  KOVUnicodeString setName;
};
