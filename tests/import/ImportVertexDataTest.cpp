// Vertex data beyond plain floats: colours that the host cannot carry, integer
// (quantized) attributes and sparse accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "GltfFixture.h"
#include "HostOccurrences.h"
#include "ImportRun.h"
#include "ShellCommand.h"
#include "TempDirectory.h"

using orbtest::GltfFixture;

namespace {
using namespace orbtest;
// The whole line with its newline is matched, so a change of wording in the import shows up here
// as a count of zero.
const char kColorWarning[] = "OrbGltfReader Warning: The file has vertex colours (COLOR_0), which are not imported\n";

// count occurrences of text in messages.
std::size_t countOf(const std::string& messages, const std::string& text) {
  std::size_t n = 0;
  // The search resumes one character after the last hit, so overlapping matches would count too:
  // "aa" is found twice in "aaa".
  for (std::size_t at = messages.find(text); at != std::string::npos; at = messages.find(text, at + 1)) ++n;
  return n;
}

using Triangle = std::array<KOVMathPoint, 3>;

// The triangles of an imported file in host world coordinates.
std::vector<Triangle> worldTriangles(const std::string& path) {
  // A failed import is recorded here and gives an empty list, since a function with a return value
  // cannot use ASSERT. Callers therefore check the number of triangles before they use them.
  const orbtest::ImportRun import(path, 0);
  EXPECT_TRUE(import.ok) << path << "\n" << import.messages;
  std::vector<Triangle> triangles;
  if (!import.ok) return triangles;
  for (const orbtest::Occurrence& occurrence : orbtest::FlattenOccurrences(import.Root()))
    for (const orbtest::OccurrenceFace& face : occurrence.faces)
      for (std::size_t c = 0; c + 2 < face.corners.size(); c += 3)
        triangles.push_back({face.corners[c], face.corners[c + 1], face.corners[c + 2]});
  return triangles;
}

double distance(const KOVMathPoint& a, const KOVMathPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

double extentOf(const std::vector<Triangle>& triangles) {
  // Starting from the infinities lets the first point set both bounds. An empty list would give
  // minus infinity, so the caller must rule that out.
  double low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const Triangle& t : triangles)
    for (const KOVMathPoint& p : t) {
      const double xyz[3] = {p.x, p.y, p.z};
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], xyz[axis]);
        high[axis] = std::max(high[axis], xyz[axis]);
      }
    }
  // The extent is the longest side of the axis-aligned box, not its diagonal.
  return std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
}

// Whether b is a within tolerance, corner by corner, starting at any corner
// (the winding kept).
bool sameTriangle(const Triangle& a, const Triangle& b, double tolerance) {
  // Each start rotates b against a: (q, r, p) matches (p, q, r) at start 2, while the reversed
  // order (p, r, q) matches at no start when the corners are distinct.
  for (int start = 0; start < 3; ++start) {
    bool same = true;
    for (int c = 0; c < 3 && same; ++c) same = distance(a[c], b[(start + c) % 3]) <= tolerance;
    if (same) return true;
  }
  return false;
}

// Both files show the same triangles in the world, in any order, each corner
// within relative times the original's extent.
void expectSameWorldGeometry(const std::string& original, const std::string& other, double relative) {
  const std::vector<Triangle> expected = worldTriangles(original);
  std::vector<Triangle> actual = worldTriangles(other);
  // With equal counts and each match used up once, no unmatched expected triangle also means no
  // surplus triangle in the other file.
  ASSERT_EQ(actual.size(), expected.size()) << other;
  ASSERT_FALSE(expected.empty());
  // The tolerance follows the size of the model: at 1/8192, an extent of 1000 allows each corner
  // to be off by about 0.12.
  const double tolerance = relative * extentOf(expected);
  std::size_t unmatched = 0;
  for (const Triangle& t : expected) {
    // Takes the first candidate within tolerance, not the nearest. The search is quadratic in the
    // number of triangles, which suits small models.
    const auto found = std::find_if(actual.begin(), actual.end(),
                                    [&](const Triangle& candidate) { return sameTriangle(t, candidate, tolerance); });
    if (found == actual.end()) {
      ++unmatched;
      continue;
    }
    *found = actual.back();
    // The matched triangle has been overwritten by the last one and is now dropped, so a triangle
    // that occurs twice in the original needs two partners in the other file.
    actual.pop_back();
  }
  EXPECT_EQ(unmatched, 0u) << other << " against " << original << ", tolerance " << tolerance;
}

std::string quantizedFixture(const char* name) { return std::string(ORB_FIXTURE_DIR) + "/quantized/" + name; }
}  // namespace

TEST(ImportVertexData, VertexColoursAreReportedOncePerFile) {
  for (const bool withColors : {false, true}) {
    GltfFixture f;
    const int positions = f.AddFloats(orbtest::kTrianglePositions, "VEC3");
    const int colors = f.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1}, "VEC3");
    nlohmann::json attributes = {{"POSITION", positions}};
    if (withColors) attributes["COLOR_0"] = colors;
    f.AddMesh(attributes);
    f.AddMesh(attributes);
    // Mesh 0 gets a second primitive, so the colours occur in three primitives over two meshes and
    // two nodes. A warning given per primitive, mesh or node would be counted more than once.
    f.doc["meshes"][0]["primitives"].push_back({{"attributes", attributes}});
    f.AddScene({f.AddNode({{"mesh", 0}}), f.AddNode({{"mesh", 1}})});
    const std::string path = f.Write("colours.gltf");
    const orbtest::ImportRun import(path);
    ASSERT_TRUE(import.ok) << import.messages;
    EXPECT_EQ(countOf(import.messages, kColorWarning), withColors ? 1u : 0u) << import.messages;
    // The same file imported at verbosity 0 must give no message at all, with or without colours.
    EXPECT_EQ(orbtest::ImportRun(path, 0).messages, "");
  }
}

// Quantized copies of a model of ours, made with gltfpack: integer positions
// (plain and normalized) scaled back by their node matrices, byte normals.
TEST(ImportVertexData, QuantizedGeometryLandsWhereItsFloatOriginalDoes) {
  // The allowed error is 1/8192 of the model's extent, which leaves room for the rounding of
  // integer positions but not for a missed node matrix.
  for (const char* copy : {"quantized.gltf", "quantized-normalized.gltf"})
    expectSameWorldGeometry(quantizedFixture("sample.gltf"), quantizedFixture(copy), 1.0 / (1 << 13));
}

TEST(ImportVertexData, GltfpackCopiesOfSharedSamplesMatchTheirOriginals) {
  const std::filesystem::path models = std::filesystem::path(ORB_SHARED_DIR) / "samples" / "models";
  if (!std::filesystem::is_directory(models)) GTEST_SKIP() << models << " is absent";
  // The shell's command -v ends with a nonzero status when the tool is not on the path.
  if (RunShellCommand("command -v gltfpack").status != 0) GTEST_SKIP() << "gltfpack is not installed";
  const orbtest::TempDirectory directory;
  for (const char* sample : {"Box/glTF/Box.gltf", "Duck/glTF/Duck.gltf"}) {
    SCOPED_TRACE(sample);
    // Both samples write to the same copy, so each comparison has to be done before the next one
    // is packed.
    const std::string original = (models / sample).string(), copy = directory.File("quantized.gltf");
    // Paths are quoted against spaces and other shell characters, and standard error is joined to
    // the output so that a failed run explains itself in the assertion below.
    const ShellCommandResult packed =
        RunShellCommand("gltfpack -i " + ShellQuoted(original) + " -o " + ShellQuoted(copy) + " 2>&1");
    ASSERT_EQ(packed.status, 0) << packed.output;
    expectSameWorldGeometry(original, copy, 1.0 / (1 << 13));
  }
}

TEST(ImportVertexData, SparseValuesAreApplied) {
  // Positions without a buffer view: zeros, then the sparse values.
  GltfFixture f;
  // Vertices 1 and 2 are replaced and vertex 0 stays zero, which gives (0, 0, 0), (1, 0, 0), (0,
  // 1, 0).
  const std::vector<uint8_t> indices = {1, 2};
  const std::vector<float> values = {1, 0, 0, 0, 1, 0};
  // The 24 bytes are two VEC3 values of three 4-byte floats.
  const int indexView = f.AddView(indices.data(), indices.size()), valueView = f.AddView(values.data(), 24);
  // This accessor is written by hand and is the first in the document, hence POSITION 0 below.
  f.doc["accessors"].push_back({{"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
                                {"sparse",
                                 {{"count", 2},
                                  {"indices", {{"bufferView", indexView}, {"componentType", 5121}}},
                                  {"values", {{"bufferView", valueView}}}}}});
  f.AddMesh({{"POSITION", 0}});
  f.AddScene({f.AddNode({{"mesh", 0}})});
  const std::vector<Triangle> triangles = worldTriangles(f.Write("sparse.gltf"));
  ASSERT_EQ(triangles.size(), 1u);
  // glTF (x, y, z) in metres lands at host (1000 z, 1000 x, 1000 y).
  const Triangle expected = {KOVMathPoint(0, 0, 0), KOVMathPoint(0, 1000, 0), KOVMathPoint(0, 0, 1000)};
  // A tolerance of 0 is possible because zeros and ones times 1000 are exact.
  EXPECT_TRUE(sameTriangle(triangles[0], expected, 0));

  const std::filesystem::path sample =
      std::filesystem::path(ORB_SHARED_DIR) / "samples/models/SimpleSparseAccessor/glTF/SimpleSparseAccessor.gltf";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << sample << " is absent";
  // Starting at minus infinity makes an import without triangles fail the comparison below.
  double highest = -INFINITY;
  for (const Triangle& t : worldTriangles(sample.string()))
    for (const KOVMathPoint& p : t) highest = std::max(highest, p.z);
  EXPECT_EQ(highest, 4000);  // its sparse values lift y up to 4
}
