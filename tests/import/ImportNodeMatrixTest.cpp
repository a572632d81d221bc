// A node's local transform from its translation, rotation and scale: placed as
// exactly as the same node written as a matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "ImportContext.h"

namespace {
tinygltf::Node trsNode(std::vector<double> translation, std::vector<double> rotation, std::vector<double> scale) {
  tinygltf::Node node;
  node.translation = std::move(translation);
  node.rotation = std::move(rotation);
  node.scale = std::move(scale);
  return node;
}

// The quaternion of a turn by degrees about a unit axis.
std::vector<double> turn(double degrees, double ax, double ay, double az) {
  const double half = degrees * M_PI / 360;
  return {ax * std::sin(half), ay * std::sin(half), az * std::sin(half), std::cos(half)};
}

KOVMathPoint place(const tinygltf::Node& node, KOVMathPoint p) { return ComputeNodeMatrix(node) * p; }

void expectPoint(const KOVMathPoint& p, double x, double y, double z, double tolerance) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
  EXPECT_NEAR(p.z, z, tolerance);
}
}  // namespace

TEST(ImportNodeMatrix, FarTranslationsAreExactAsInAMatrix) {
  const tinygltf::Node trs = trsNode({651234.567, 45.678, 5678901.234}, {}, {});
  tinygltf::Node matrix;
  matrix.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 651234.567, 45.678, 5678901.234, 1};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_EQ(ComputeNodeMatrix(trs).GetCoefficient(row, column),
                ComputeNodeMatrix(matrix).GetCoefficient(row, column))
          << row << ", " << column;
}

TEST(ImportNodeMatrix, RotationsOfEverySizeTurnAsTheQuaternionSays) {
  struct Case {
    const char* name;
    double degrees;
    double scale;  // of the quaternion: glTF asks for unit length, files do not always keep it
  };
  const Case cases[] = {{"tiny", 0.05, 1}, {"tiny, long quaternion", 0.05, 3}, {"a third", 120, 1},
                        {"short quaternion", 40, 0.5}, {"half turn", 180, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> q = turn(c.degrees, 0, 0, 1);
    for (double& component : q) component *= c.scale;
    const double a = c.degrees * M_PI / 180;
    // A child 100 m out along X swings counter-clockwise about Z.
    expectPoint(place(trsNode({}, q, {}), {100, 0, 0}), 100 * std::cos(a), 100 * std::sin(a), 0, 1e-9);
  }
  tinygltf::Node zero = trsNode({}, {0, 0, 0, 0}, {});
  EXPECT_TRUE(ComputeNodeMatrix(zero).IsIdentity());
}

// glTF composes translation * rotation * scale: the point is scaled, turned,
// then moved.
TEST(ImportNodeMatrix, ScaleThenRotationThenTranslation) {
  const tinygltf::Node node = trsNode({10, 20, 30}, turn(90, 1, 0, 0), {2, 3, 4});
  expectPoint(place(node, {1, 1, 1}), 10 + 2, 20 - 4, 30 + 3, 1e-12);
  const tinygltf::Node mirrored = trsNode({}, {}, {-1, 1, 1});
  expectPoint(place(mirrored, {5, 6, 7}), -5, 6, 7, 0);
}
