// How a node's transform is written: the identity as nothing, matrices that
// validators accept (or that cannot be split) as "matrix", and scaled rotations,
// such as an imported hierarchy's factor 1000, as translation, rotation and scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include <tiny_gltf.h>

#include "DocumentAssembly.h"
#include "GltfValidator.h"
#include "ImportRun.h"
#include "KOVSupport.h"
#include "KOVUnicodeString.h"
#include "OrbExportToGltf.h"
#include "TempDirectory.h"

namespace {
using namespace orbtest;
using Matrix = std::array<double, 16>;

// translation * turn about axis by degrees * scale, column-major, built in double.
Matrix Placed(std::array<double, 3> axis, double degrees, std::array<double, 3> scale,
              std::array<double, 3> translation = {0.25, -1.5, 3}) {
  // The axis may have any length but must not be zero: (1, 2, 3) is divided by the square root of
  // 14, while a zero axis would fill the matrix with NaN.
  const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  for (double& a : axis) a /= length;
  const double angle = degrees * M_PI / 180, c = std::cos(angle), s = std::sin(angle);
  Matrix m{};
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) {
      // Row 0 and column 1 give k = 2. On the diagonal k is 3, 1 or -1, so the conditional below
      // must keep axis[k] from being read there.
      const int k = 3 - row - column;  // the third axis when row and column differ
      // The minus sign falls on (row 0, column 1), (1, 2) and (2, 0), which makes a positive angle
      // turn counter-clockwise about the axis.
      const double sign = (row + 1) % 3 == column ? -1 : 1;
      const double turn = (1 - c) * axis[row] * axis[column] + (row == column ? c : sign * s * axis[k]);
      // The scale multiplies whole columns, so it acts before the turn. Rounding to float leaves
      // the columns only nearly perpendicular and of nearly the intended length, which is why the
      // comparisons below need tolerances.
      m[4 * column + row] = static_cast<float>(turn * scale[column]);
    }
  for (int row = 0; row < 3; ++row) m[12 + row] = static_cast<float>(translation[row]);
  m[15] = 1;
  return m;
}

// m with column 1 leaning towards column 0.
Matrix Sheared(Matrix m) {
  // For a turn with scale 1000 the dot product of columns 0 and 1 becomes about 500000 instead of
  // 0, and no rotation with a scale per axis can reproduce that.
  for (int row = 0; row < 3; ++row) m[4 + row] += 0.5f * m[row];
  return m;
}

// The column-major matrix of "translation", "rotation" and "scale".
std::array<double, 16> Recomposed(const tinygltf::Node& node) {
  const double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
  // Indexed as r[column][row], so each inner list is a column of the rotation. The formula holds
  // only for a unit quaternion.
  const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                          {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                          {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
  std::array<double, 16> m{};
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) m[4 * column + row] = r[column][row] * node.scale[column];
  for (int row = 0; row < 3; ++row) m[12 + row] = node.translation[row];
  m[15] = 1;
  return m;
}

enum class Written { nothing, matrix, trs };

struct Case {
  const char* name;
  Matrix m;
  Written written;
  // Signed, so a mirror is expected on one particular axis, although a different rotation could
  // move the minus sign to another.
  std::array<double, 3> scale;  // expected when written as trs
};

TEST(NodeTransform, WritesEachMatrixInTheFormThatValidates) {
  const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Matrix projective = Placed({1, 2, 3}, 40, {2, 2, 2});
  // An affine matrix has 1 here, and translation, rotation and scale have no place for another
  // value.
  projective[15] = 3;
  // The rotations reach different branches of a matrix-to-quaternion conversion: the half turn has
  // w = 0, and 120 degrees about (1, 1, 1) merely permutes the axes, so its diagonal is zero.
  const Case cases[] = {
      {"identity", identity, Written::nothing, {}},
      {"rotation only", Placed({1, 2, 3}, 40, {1, 1, 1}), Written::matrix, {}},
      {"mirror only", Placed({0, 0, 1}, 30, {1, -1, 1}), Written::matrix, {}},
      {"rotation with scale 1000", Placed({1, 2, 3}, 40, {1000, 1000, 1000}), Written::trs, {1000, 1000, 1000}},
      {"half turn with scale 1000", Placed({1, 1, 0}, 180, {1000, 1000, 1000}), Written::trs, {1000, 1000, 1000}},
      {"quarter turns with scale 1000", Placed({1, 1, 1}, 120, {1000, 1000, 1000}), Written::trs, {1000, 1000, 1000}},
      {"non-uniform scale", Placed({-1, 0, 2}, -75, {2, 3, 0.5}), Written::trs, {2, 3, 0.5}},
      {"scale without rotation", Placed({0, 0, 1}, 0, {0.001, 0.001, 0.001}), Written::trs, {0.001, 0.001, 0.001}},
      {"mirror with scale 1000", Placed({0, 0, 1}, 30, {1000, -1000, 1000}), Written::trs, {1000, -1000, 1000}},
      {"shear", Sheared(Placed({1, 2, 3}, 40, {1000, 1000, 1000})), Written::matrix, {}},
      {"projective", projective, Written::matrix, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tinygltf::Node node;
    SetNodeTransform(c.m.data(), node);
    // Compared exactly, since a matrix that is kept must come through unchanged.
    if (c.written == Written::matrix)
      EXPECT_EQ(node.matrix, std::vector<double>(c.m.begin(), c.m.end()));
    else
      EXPECT_TRUE(node.matrix.empty());
    // glTF does not allow a node to have both a matrix and the separate properties.
    if (c.written != Written::trs) {
      EXPECT_TRUE(node.translation.empty() && node.rotation.empty() && node.scale.empty());
      continue;
    }
    // The sizes are asserted because the code below and Recomposed index these vectors unchecked.
    ASSERT_EQ(node.translation.size(), 3u);
    ASSERT_EQ(node.rotation.size(), 4u);
    ASSERT_EQ(node.scale.size(), 3u);
    const double* q = node.rotation.data();
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1, 1e-12);
    // The tolerance is relative: 1e-3 for a scale of 1000, 1e-9 for 0.001.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(node.scale[axis], c.scale[axis], 1e-6 * std::fabs(c.scale[axis]));
    const std::array<double, 16> recomposed = Recomposed(node);
    // Elements 0 to 11 grow with the scale and so does their tolerance; the translation and the
    // last element keep 1e-6.
    const double size = std::fabs(c.scale[0]);
    for (int k = 0; k < 16; ++k)
      EXPECT_NEAR(recomposed[k], c.m[k], 1e-6 * (k < 12 ? size : 1)) << "element " << k;
  }
}

// An imported file carries the import's factor 1000 in every occurrence matrix;
// exported again, it must still validate.
TEST(NodeTransform, ReexportedFileValidates) {
  const std::filesystem::path input = "/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";
  if (!std::filesystem::exists(input)) GTEST_SKIP() << input << " is not installed";
  if (!ValidatorAvailable()) GTEST_SKIP() << "the glTF validator is not installed";
  const orbtest::ImportRun imported(input.string());
  ASSERT_TRUE(imported.ok) << imported.messages;
  const orbtest::TempDirectory directory;
  const std::string output = directory.File("engine.glb");
  OrbGltfExportSettings settings;
  settings.writeBinary = true;
  OrbExportToGltf exporter;
  KOVSupport support;
  testing::internal::CaptureStdout();
  const long status = exporter.Export(KOVUnicodeString(output.c_str()), imported.Root(), support, settings);
  // Fetching the text also ends the capture, so it comes before the assertion that may leave the
  // test.
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0) << printed;
  ExpectValidGltf(output);
}
}  // namespace
