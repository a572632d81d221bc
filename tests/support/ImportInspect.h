#pragma once
// Looking into an imported host tree.
#include <cstdint>
#include <string>
#include <vector>

#include "KOV3DBagRep.h"
#include "KOV3DFaceGP.h"
#include "KOVSurfacicRep.h"

namespace orbtest {

// The indices of the triangle-list section of a face's packed block.
std::vector<uint32_t> FaceTriangleIndices(const KOV3DFaceGP& face);

// The child at position index of a bag rep, as a bag or surfacic rep (null
// when it is none of that kind).
KOV3DBagRep* BagChild(const KOV3DBagRep& bag, std::size_t index);
KOVSurfacicRep* SurfacicChild(const KOV3DBagRep& bag, std::size_t index);

// Expects matrix to send the point (x, y, z) to (hx, hy, hz).
void ExpectTransforms(const KOV4x4Matrix& matrix, double x, double y, double z, double hx, double hy, double hz);

}  // namespace orbtest
