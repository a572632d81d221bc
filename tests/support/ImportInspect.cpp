/*
 * Reads single facts out of an imported tree: a face's stored indices, a bag's child as a given
 * kind, and where a matrix sends a point. The lookups answer a shape they do not expect with an
 * empty list or null and record no failure, so a test has to check the result before using it.
 */
#include "ImportInspect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orbtest {

std::vector<uint32_t> FaceTriangleIndices(const KOV3DFaceGP& face) {
  int status = 0;
  const KOVVizPrimitive* primitive = face.GetVizPrimitive(status);
  if (!primitive || primitive->GetPackedBlockSize() < 8) return {};
  const auto* block = static_cast<const uint8_t*>(primitive->GetPackedBlock());
  uint32_t flags = 0, count = 0;
  std::memcpy(&flags, block, 4);
  // A long header or a normal would move the count away from byte 4, so such blocks give an empty
  // list.
  if (!(flags & KOVBlockList) || (flags & (KOVBlockLongHeader | KOVBlockNormal))) return {};
  std::memcpy(&count, block + 4, 4);
  std::vector<uint32_t> indices(3 * std::size_t(count));
  // The count comes from the block, so it is checked before copying: two triangles need 8 + 4 * 6
  // = 32 bytes.
  if (8 + 4 * indices.size() > primitive->GetPackedBlockSize()) return {};
  // The values are returned as stored, without the division by 3 that FaceTriangleVertices applies
  // to some blocks.
  std::memcpy(indices.data(), block + 8, 4 * indices.size());
  return indices;
}

KOV3DBagRep* BagChild(const KOV3DBagRep& bag, std::size_t index) {
  if (index >= bag.GetChildren().size()) return nullptr;
  KOVRep* child = bag.GetChildren()[index];
  return child->IsAKindOf(KOV3DBagRep::ClassName()) ? static_cast<KOV3DBagRep*>(child) : nullptr;
}

KOVSurfacicRep* SurfacicChild(const KOV3DBagRep& bag, std::size_t index) {
  if (index >= bag.GetChildren().size()) return nullptr;
  KOVRep* child = bag.GetChildren()[index];
  return child->IsAKindOf(KOVSurfacicRep::ClassName()) ? static_cast<KOVSurfacicRep*>(child) : nullptr;
}

void ExpectTransforms(const KOV4x4Matrix& matrix, double x, double y, double z, double hx, double hy, double hz) {
  const KOVMathPoint p = matrix * KOVMathPoint(x, y, z);
  EXPECT_NEAR(p.x, hx, 1e-3);
  EXPECT_NEAR(p.y, hy, 1e-3);
  EXPECT_NEAR(p.z, hz, 1e-3);
}

}  // namespace orbtest
