// Projected texture coordinates: planar, spherical, box and cylindrical
// mappings, which face or cap a normal picks, and mappings that project nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "OrbMappingOperatorInfo.h"
#include "SurfacicTranslator.h"

namespace {

struct ProjectionRow {
  const char* name;
  int mappingType;
  std::vector<float> position;  // metres
  std::vector<float> normal;
  std::vector<float> expected;  // u, v
};

TEST(TexCoordGenerator, ProjectsEachVertexByTheMappingType) {
  const std::vector<ProjectionRow> rows = {
      {"planar", 1, {0.5f, 0.25f, 2}, {0, 0, 1}, {500, 250}},
      {"spherical on the x axis", 2, {1, 0, 0}, {1, 0, 0}, {1000 * std::atan2(1000.0f, 0.0f), 0}},
      {"spherical at the centre", 2, {0, 0, 0}, {0, 0, 1}, {0, 0}},
      {"box, z face mirrored by qz", 4, {0.25f, 0.5f, -0.125f}, {0, 0, 1}, {-250, 500}},
      {"box, x and y tie: x face", 4, {0.25f, 0.5f, -0.125f}, {1, 1, 0}, {500, -125}},
      {"box, y face", 6, {0.25f, -0.5f, -0.125f}, {0, -1, 0.5f}, {250, -125}},
      {"cylinder, x and z tie: cap", 5, {0.3f, 0.4f, 0.1f}, {1, 0, 1}, {300, 400}},
      {"cylinder side", 5, {0.3f, 0.4f, 0.1f}, {1, 0, 0}, {500 * std::atan2(300.0f, 400.0f), 100}},
      {"type 0", 0, {0.5f, 0.25f, 2}, {0, 0, 1}, {0, 0}},
      {"type 3", 3, {0.5f, 0.25f, 2}, {0, 0, 1}, {0, 0}},
      {"type 7", 7, {0.5f, 0.25f, 2}, {0, 0, 1}, {0, 0}},
  };
  for (const ProjectionRow& row : rows) {
    SCOPED_TRACE(row.name);
    OrbMappingOperatorInfo mapping;
    mapping.mappingType = row.mappingType;
    std::vector<float> uv = {-1, -1};
    SurfacicTranslator::GenerateTexCoords(mapping, row.position.data(), 1, row.normal.data(), 1, uv.data());
    EXPECT_FLOAT_EQ(uv[0], row.expected[0]);
    EXPECT_FLOAT_EQ(uv[1], row.expected[1]);
  }
}

// The projection moves points with its translation and turns normals without
// it; only the vertices' own two floats each are written.
TEST(TexCoordGenerator, AppliesTheProjectionToPointsAndNormals) {
  OrbMappingOperatorInfo mapping;
  mapping.mappingType = 4;
  // Turns x onto y (and y onto -x), then moves by (0, 0, 100) millimetres.
  const double elements[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 100, 1};
  mapping.projection.SetElements(elements);
  const std::vector<float> positions = {0.25f, 0.5f, 0.1f, 0, 0, 0};
  const std::vector<float> normals = {1, 0, 0, 0, 0, 1};
  std::vector<float> uv(6, -7);
  SurfacicTranslator::GenerateTexCoords(mapping, positions.data(), 2, normals.data(), 2, uv.data());
  // Vertex 0: q = (-500, 250, 200) and its normal turns onto y: the y face, u = -sy * qx.
  // Vertex 1: q = (0, 0, 100), normal z: the z face.
  EXPECT_EQ(uv, (std::vector<float>{500, 200, 0, 0, -7, -7}));

  SurfacicTranslator::GenerateTexCoords(mapping, positions.data(), 0, normals.data(), 0, uv.data());
  SurfacicTranslator::GenerateTexCoords(mapping, positions.data(), -1, normals.data(), -1, uv.data());
  EXPECT_EQ(uv, (std::vector<float>{500, 200, 0, 0, -7, -7}));
}

}  // namespace
