// From the lists of one primitive to a host surfacic rep.
#include <gtest/gtest.h>

#include "GltfFixture.h"
#include "ImportInspect.h"
#include "ImportMeshes.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVVizVertexBuffer.h"

using orbtest::FaceTriangleIndices;

TEST(ImportMeshes, StripsAndFansBecomeTriangleLists) {
  const std::vector<int> five = {0, 1, 2, 3, 4};
  // The second argument is the glTF primitive mode: 4 for triangles, 5 for a strip, 6 for a fan.
  // Five indices make one full triangle, and the two left over are dropped.
  EXPECT_EQ(ToTriangleList(five, 4), (std::vector<int>{0, 1, 2}));
  // Each second strip triangle swaps its first two corners, (2, 1, 3) and not (1, 2, 3), so that
  // all face the same way.
  EXPECT_EQ(ToTriangleList(five, 5), (std::vector<int>{0, 1, 2, 2, 1, 3, 2, 3, 4}));
  // The fan's centre, vertex 0, comes last in each triangle; the cyclic order and so the facing
  // are kept.
  EXPECT_EQ(ToTriangleList(five, 6), (std::vector<int>{1, 2, 0, 2, 3, 0, 3, 4, 0}));
  EXPECT_TRUE(ToTriangleList({0, 1}, 5).empty());
}

TEST(ImportMeshes, TrianglesNamingMissingVerticesAreDropped) {
  std::vector<int> triangles = {0, 1, 2, 0, 3, 1, 2, -1, 0, 2, 1, 0};
  // With three vertices the valid indices are 0 to 2, so (0, 3, 1) and (2, -1, 0) go. The list is
  // edited in place, the rest keep their order, and the number of dropped triangles is returned.
  EXPECT_EQ(DropTrianglesOutside(triangles, 3), 2u);
  EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 2, 1, 0}));
}

TEST(ImportMeshes, FlatNormalsUnshareVertices) {
  // Two triangles sharing an edge, one in the XY plane, one in the XZ plane.
  std::vector<int> triangles = {0, 1, 2, 1, 0, 3};
  std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, normals;
  std::vector<float> uvs = {0, 0, 1, 0, 0, 1, 1, 1};
  // Rewrites all four lists in place. Six corners replace four vertices, because the shared ones,
  // 0 and 1, need a different normal in each triangle: +Z in the first, +Y in the second.
  UnshareWithFlatNormals(triangles, positions, normals, uvs);
  EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(uvs, (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1}));
}

TEST(ImportMeshes, SurfacicRepCarriesSphereAttributeAndFace) {
  std::vector<float> normals = orbtest::kTriangleNormals;
  const std::vector<float> positions = {0, 0, 0, 3, 0, 0, 0, 4, 0};
  // The indices are offsets into the position floats, vertex number times three.
  KOVSurfacicRep* rep = CreateSurfacicRep({0, 3, 6}, positions, normals, {0, 0, 1, 0, 0, 1}, true);
  // The centre is the middle of the 3 by 4 bounding box, and the radius is its diagonal, 5.
  EXPECT_FLOAT_EQ(rep->GetBoundingSphere().GetCenter().x, 1.5f);
  EXPECT_FLOAT_EQ(rep->GetBoundingSphere().GetCenter().y, 2);
  EXPECT_FLOAT_EQ(rep->GetBoundingSphere().GetRadius(), 5);
  ASSERT_EQ(rep->GetNumberOfFaces(), 1);
  KOVGraphicAttribute attribute;
  rep->GetFaceAttribute(0, &attribute);
  EXPECT_EQ(attribute.words[0], 0xff040420u);
  EXPECT_EQ(attribute.words[1], 0xff8040ffu);
  const KOV3DFaceGP* face = rep->GetFaceGP(0);
  EXPECT_EQ(FaceTriangleIndices(*face), (std::vector<uint32_t>{0, 3, 6}));
  const KOVVizVertexBuffer* buffer = face->GetVertexBuffer();
  EXPECT_EQ(std::vector<float>(buffer->GetVertices(), buffer->GetVertices() + 9), positions);
  EXPECT_EQ(buffer->GetNumberOfNormals(), 3u);
  ASSERT_NE(buffer->FindTextureCoordinateSet(KOVOrbTextureCoordinateSet::s_DefaultTCSet), nullptr);
  // The caller owns the rep and releases it. The face and buffer pointers above are borrowed from
  // it and end here.
  rep->Release();

  rep = CreateSurfacicRep({0, 3, 6}, positions, normals, {}, false);
  rep->GetFaceAttribute(0, &attribute);
  EXPECT_EQ(attribute.words[0], 0xff040430u);
  rep->Release();
}

TEST(ImportMeshes, MismatchedNormalsAndUVsAreFittedAndReported) {
  const std::vector<float> positions(12, 1.0f);  // four vertices
  std::vector<float> normals = {1, 2, 3, 4, 5, 6};
  testing::internal::CaptureStderr();
  KOVSurfacicRep* rep = CreateSurfacicRep({0, 3, 6}, positions, normals, {0, 0, 1, 0, 0, 1}, true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "OrbGltfReader Warning: No matching normal data; rebuilding !!TODO: compute proper normals"
            "OrbGltfReader Error: number of UVs do not match!");
  // The caller's own vector is padded with zeros to one normal per vertex. UVs that do not match
  // are left out altogether.
  EXPECT_EQ(normals, (std::vector<float>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
  const KOVVizVertexBuffer* buffer = rep->GetFaceGP(0)->GetVertexBuffer();
  EXPECT_EQ(buffer->GetNumberOfTextureCoordinateSets(), 0u);
  rep->Release();
}
