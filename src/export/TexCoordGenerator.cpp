/*
 * Computes a texture coordinate pair for each vertex by projecting its position through the
 * mapping operator's matrix. GenerateTexCoords turns positions from metres to millimetres,
 * transforms position and normal into the projection's frame, and hands both to project, which
 * picks the formula by mapping type. The results are lengths in millimetres, not values scaled to
 * 0..1, and an unlisted mapping type gives (0, 0).
 */
#include <cmath>
#include <cstddef>

#include "KOV4x4Matrix.h"
#include "KOVMathTypes.h"
#include "OrbMappingOperatorInfo.h"
#include "SurfacicTranslator.h"

namespace {
enum MappingType : int { Planar = 1, Spherical = 2, Box = 4, Cylindrical = 5, BoxAlso = 6 };

constexpr float kMetresToMillimetres = 1000.0f;
constexpr float kSmallestRadius = 1e-6f;

float signOf(float value) { return value < 0 ? -1.0f : 1.0f; }

// (u, v) of one vertex: q is its position in the projection's frame, a the
// absolute components of its normal there, m the largest of them. The normal
// only picks the box face or the cylinder's cap; the mirroring signs come from q.
KOVMathPoint2Df project(int type, const float q[3], const float a[3], float m) {
  switch (type) {
    case Planar: return {q[0], q[1]};
    case Spherical: {
      const float r = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
      // The floor avoids 0/0 at the centre, where both coordinates become 0. Angles times radius
      // give arc lengths: q = (1000, 0, 0) yields u = 1000 * pi/2, about 1570.8, and v = 0.
      const float radius = r > kSmallestRadius ? r : kSmallestRadius;
      return {radius * std::atan2(q[0], q[1]), radius * std::asin(q[2] / radius)};
    }
    case Box:
    case BoxAlso:
      // Exact comparison works because m is a copy of one of the three components; on a tie x wins
      // over y, and y over z. With a = (1, 0, 0) and q = (-5, 2, 3) the result is (-2, 3).
      if (m == a[0]) return {signOf(q[0]) * q[1], q[2]};
      if (m == a[1]) return {-signOf(q[1]) * q[0], q[2]};
      return {signOf(q[2]) * q[0], q[1]};
    case Cylindrical:
      if (m == a[2]) return {signOf(q[2]) * q[0], q[1]};
      return {std::sqrt(q[0] * q[0] + q[1] * q[1]) * std::atan2(q[0], q[1]), q[2]};
    default: return {0, 0};
  }
}
}  // namespace

void SurfacicTranslator::GenerateTexCoords(const OrbMappingOperatorInfo& mapping, const float* positions,
                                           int vertexCount, const float* normals, int, float* texCoords) {
  const KOV4x4Matrix projection(mapping.projection);
  for (int i = 0; i < vertexCount; ++i) {
    // The index is widened before multiplying, so 3 * i cannot overflow int on large meshes.
    const float* p = positions + 3 * std::size_t(i);
    const float* n = normals + 3 * std::size_t(i);
    const KOVMathPoint point = projection * KOVMathPoint(p[0] * kMetresToMillimetres, p[1] * kMetresToMillimetres,
                                                         p[2] * kMetresToMillimetres);
    const KOVMathVector direction = projection * KOVMathVector(n[0], n[1], n[2]);
    const float q[3] = {float(point.x), float(point.y), float(point.z)};
    const float a[3] = {float(std::fabs(direction.x)), float(std::fabs(direction.y)), float(std::fabs(direction.z))};
    const float m = std::fmax(a[0], std::fmax(a[1], a[2]));
    const KOVMathPoint2Df uv = project(mapping.mappingType, q, a, m);
    texCoords[2 * std::size_t(i)] = uv.x;
    texCoords[2 * std::size_t(i) + 1] = uv.y;
  }
}
