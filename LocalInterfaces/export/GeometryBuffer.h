#pragma once
// One translated primitive made of triangles, as the geometry cache keeps it.
//
// A cached buffer has positions, as many normal floats as position floats, and
// (positions / 3) x numUVSets x 2 texture-coordinate floats.
#include <cstdint>
#include <vector>

#include "FaceGroupKey.h"

struct GeometryBuffer {
  std::vector<uint32_t> indices;  // 3 per triangle, into the vertex arrays
  std::vector<float> positions;   // x, y, z per vertex, in metres
  std::vector<float> normals;     // x, y, z per vertex
  std::vector<float> texCoords;   // u, v per vertex: all of set 0, then all of set 1
  uint64_t numUVSets = 0;         // 0, 1 or 2
  // The group that made the buffer, so that a later occurrence of the same
  // geometry registers the same primitives without regrouping its faces.
  FaceGroupKey groupKey{0, nullptr};
};
