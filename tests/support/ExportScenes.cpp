/*
 * Builds small host rep trees by wrapping a part in translated bags under one root, or by making a
 * bare rep of a class declared here.
 */
#include "ExportScenes.h"

#include "KOVMaterialApplication.h"

namespace orbtest {
namespace {
class DerivedSurfacicRep : public KOVSurfacicRep {
  KOV_DECLARE_CLASS(DerivedSurfacicRep)
};
KOV_IMPLEMENT_CLASS(DerivedSurfacicRep, KOVSurfacicRep)

KOV3DBagRep* CreatePlaced(KOVRep* child, float dx) {
  KOV3DBagRep* bag = KOV3DBagRep::CreateRep();
  bag->SetMatrix(KOV4x4Matrix(KOVMathVectorf(dx, 0, 0)));
  bag->AddChild(child);
  return bag;
}
}  // namespace

KOV3DBagRep* CreatePlacedTwice(KOVRep* part) {
  KOV3DBagRep* root = KOV3DBagRep::CreateRep();
  for (float dx : {0.0f, 500.0f}) {
    KOV3DBagRep* placed = CreatePlaced(part, dx);
    root->AddChild(placed);
    // Drops the creation reference, leaving the bag to the root that now holds it.
    placed->Release();
  }
  return root;
}

KOVSurfacicRep* CreateDerivedSurfacicRep() { return new DerivedSurfacicRep(); }

}  // namespace orbtest
