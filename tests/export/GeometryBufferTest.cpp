// Face groups turned into indexed triangle buffers: the corner orders of lists,
// strips and fans in every width and index form, vertex sharing, units, normals,
// texture-coordinate sets, and host indices that lie beyond their buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CheckReports.h"
#include "FaceGroup.h"
#include "KOVCheck.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "RepProxy.h"
#include "SurfacicSceneBuilder.h"
#include "SurfacicTranslator.h"

namespace {
using namespace orbtest;

using Triangles = std::vector<std::vector<uint32_t>>;

class GeometryBuffers : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so this member lives exactly as long as one
  // test and spans its whole body.
  const QuietCheckReports quiet_;
};

// The buffer of a group of every face of rep, in rep order.
GeometryBuffer buildAll(const RepProxy& rep, const std::string& uvSet0 = {}, const std::string& uvSet1 = {}) {
  // Faces are added in rep order, which fixes the order of the triangles and of the new vertex
  // numbers that the tests expect. With both set names left empty the group asks for no texture
  // coordinates.
  FaceGroup group;
  for (uint64_t i = 0; i < rep.getNumFaces(); ++i) group.AddFace(rep.getFace(i));
  group.uvSet0Name = uvSet0;
  group.uvSet1Name = uvSet1;
  return SurfacicTranslator::BuildGeometryBuffer(group);
}

// MakeVertexBuffer puts host vertex i at (i, 2i, 3i) millimetres, so a written
// position tells which host vertex it came from.
uint32_t hostVertexOf(const GeometryBuffer& buffer, uint32_t newIndex) {
  // x is in metres, so host vertex 7 is written as about 0.007 and comes back as 7 after scaling.
  // Rounding is needed because the float product can land just below the whole number, where
  // truncation would give 6. at() throws if the new index has no position.
  return static_cast<uint32_t>(std::lround(buffer.positions.at(3 * newIndex) * 1000.0f));
}

// Translates the new numbering back to host vertices, so that the tests can state connectivity in
// the numbers they put in, however the vertices were renumbered.
Triangles hostTriangles(const GeometryBuffer& buffer) {
  Triangles triangles;
  // The bound is written as t + 2 < size because size - 2 would wrap around for an empty buffer.
  for (std::size_t t = 0; t + 2 < buffer.indices.size(); t += 3)
    triangles.push_back({hostVertexOf(buffer, buffer.indices[t]), hostVertexOf(buffer, buffer.indices[t + 1]),
                         hostVertexOf(buffer, buffer.indices[t + 2])});
  return triangles;
}

// New indices are handed out in order of first use.
bool numberedInOrderOfFirstUse(const std::vector<uint32_t>& indices) {
  // next is the lowest number not yet seen. 0, 1, 2, 3, 0, 4 passes, since the second 0 is a
  // reuse; 0, 2, 1 fails at the 2, because 1 has been skipped.
  uint32_t next = 0;
  for (uint32_t index : indices) {
    if (index > next) return false;
    if (index == next) ++next;
  }
  return true;
}

// With this flag a block's indices count vertices. Without it they are offsets into the float
// array, three to a vertex, so 9 means vertex 3.
constexpr uint32_t kVertexIndices = KOVBlockVertexIndices;

struct ConnectivityRow {
  const char* name;
  // The flags name the primitive kinds present, the index width and the index form. The lists for
  // the kinds must agree with them.
  KOVPackedBlockContent block;
  Triangles expected;  // host vertex indices
};

TEST_F(GeometryBuffers, WalksListsStripsAndFansInEveryWidthAndForm) {
  // Strip 1 2 3 4 5 has the windows 123, 234 and 345; the middle one is turned to 2 4 3 so that
  // all three wind the same way. A fan keeps its first corner: 1 2 3, 1 3 4, 1 4 5. Strips and
  // fans with fewer than three corners add no triangle, but their indices must still be stepped
  // over to reach the next one. In a mixed block the triangles come out as list, strips, fans.
  const std::vector<ConnectivityRow> rows = {
      {"list, 8-bit",
       {.flags = KOVBlockList | KOVBlockIndex8 | kVertexIndices, .triangles = {4, 2, 7, 7, 2, 1}},
       {{4, 2, 7}, {7, 2, 1}}},
      {"strip of 5: odd triangles swap their last corners",
       {.flags = KOVBlockStrips | KOVBlockIndex16 | kVertexIndices, .strips = {{1, 2, 3, 4, 5}}},
       {{1, 2, 3}, {2, 4, 3}, {3, 4, 5}}},
      {"a strip of 2 gives nothing and the next starts after it",
       {.flags = KOVBlockStrips | KOVBlockIndex32 | kVertexIndices, .strips = {{8, 9}, {1, 2, 3, 4}}},
       {{1, 2, 3}, {2, 4, 3}}},
      {"fan of 5",
       {.flags = KOVBlockFans | KOVBlockIndex8 | kVertexIndices, .fans = {{1, 2, 3, 4, 5}}},
       {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}}},
      {"two fans",
       {.flags = KOVBlockFans | KOVBlockIndex32 | kVertexIndices, .fans = {{0, 1}, {6, 7, 8, 9}}},
       {{6, 7, 8}, {6, 8, 9}}},
      {"float offsets: 9 is vertex 3",
       {.flags = KOVBlockList | KOVBlockIndex16, .triangles = {9, 0, 30}},
       {{3, 0, 10}}},
      {"vertex indices: 9 is vertex 9",
       {.flags = KOVBlockList | KOVBlockIndex16 | kVertexIndices, .triangles = {9, 0, 10}},
       {{9, 0, 10}}},
      {"float-offset strips and fans, 8-bit",
       {.flags = KOVBlockStrips | KOVBlockFans | KOVBlockIndex8, .strips = {{3, 6, 9, 12}}, .fans = {{0, 15, 18, 21}}},
       {{1, 2, 3}, {2, 4, 3}, {0, 5, 6}, {0, 6, 7}}},
      {"list, then strips, then fans",
       {.flags = KOVBlockList | KOVBlockStrips | KOVBlockFans | KOVBlockIndex32 | kVertexIndices,
        .triangles = {10, 11, 12},
        .strips = {{5, 6, 7}},
        .fans = {{0, 1, 2}}},
       {{10, 11, 12}, {5, 6, 7}, {0, 1, 2}}},
  };
  // The highest vertex a row refers to is 12, so 16 vertices keep all the rows within the buffer
  // and the report list empty.
  HostRef<KOVVizVertexBuffer> vb = MakeVertexBuffer(16);
  for (const ConnectivityRow& row : rows) {
    SCOPED_TRACE(row.name);
    SurfacicRepBuilder builder;
    // Each row gets a rep of its own while the vertex buffer is shared by all of them.
    builder.SharedBuffer(vb.get()).Face(row.block);
    const RepProxy rep(builder.Rep());
    const GeometryBuffer buffer = buildAll(rep);
    EXPECT_EQ(hostTriangles(buffer), row.expected);
    // Checked apart from the triangles, because hostTriangles undoes the numbering and would
    // accept any order.
    EXPECT_TRUE(numberedInOrderOfFirstUse(buffer.indices));
    EXPECT_EQ(buffer.numUVSets, 0u);
    EXPECT_TRUE(buffer.texCoords.empty());
    EXPECT_TRUE(KOVGetCheckReports().empty());
  }
}

TEST_F(GeometryBuffers, FacesOnOneBufferShareVerticesUnlessTheyHaveSingleNormals) {
  HostRef<KOVVizVertexBuffer> vb = MakeVertexBuffer(8);
  // The two faces have only host vertex 5 in common, so sharing shows up as exactly one vertex
  // fewer.
  const KOVPackedBlockContent first{.triangles = {5, 1, 2}}, second{.triangles = {3, 5, 4}};
  KOVPackedBlockContent firstFlat = first, secondFlat = second;
  // The flag gives the whole face one normal in place of the normals of the vertex buffer.
  firstFlat.flags |= KOVBlockNormal;
  secondFlat.flags |= KOVBlockNormal;
  // z is set to 0 as well, so that the normals are exactly (1, 0, 0) and (0, -1, 0), as compared
  // below.
  firstFlat.normal[0] = 1, firstFlat.normal[2] = 0;
  secondFlat.normal[1] = -1, secondFlat.normal[2] = 0;

  SurfacicRepBuilder smooth, flat;
  smooth.SharedBuffer(vb.get()).Face(first).Face(second);
  flat.SharedBuffer(vb.get()).Face(firstFlat).Face(secondFlat);
  const RepProxy smoothRep(smooth.Rep()), flatRep(flat.Rep());

  const GeometryBuffer shared = buildAll(smoothRep);
  // Host vertices 5, 1, 2 become 0, 1, 2; then 3 becomes 3, 5 is found again as 0, and 4 becomes
  // 4. That makes five positions for six corners.
  EXPECT_EQ(shared.indices, (std::vector<uint32_t>{0, 1, 2, 3, 0, 4}));
  EXPECT_EQ(shared.positions.size(), 5u * 3);

  const GeometryBuffer own = buildAll(flatRep);
  // Vertex 5 now appears twice, as 0 and as 4. An output vertex holds a single normal, so faces
  // with different normals cannot share it.
  EXPECT_EQ(own.indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(hostTriangles(own), (Triangles{{5, 1, 2}, {3, 5, 4}}));
  for (uint32_t n = 0; n < 6; ++n) {
    const std::vector<float> expected = n < 3 ? std::vector<float>{1, 0, 0} : std::vector<float>{0, -1, 0};
    EXPECT_EQ(std::vector<float>(own.normals.begin() + 3 * n, own.normals.begin() + 3 * n + 3), expected) << n;
  }
}

TEST_F(GeometryBuffers, PositionsInMetresAndNormalsAsStoredOrUp) {
  // The first normal has length 2 and is expected back unchanged, which shows that normals are
  // copied without being normalised.
  HostRef<KOVVizVertexBuffer> withNormals(
      KOVVizVertexBuffer::Create({1000, -2000, 0.5f, 0, 0, 0, 10, 20, 30}, {0, 2, 0, 1, 0, 0, 0, 0, -1}));
  // Normals for the first vertex only: the others fall back to +Z.
  HostRef<KOVVizVertexBuffer> oneNormal(KOVVizVertexBuffer::Create({1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 3, 0}));
  for (KOVVizVertexBuffer* vb : {withNormals.get(), oneNormal.get()}) {
    SurfacicRepBuilder builder;
    builder.SharedBuffer(vb).Face(KOVPackedBlockContent{.triangles = {0, 1, 2}});
    const RepProxy rep(builder.Rep());
    const GeometryBuffer buffer = buildAll(rep);
    ASSERT_EQ(buffer.positions.size(), 9u);
    // The expected value uses the same float multiplication as the conversion. A division by 1000
    // could differ in the last bit and fail the exact comparison.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(buffer.positions[i], vb->GetVertices()[i] * 0.001f) << i;
    const std::vector<float> expectedNormals =
        vb == withNormals.get() ? std::vector<float>{0, 2, 0, 1, 0, 0, 0, 0, -1}
                                : std::vector<float>{0, 3, 0, 0, 0, 1, 0, 0, 1};
    EXPECT_EQ(buffer.normals, expectedNormals);
  }
  // The loop above computes its expectation from the input; this part states the metres as
  // literals: 1000, -2000 and 0.5 mm become 1, -2 and 0.0005.
  SurfacicRepBuilder builder;
  builder.SharedBuffer(withNormals.get()).Face(KOVPackedBlockContent{.triangles = {0, 1, 2}});
  const RepProxy rep(builder.Rep());
  const GeometryBuffer buffer = buildAll(rep);
  EXPECT_EQ(std::vector<float>(buffer.positions.begin(), buffer.positions.begin() + 3),
            (std::vector<float>{1, -2, 0.0005f}));
}

HostRef<KOVOrbTextureCoordinateSet> makeSet(const char* name, unsigned dimension, unsigned numVertices, float base) {
  std::vector<float> values;
  // Component c of vertex i holds base + i * dimension + c, so a value tells its set, vertex and
  // component. In "Mapped", vertex 2 holds 104 and 105.
  for (unsigned i = 0; i < numVertices * dimension; ++i) values.push_back(base + float(i));
  return HostRef<KOVOrbTextureCoordinateSet>(KOVOrbTextureCoordinateSet::Create(name, dimension, std::move(values)));
}

struct UVRow {
  const char* name;
  // An empty name means that the group asks for no set in that place.
  std::string uvSet0, uvSet1;
  uint64_t numUVSets;
  // Two floats for each output vertex, all of the first set before all of the second. With three
  // vertices a block has six values.
  std::vector<float> expected;  // both blocks, for the triangle 2, 0, 1
};

TEST_F(GeometryBuffers, GathersTheGroupsTextureCoordinateSets) {
  const std::string external = static_cast<const char*>(KOVOrbTextureCoordinateSet::s_ExternalTCSet0);
  HostRef<KOVVizVertexBuffer> vb = MakeVertexBuffer(3);
  // "Mapped": 2D, (100 + 2i, 101 + 2i); "Deep": 3D over two vertices only; the external set: (200 + 2i, 201 + 2i).
  for (const HostRef<KOVOrbTextureCoordinateSet>& set :
       {makeSet("Mapped", 2, 3, 100), makeSet("Deep", 3, 2, 300), makeSet(external.c_str(), 2, 3, 200)})
    vb->AddTextureCoordinateSet(set.get());
  // Output vertices follow first use, 2, 0, 1, so each block starts with the pair of host vertex
  // 2. "Deep" has no vertex 2, which gives 0, 0, and the third component of its other vertices is
  // left out: 300, 301, then 303, 304. A missing set still takes up a block, filled with zeros, so
  // the count stays 1. An external set on its own fills the first block too.
  const std::vector<UVRow> rows = {
      {"no set", "", "", 0, {}},
      {"the application's set", "Mapped", "", 1, {104, 105, 100, 101, 102, 103}},
      {"a set the buffer lacks", "Missing", "", 1, {0, 0, 0, 0, 0, 0}},
      {"3 components, fewer vertices than the buffer", "Deep", "", 1, {0, 0, 300, 301, 303, 304}},
      {"only the external set: both blocks", "", external, 2,
       {204, 205, 200, 201, 202, 203, 204, 205, 200, 201, 202, 203}},
      {"the application's and the external set", "Mapped", external, 2,
       {104, 105, 100, 101, 102, 103, 204, 205, 200, 201, 202, 203}},
  };
  SurfacicRepBuilder builder;
  builder.SharedBuffer(vb.get()).Face(KOVPackedBlockContent{.triangles = {2, 0, 1}});
  const RepProxy rep(builder.Rep());
  for (const UVRow& row : rows) {
    SCOPED_TRACE(row.name);
    const GeometryBuffer buffer = buildAll(rep, row.uvSet0, row.uvSet1);
    EXPECT_EQ(buffer.numUVSets, row.numUVSets);
    EXPECT_EQ(buffer.texCoords, row.expected);
  }
  // Missing sets and short sets are filled with zeros without a check report.
  EXPECT_TRUE(KOVGetCheckReports().empty());
}

// A host index beyond its own buffer is reported and its triangle dropped, even
// where it would still fall inside the slots of another buffer of the group.
TEST_F(GeometryBuffers, DropsTrianglesWhoseIndicesLieBeyondTheirBuffer) {
  // The two buffers differ in size so that an index can be wrong for one and valid for the other:
  // 9 lies beyond the 4 vertices of small but within the 40 of large.
  HostRef<KOVVizVertexBuffer> small = MakeVertexBuffer(4), large = MakeVertexBuffer(40);
  SurfacicRepBuilder builder;
  // The first face loses 0 2 9. The strip holds float offsets, and 4000 is beyond the 120 floats
  // of large; as the third of five corners it belongs to all three triangles, so the whole strip
  // goes. The fan loses 0 255 2 and keeps 0 2 3, because 255 touches only its first triangle. That
  // is 1 + 3 + 1 = 5 dropped.
  builder.Face(KOVPackedBlockContent{.triangles = {0, 1, 2, 0, 2, 9, 1, 2, 3}}, small.get())
      .Face(KOVPackedBlockContent{.flags = KOVBlockStrips | KOVBlockIndex16, .strips = {{0, 3, 4000, 6, 9}}},
            large.get())
      .Face(KOVPackedBlockContent{.flags = KOVBlockFans | KOVBlockIndex8 | kVertexIndices, .fans = {{0, 255, 2, 3}}},
            large.get());
  const RepProxy rep(builder.Rep());
  ASSERT_EQ(rep.getNumFaces(), 3u);
  const GeometryBuffer buffer = buildAll(rep, "", "");
  // Only whole triangles disappear; the ones after a dropped triangle are kept, in their order.
  EXPECT_EQ(hostTriangles(buffer), (Triangles{{0, 1, 2}, {1, 2, 3}, {0, 2, 3}}));
  EXPECT_EQ(buffer.positions.size(), buffer.normals.size());
  const auto& reports = KOVGetCheckReports();
  ASSERT_EQ(reports.size(), 5u);  // one per dropped triangle
  // The expectation names the condition's text and its source line, so moving that check within
  // the translator means updating the number here and in the next test.
  for (const KOVCheckReport& r : reports)
    ExpectReport(r, "TRUE", "originalIndex < vb->getNumVertices()", "src/SurfacicTranslator", 294);
}

TEST_F(GeometryBuffers, ReportsAGroupWithNothingToDraw) {
  HostRef<KOVVizVertexBuffer> vb = MakeVertexBuffer(3);
  SurfacicRepBuilder builder;
  // The only triangle refers to vertex 7 of a buffer of three, so dropping it leaves the group
  // empty although it has a face.
  builder.SharedBuffer(vb.get()).Face(KOVPackedBlockContent{.triangles = {0, 1, 7}});
  const RepProxy rep(builder.Rep());
  const GeometryBuffer buffer = buildAll(rep);
  EXPECT_TRUE(buffer.positions.empty());
  EXPECT_TRUE(buffer.indices.empty());
  std::vector<std::string> conditions;
  // Joining condition and line lets one comparison cover which checks reported, from where and in
  // what order.
  for (const KOVCheckReport& r : KOVGetCheckReports()) conditions.push_back(r.condition + ":" + std::to_string(r.line));
  EXPECT_EQ(conditions, (std::vector<std::string>{"originalIndex < vb->getNumVertices():294", "numNewIndices:277"}));

  // The reports accumulate; without this the second half would see the two from above as well.
  KOVClearCheckReports();
  // A group without faces fails three checks in a row and still returns an empty buffer, so a
  // failed check reports and lets the code go on.
  EXPECT_TRUE(SurfacicTranslator::BuildGeometryBuffer(FaceGroup()).positions.empty());
  conditions.clear();
  for (const KOVCheckReport& r : KOVGetCheckReports()) conditions.push_back(r.condition + ":" + std::to_string(r.line));
  EXPECT_EQ(conditions, (std::vector<std::string>{"numTriangles_ > 0 && numVertices_ > 0:204", "numTriangles > 0:276",
                                                  "numNewIndices:277"}));
}

}  // namespace
