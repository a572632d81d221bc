// The tests' reference reader of glTF files, on small documents of our own:
// placements, accessor decoding, primitive modes and the colours at a
// triangle's centroid; then the comparison that the sweep builds on it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GltfFixture.h"
#include "PngFixture.h"
#include "ReferenceCompare.h"

using orbtest::GltfFixture;
using nlohmann::json;
using namespace orbtest;

namespace {

// Writes small glTF documents through a fixture, reads them back with ReadReferenceScene and holds
// triangles, shown material values, traits and problems against values worked out by hand. Helpers
// build the recurring documents: a triangle under one or two nodes, one with positions of a given
// component type, and one shaded by a two-texel image. The comparison tests need no file: they
// build scenes in memory, derive the re-imported one with turned, spoil it in one respect and
// count what CompareWithOriginal reports.
void expectCorners(const std::array<Point3, 3>& corners, const std::array<Point3, 3>& expected, double tolerance) {
  // Corners are compared by index, so a triangle that starts at another corner or is turned over
  // fails, even if it covers the same area.
  for (std::size_t k = 0; k < 3; ++k)
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_NEAR(corners[k][c], expected[k][c], tolerance) << "corner " << k << " axis " << c;
}

// The triangle (0,0,0), (1,0,0), (0,1,0) under node, itself under parent when given.
ReferenceScene placedTriangle(const json& node, const json& parent = nullptr) {
  GltfFixture f;
  // The mesh goes into a copy, so a case needs to give only the transform of its node.
  json placed = node;
  placed["mesh"] = f.AddMesh({{"POSITION", f.AddFloats(orbtest::kTrianglePositions, "VEC3")}});
  const int child = f.AddNode(placed);
  // A json made from nullptr is null; that is how a case says that the node is itself the root of
  // the scene.
  if (parent.is_null()) {
    f.AddScene({child});
  } else {
    json outer = parent;
    outer["children"] = {child};
    f.AddScene({f.AddNode(outer)});
  }
  return ReadReferenceScene(f.Write("placed.gltf"));
}

// Sine and cosine of 45 degrees: a quaternion holds half the angle, so (0, kHalf, 0, kHalf) turns
// by 90 degrees about Y and takes (1, 0, 0) to (0, 0, -1).
const double kHalf = std::sqrt(0.5);

TEST(ReferenceReader, PlacesNodesInDoublePrecision) {
  const double tiny = 0.05 * std::numbers::pi / 180;  // a turn of 0.05 degrees about Z
  // In the case with all three parts, (0, 1, 0) is scaled to (0, 3, 0), turned to (-3, 0, 0) and
  // moved to (7, 0, 0); another order would end elsewhere. The matrix case writes the same
  // placement as columns, so its corners are the same. The quaternion (0, 2, 0, 2) must be
  // normalized first, or it would scale the triangle as well.
  const struct {
    const char* name;
    json node, parent;
    std::array<Point3, 3> corners;
  } cases[] = {
      {"far translation",
       {{"translation", {651234.567, 45.678, 5678901.234}}},
       nullptr,
       {{{651234.567, 45.678, 5678901.234}, {651235.567, 45.678, 5678901.234}, {651234.567, 46.678, 5678901.234}}}},
      {"quarter turn about Y", {{"rotation", {0, kHalf, 0, kHalf}}}, nullptr, {{{0, 0, 0}, {0, 0, -1}, {0, 1, 0}}}},
      {"quaternion not of unit length", {{"rotation", {0, 2, 0, 2}}}, nullptr, {{{0, 0, 0}, {0, 0, -1}, {0, 1, 0}}}},
      {"tiny turn under a far parent",
       {{"translation", {100, 0, 0}}},
       {{"rotation", {0, 0, std::sin(tiny / 2), std::cos(tiny / 2)}}},
       {{{100 * std::cos(tiny), 100 * std::sin(tiny), 0},
         {101 * std::cos(tiny), 101 * std::sin(tiny), 0},
         {100 * std::cos(tiny) - std::sin(tiny), 100 * std::sin(tiny) + std::cos(tiny), 0}}}},
      {"translation, rotation, scale in that order",
       {{"translation", {10, 0, 0}}, {"rotation", {0, 0, kHalf, kHalf}}, {"scale", {2, 3, 4}}},
       nullptr,
       {{{10, 0, 0}, {10, 2, 0}, {7, 0, 0}}}},
      {"matrix, column by column",
       {{"matrix", {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 10, 0, 0, 1}}},
       nullptr,
       {{{10, 0, 0}, {10, 2, 0}, {7, 0, 0}}}},
      {"child under parent", {{"scale", {2, 2, 2}}}, {{"translation", {1, 0, 0}}}, {{{1, 0, 0}, {3, 0, 0}, {1, 2, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReferenceScene scene = placedTriangle(c.node, c.parent);
    ASSERT_TRUE(scene.loaded) << scene.error;
    ASSERT_EQ(scene.triangles.size(), 1u);
    // Near 5.7 million a float steps by 0.5 and a double by about 9.3e-10, so this tolerance fails
    // any placement that passes through single precision.
    expectCorners(scene.triangles[0].corners, c.corners, 1e-9);
  }
}

TEST(ReferenceReader, ReadsTheDefaultSceneAndSurvivesNodeCycles) {
  GltfFixture f;
  const int mesh = f.AddMesh({{"POSITION", f.AddFloats(orbtest::kTrianglePositions, "VEC3")}});
  // Nodes are numbered in the order they are added, so this one names node 1 as its child before
  // that node exists, and node 1 closes the loop.
  f.AddNode({{"mesh", mesh}, {"children", {1}}});
  f.AddNode({{"translation", {5, 0, 0}}, {"mesh", mesh}, {"children", {0}}});
  f.AddScene({1});
  f.AddScene({0});
  // Picks the second scene, whose root is node 0; a reader that takes the first scene would start
  // at node 1.
  f.doc["scene"] = 1;
  const ReferenceScene scene = ReadReferenceScene(f.Write("cycle.gltf"));
  ASSERT_TRUE(scene.loaded) << scene.error;
  ASSERT_EQ(scene.triangles.size(), 2u);  // node 0, then node 1 under it; node 0 again is its own ancestor
  expectCorners(scene.triangles[1].corners, {{{5, 0, 0}, {6, 0, 0}, {5, 1, 0}}}, 0);
  // This line tells the two scenes apart: starting at node 1 would also give two triangles, the
  // second again at x = 5, but would name node 1 as its own ancestor.
  EXPECT_EQ(scene.problems, std::vector<std::string>{"node 0 is its own ancestor"});
}

// A triangle whose positions are given as raw bytes of a component type.
template <class T>
std::array<Point3, 3> positionsAs(const std::vector<T>& values, int componentType, bool normalized) {
  GltfFixture f;
  const int accessor = f.AddValues(values, componentType, "VEC3", normalized);
  f.AddScene({f.AddNode({{"mesh", f.AddMesh({{"POSITION", accessor}})}})});
  const ReferenceScene scene = ReadReferenceScene(f.Write("decoded.gltf"));
  // The message is evaluated only when the expectation fails, so problems[0] is read only if there
  // is one.
  EXPECT_TRUE(scene.problems.empty()) << scene.problems[0];
  // Without exactly one triangle the corners are all zero, which matches none of the expected
  // sets, so the caller fails too.
  return scene.triangles.size() == 1 ? scene.triangles[0].corners : std::array<Point3, 3>{};
}

TEST(ReferenceReader, DecodesComponentsAsGltfDefinesThem) {
  const std::array<Point3, 3> unit = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  // A normalized unsigned value is divided by the largest of its type, so 255 gives exactly 1 here
  // and 65535 does below.
  expectCorners(positionsAs<uint8_t>({255, 0, 0, 0, 255, 0, 0, 0, 255}, 5121, true), unit, 1e-12);
  expectCorners(positionsAs<uint16_t>({65535, 0, 0, 0, 65535, 0, 0, 0, 65535}, 5123, true), unit, 1e-12);
  // Signed values are divided by 127 and held at -1 from below: -127 gives -1, and -128, which
  // would give -1.008, gives -1 as well.
  const auto bytes = positionsAs<int8_t>({127, -127, -128, 0, 0, 0, 0, 0, 0}, 5120, true);
  expectCorners(bytes, {{{1, -1, -1}, {0, 0, 0}, {0, 0, 0}}}, 1e-12);
  // Quantized positions without normalization keep their integer values.
  const auto shorts = positionsAs<int16_t>({1000, -2000, 3, 0, 0, 0, 0, 0, 0}, 5122, false);
  expectCorners(shorts, {{{1000, -2000, 3}, {0, 0, 0}, {0, 0, 0}}}, 0);
}

TEST(ReferenceReader, FollowsStridesAndAppliesSparseValues) {
  GltfFixture f;
  // Positions interleaved with a fourth float that is not theirs.
  const std::vector<float> interleaved = {0, 0, 0, 9, 1, 0, 0, 9, 0, 1, 0, 9};
  // Each vertex takes 16 bytes, of which the accessor reads 12. A reader that ignored the stride
  // would take (9, 1, 0) for the second vertex.
  const int strided = f.AddAccessor(f.AddView(interleaved.data(), interleaved.size() * 4, 16), 5126, 3, "VEC3");
  // The sparse part replaces one element, index 2, so only the third corner becomes (4, 4, 4).
  const std::vector<uint16_t> at = {2};
  const std::vector<float> replaced = {4, 4, 4};
  const json sparse = {{"count", 1},
                       {"indices", {{"bufferView", f.AddView(at.data(), 2)}, {"componentType", 5123}}},
                       {"values", {{"bufferView", f.AddView(replaced.data(), 12)}}}};
  const int overView = f.AddFloats(orbtest::kTrianglePositions, "VEC3");
  f.doc["accessors"][overView]["sparse"] = sparse;
  // Without a bufferView an accessor starts as zeros, and the sparse value is laid over them.
  f.doc["accessors"].push_back({{"componentType", 5126}, {"count", 3}, {"type", "VEC3"}, {"sparse", sparse}});
  const int overZeros = static_cast<int>(f.doc["accessors"].size()) - 1;
  std::vector<int> nodes;
  for (int accessor : {strided, overView, overZeros})
    nodes.push_back(f.AddNode({{"mesh", f.AddMesh({{"POSITION", accessor}})}}));
  f.AddScene(nodes);
  const ReferenceScene scene = ReadReferenceScene(f.Write("sparse.gltf"));
  ASSERT_TRUE(scene.loaded) << scene.error;
  // The count can be wrong without a recorded problem, so the message looks before it reads the
  // first one.
  ASSERT_EQ(scene.triangles.size(), 3u) << (scene.problems.empty() ? "" : scene.problems[0]);
  expectCorners(scene.triangles[0].corners, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, 0);
  expectCorners(scene.triangles[1].corners, {{{0, 0, 0}, {1, 0, 0}, {4, 4, 4}}}, 0);
  // Two corners coincide here; the reader must still return such a triangle of no area.
  expectCorners(scene.triangles[2].corners, {{{0, 0, 0}, {0, 0, 0}, {4, 4, 4}}}, 0);
}

TEST(ReferenceReader, TurnsStripsAndFansIntoTrianglesAndLeavesPointsAndLinesOut) {
  // Vertices 0 to 3 are (0,0), (1,0), (0,1) and (1,1). As a strip they give 0 1 2 and then 1 3 2,
  // swapped so that both face the same way; as a fan they give 1 2 0 and 2 3 0, with the shared
  // vertex last.
  const std::vector<float> square = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  const struct {
    int mode;
    std::vector<std::array<Point3, 3>> triangles;
  } cases[] = {
      {5, {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}}},
      {6, {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}}, {{{0, 1, 0}, {1, 1, 0}, {0, 0, 0}}}}},
      {0, {}},
      {1, {}},
      {3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    GltfFixture f;
    f.AddScene({f.AddNode({{"mesh", f.AddMesh({{"POSITION", f.AddFloats(square, "VEC3")}}, -1, c.mode)}})});
    const ReferenceScene scene = ReadReferenceScene(f.Write("modes.gltf"));
    ASSERT_EQ(scene.triangles.size(), c.triangles.size());
    for (std::size_t t = 0; t < c.triangles.size(); ++t) expectCorners(scene.triangles[t].corners, c.triangles[t], 0);
  }
}

// sRGB 188 decodes to about 0.5029 linear.
const float kMid = SrgbToLinear(188 / 255.0f);

// One triangle whose corners all have the coordinates uv (so its centroid
// has them), under material, with a 2 x 1 image: red (188, 0, 0) on the left
// and blue-green (0, 128, 188) on the right.
ReferenceScene shadedTriangle(const std::array<float, 2>& uv, const json& material,
                              const json& sampler = json::object(), const std::vector<float>& colours = {}) {
  GltfFixture f;
  // The second set always points at the centre of the right texel, so a lookup through it shows
  // the right colour whatever uv is.
  json attributes = {{"POSITION", f.AddFloats(orbtest::kTrianglePositions, "VEC3")},
                     {"TEXCOORD_0", f.AddFloats({uv[0], uv[1], uv[0], uv[1], uv[0], uv[1]}, "VEC2")},
                     {"TEXCOORD_1", f.AddFloats({0.75f, 0.5f, 0.75f, 0.5f, 0.75f, 0.5f}, "VEC2")}};
  if (!colours.empty()) attributes["COLOR_0"] = f.AddFloats(colours, "VEC4");
  f.AddScene({f.AddNode({{"mesh", f.AddMesh(attributes, -1, 4, material.is_null() ? -1 : 0)}})});
  if (!material.is_null()) f.doc["materials"] = {material};
  f.doc["images"] = {{{"uri", orbtest::PngDataUri(2, 1, 3, {188, 0, 0, 0, 128, 188})}}};
  // An empty sampler leaves wrapping at glTF's default, which is to repeat.
  f.doc["samplers"] = {sampler};
  f.doc["textures"] = {{{"source", 0}, {"sampler", 0}}};
  const ReferenceScene scene = ReadReferenceScene(f.Write("shaded.gltf"));
  EXPECT_EQ(scene.triangles.size(), 1u);
  return scene;
}

json baseTexture(const json& transform = nullptr) {
  json info = {{"index", 0}};
  // The transform belongs to the reference to the texture, not to the texture; without one the
  // extension is left out altogether.
  if (!transform.is_null()) info["extensions"] = {{"KHR_texture_transform", transform}};
  return {{"pbrMetallicRoughness", {{"baseColorTexture", info}}}};
}

TEST(ReferenceReader, LooksTheBaseColourTexelUpUnderWrapsAndTransforms) {
  const Colour3 left = {kMid, 0, 0}, right = {0, SrgbToLinear(128 / 255.0f), kMid};
  // Texel centres lie at u = 0.25 and 0.75, where filtering gives one texel alone. Repeating takes
  // 1.25 to 0.25, mirroring takes it to 0.75 and 2.25 back to 0.25. The quarter turn takes (0.75,
  // 0.25) to u = 0.25; turned the other way it would be -0.25, which repeats to 0.75 and shows the
  // right texel. The last case averages linear values: red is 0.25, where the mean of the stored
  // values, 94, would decode to about 0.11.
  const struct {
    const char* name;
    std::array<float, 2> uv;
    json sampler, transform;
    Colour3 shown;
  } cases[] = {
      {"left texel", {0.25f, 0.5f}, json::object(), nullptr, left},
      {"right texel", {0.75f, 0.5f}, json::object(), nullptr, right},
      {"repeated", {1.25f, 0.5f}, json::object(), nullptr, left},
      {"clamped to the edge", {1.25f, 0.5f}, {{"wrapS", 33071}}, nullptr, right},
      {"mirrored", {1.25f, 0.5f}, {{"wrapS", 33648}}, nullptr, right},
      {"mirrored twice", {2.25f, 0.5f}, {{"wrapS", 33648}}, nullptr, left},
      {"offset", {0.25f, 0.5f}, json::object(), {{"offset", {0.5, 0}}}, right},
      {"scaled", {0.25f, 0.5f}, json::object(), {{"scale", {3, 1}}}, right},
      {"turned a quarter", {0.75f, 0.25f}, json::object(), {{"rotation", std::numbers::pi / 2}}, left},
      {"another set of coordinates", {0.25f, 0.5f}, json::object(), {{"texCoord", 1}}, right},
      {"between two texels, filtered in linear terms",
       {0.5f, 0.5f},
       json::object(),
       nullptr,
       {kMid / 2, SrgbToLinear(128 / 255.0f) / 2, kMid / 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReferenceScene scene = shadedTriangle(c.uv, baseTexture(c.transform), c.sampler);
    // The helper's own check does not stop the test, so this one must, before the triangle is
    // indexed.
    ASSERT_EQ(scene.triangles.size(), 1u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(scene.triangles[0].shown.baseColour[k], c.shown[k], 1e-5);
  }
}

TEST(ReferenceReader, MultipliesFactorsTexelsAndVertexColours) {
  const json material = {{"pbrMetallicRoughness",
                          {{"baseColorFactor", {0.5, 1, 1, 1}},
                           {"baseColorTexture", {{"index", 0}}},
                           {"metallicFactor", 0.5},
                           {"roughnessFactor", 0.25},
                           {"metallicRoughnessTexture", {{"index", 0}}}}},
                         {"emissiveFactor", {1, 0.5, 0.5}},
                         {"emissiveTexture", {{"index", 0}}}};
  // The lookup hits the right texel, (0, 128, 188). at(0) throws if the reader found no triangle,
  // and the triangle is copied out before the temporary scene goes away.
  const ReferenceTriangle textured = shadedTriangle({0.75f, 0.5f}, material).triangles.at(0);
  const float green = SrgbToLinear(128 / 255.0f);
  EXPECT_NEAR(textured.shown.baseColour[1], green, 1e-5);
  EXPECT_NEAR(textured.shown.metallic, 0.5f * 188 / 255, 1e-5);    // blue, not decoded
  EXPECT_NEAR(textured.shown.roughness, 0.25f * 128 / 255, 1e-5);  // green
  EXPECT_NEAR(textured.shown.emissive[2], 0.5f * kMid, 1e-5);
  // Traits are compared as a whole set of bits: the base colour and metallic-roughness textures
  // must add none.
  EXPECT_EQ(textured.traits, kEmissiveTexture);

  const ReferenceTriangle tinted =
      shadedTriangle({0.75f, 0.5f}, material, json::object(), {0.5, 0.5, 0.5, 1, 0.5, 0.5, 0.5, 1, 0.5, 0.5, 0.5, 1})
          .triangles.at(0);
  EXPECT_NEAR(tinted.shown.baseColour[1], 0.5f * green, 1e-5);
  EXPECT_EQ(tinted.traits, kEmissiveTexture | kVertexColours);

  // Without a material glTF's default applies: white, fully metallic and rough, no emission. The
  // trait records that these values come from no material in the file.
  const ReferenceTriangle plain = shadedTriangle({0.75f, 0.5f}, nullptr).triangles.at(0);
  EXPECT_EQ(plain.shown.baseColour, (Colour3{1, 1, 1}));
  EXPECT_EQ(plain.shown.metallic, 1);
  EXPECT_EQ(plain.shown.roughness, 1);
  EXPECT_EQ(plain.shown.emissive, (Colour3{0, 0, 0}));
  EXPECT_EQ(plain.traits, kNoMaterial);

  EXPECT_EQ(shadedTriangle({0, 0}, baseTexture({{"texCoord", 1}})).triangles.at(0).traits, kOtherTexCoordSet);
}

TEST(ReferenceReader, ReadsAFileWhoseImageItCannotDecode) {
  GltfFixture f = {};
  f.AddScene({f.AddNode({{"mesh", f.AddMesh({{"POSITION", f.AddFloats(orbtest::kTrianglePositions, "VEC3")},
                                             {"TEXCOORD_0", f.AddFloats({0, 0, 1, 0, 0, 1}, "VEC2")}},
                                            -1, 4, 0)}})});
  f.doc["materials"] = {baseTexture()};
  // Four bytes that are no PNG. The failure to decode must not fail the load; it is told by a
  // trait of the triangle that would show the image.
  f.doc["images"] = {{{"uri", "data:image/png;base64," + orbtest::Base64({1, 2, 3, 4})}}};
  f.doc["textures"] = {{{"source", 0}}};
  const ReferenceScene scene = ReadReferenceScene(f.Write("undecoded.gltf"));
  ASSERT_TRUE(scene.loaded) << scene.error;
  ASSERT_EQ(scene.triangles.size(), 1u);
  EXPECT_EQ(scene.triangles[0].traits, kUndecodedImage);
}

// Scenes built directly, for the comparison.
ReferenceTriangle triangle(const std::array<Point3, 3>& corners, Colour3 base = {1, 1, 1}, unsigned traits = 0) {
  ReferenceTriangle t;
  t.corners = corners;
  t.shown.baseColour = base;
  t.traits = traits;
  return t;
}

ReferenceScene sceneOf(std::vector<ReferenceTriangle> triangles) {
  ReferenceScene scene;
  // Set by hand, since no reader has run to set it.
  scene.loaded = true;
  scene.triangles = std::move(triangles);
  return scene;
}

// The original after a round trip: turned, in another order, each triangle
// starting at another corner, and each corner moved by shift.
ReferenceScene turned(const ReferenceScene& original, const Point3& shift = {0, 0, 0}) {
  ReferenceScene out = original;
  std::reverse(out.triangles.begin(), out.triangles.end());
  for (ReferenceTriangle& t : out.triangles) {
    // Moving each corner on by one, (a, b, c) to (b, c, a), keeps the side the triangle faces; a
    // swap of two would not.
    std::rotate(t.corners.begin(), t.corners.begin() + 1, t.corners.end());
    for (Point3& p : t.corners) {
      p = FileAfterRoundTrip(p);
      // The shift is added after the turn, so its axes are those of the turned file and not those
      // of the original.
      for (std::size_t k = 0; k < 3; ++k) p[k] += shift[k];
    }
  }
  return out;
}

const Colour3 kRed = {0.8f, 0, 0}, kGreen = {0, 0.8f, 0};

TEST(ReferenceCompare, MatchesTrianglesOneToOneModuloTheQuarterTurn) {
  // Extent: the diagonal of the box from (0, 0, 0) to (3, 4, 0), 5.
  const ReferenceScene original = sceneOf({triangle({{{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}}, kRed),
                                           triangle({{{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}}, kGreen),
                                           triangle({{{3, 4, 0}, {3, 0, 0}, {0, 4, 0}}}, kRed)});
  EXPECT_EQ(CompareWithOriginal(original, turned(original)).count, 0u);
  // At this extent the tolerance lies between a shift of 3e-5, which still matches, and the 6e-5
  // of the next check, which does not.
  EXPECT_EQ(CompareWithOriginal(original, turned(original, {3e-5, 0, 0})).count, 0u);
  const RoundTripDifferences moved = CompareWithOriginal(original, turned(original, {0, 6e-5, 0}));
  EXPECT_EQ(moved.count, 6u);  // three not found, three not there
  // The quarter turn is expected, not merely allowed: a scene compared with itself differs.
  EXPECT_NE(CompareWithOriginal(original, original).count, 0u);

  ReferenceScene flipped = turned(original);
  std::swap(flipped.triangles[0].corners[0], flipped.triangles[0].corners[1]);  // the third, turned over
  EXPECT_EQ(CompareWithOriginal(original, flipped).count, 2u);

  // One of two coincident triangles lost: the other keeps its colour.
  ReferenceScene lost = turned(original);
  // The order was reversed, so the last triangle is the original's first, the red one. The green
  // one that remains must go to its green twin, leaving one loss and no colour difference.
  lost.triangles.pop_back();
  const RoundTripDifferences one = CompareWithOriginal(original, lost);
  EXPECT_EQ(one.count, 1u);
  ASSERT_EQ(one.lines.size(), 1u);
  // rfind with position 0 looks only at the start, so this asks whether the line begins with the
  // text.
  EXPECT_EQ(one.lines[0].rfind("1 of 3 triangles not found", 0), 0u) << one.lines[0];

  // A triangle of a colour not told takes what its coincident, judged twin leaves.
  const std::array<Point3, 3> corners = {{{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}};
  // If the triangle of unknown colour were matched first, it could take the red partner and leave
  // the red triangle with the green one, a difference that is not there.
  const ReferenceScene told = sceneOf({triangle(corners, kGreen, kColourUnknown), triangle(corners, kRed)});
  EXPECT_EQ(CompareWithOriginal(told, turned(told)).count, 0u);
}

TEST(ReferenceCompare, NamesColourDifferencesByTheLossesThatExplainThem) {
  const std::array<Point3, 3> corners = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
  // Exports one triangle and then replaces everything it shows by after, so that the traits of
  // before alone decide which differences count as explained.
  const auto differencesFor = [&](ReferenceTriangle before, const ShownMaterial& after) {
    ReferenceScene exported = turned(sceneOf({before}));
    exported.triangles[0].shown = after;
    return CompareWithOriginal(sceneOf({before}), exported);
  };
  ShownMaterial near, far, emissiveDarker, emissiveBrighter;
  // Near black sRGB is a straight line, so the steps are value * 12.92 * 255: 0.0006 gives 2.0 and
  // 0.002 gives 6.6. The tolerance lies between the two.
  near.baseColour = {0.8f, 0.0006f, 0};  // 2 sRGB steps above black
  far.baseColour = {0.8f, 0.002f, 0};    // 6.6 steps
  ReferenceTriangle red = triangle(corners, kRed), glowing = triangle(corners, kRed, kEmissiveTexture);
  glowing.shown.emissive = {0.5f, 0.5f, 0.5f};
  emissiveDarker.baseColour = emissiveBrighter.baseColour = kRed;
  emissiveDarker.emissive = {0.4f, 0.5f, 0.5f};
  emissiveBrighter.emissive = {0.6f, 0.5f, 0.5f};

  EXPECT_EQ(differencesFor(red, near).count, 0u);
  EXPECT_EQ(differencesFor(red, far).count, 1u);
  const RoundTripDifferences unlit = differencesFor(triangle(corners, kRed, kNoMaterial), far);
  // An explained difference is left out of count and tallied under its cause in knownLosses.
  EXPECT_EQ(unlit.count, 0u);
  EXPECT_EQ(unlit.knownLosses.at("no material"), 1u);
  const RoundTripDifferences tinted = differencesFor(triangle(corners, kRed, kVertexColours), far);
  EXPECT_EQ(tinted.knownLosses.at("vertex colours"), 1u);
  EXPECT_EQ(differencesFor(glowing, emissiveDarker).knownLosses.at("emission"), 1u);
  EXPECT_EQ(differencesFor(glowing, emissiveBrighter).count, 1u);  // clipping never brightens
  ReferenceTriangle tintedAndGlowing = triangle(corners, kRed, kVertexColours);
  // Changes the value used above, so it must stay below that check; from here both base colour and
  // emission differ.
  emissiveDarker.baseColour = far.baseColour;
  EXPECT_EQ(differencesFor(tintedAndGlowing, emissiveDarker).count, 1u);  // vertex colours leave emission alone

  // Dark colours keep the tolerance in sRGB steps: 0.02 linear is 39 steps, 0.026 is 45.
  ShownMaterial darkFar;
  // The linear difference is only 0.006, but it makes about 6 steps this near to black, so a
  // tolerance in linear terms would judge it differently.
  darkFar.baseColour = {0.026f, 0, 0};
  const RoundTripDifferences dark = differencesFor(triangle(corners, {0.02f, 0, 0}), darkFar);
  EXPECT_EQ(dark.count, 1u);
  EXPECT_TRUE(dark.knownLosses.empty());
}

}  // namespace
