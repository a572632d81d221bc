/*
 * Gives the sample scenes their shared building steps: placement matrices, bags around a child,
 * buffers, faces and material parameters set by name. Nothing is kept between calls.
 */
#include "SceneParts.h"

#include <numbers>

#include "KOV3DBagRep.h"
#include "KOV3DFaceGP.h"
#include "KOVSurfacicRep.h"
#include "KOVVizVertexBuffer.h"
#include "OrbMaterial.h"
#include "OrbMaterialModel.h"

namespace samples {

KOV4x4Matrix Turn(const KOVMathVectorf& axis, float degrees) {
  // The host turns clockwise about its rotation vector.
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  // The vector's length carries the angle, which is why the axis must have unit length. Turn({0,
  // 0, 1}, 90) passes about (0, 0, -1.571).
  return KOV4x4Matrix(axis * -radians, KOVMathPointf(0, 0, 0));
}

KOV4x4Matrix Move(float x, float y, float z) { return KOV4x4Matrix(KOVMathVectorf(x, y, z)); }

KOV3DBagRep* Place(KOV3DBagRep& parent, KOVRep* child, const KOV4x4Matrix& matrix) {
  KOV3DBagRep* bag = KOV3DBagRep::CreateRep();
  bag->SetMatrix(matrix);
  bag->AddChild(child);
  parent.AddChild(bag);
  // Only the parent's reference remains after this, so the returned pointer is good as long as the
  // parent holds the bag, and the caller must not release it.
  bag->Release();
  return bag;
}

KOVVizVertexBuffer* MakeBuffer(std::vector<float> positions, std::vector<float> normals) {
  return KOVVizVertexBuffer::Create(std::move(positions), std::move(normals));
}

void AddFace(KOVSurfacicRep& rep, const KOVPackedBlockContent& block, const KOVGraphicAttribute& color,
             KOVVizVertexBuffer* ownBuffer) {
  // Each face gets a newly allocated copy of the colour, which is handed over to rep.
  rep.AddFaceGP(KOV3DFaceGP::Create(block, ownBuffer), new KOVGraphicAttribute(color));
}

HRESULT SetParameterValues(OrbMaterial& material, const char* name, const std::vector<float>& values) {
  const int index = material.GetMaterialModel()->GetParameterIndex(name);
  const OrbMaterialParameter* descriptor = material.GetMaterialModel()->FindParameter(index);
  const int count = static_cast<int>(values.size());
  // The value is truncated on its way to an integer, so 1.9 becomes 1. Without a descriptor the
  // choice rests on the count alone.
  if (descriptor && descriptor->GetValueKind() == OrbMaterialIntegerValue && count == 1)
    return material.SetParameterValue1i(index, static_cast<int>(values[0]));
  if (count == 1) return material.SetParameterValue1f(index, values[0]);
  if (count == 3) return material.SetParameterValue3f(index, values[0], values[1], values[2]);
  return material.SetParameterValuesf(index, values.data(), count);
}

}  // namespace samples
