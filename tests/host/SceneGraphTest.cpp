// The mini scene graph: reference counting, class identity, weak references and
// the observer's walk with its inherited features.
#include <gtest/gtest.h>

#include <vector>

#include "KOV3DBagRep.h"
#include "KOV3DFaceGP.h"
#include "KOVGraphicMaterial.h"
#include "KOVMaterialApplication.h"
#include "KOVRepWeakRef.h"
#include "KOVSurfacicRep.h"
#include "OrbMaterialApplication.h"
#include "OrbSGHandlers.h"
#include "OrbSGObserver.h"
#include "OccurrenceDispatch.h"
#include "OrbSGSubscribers.h"

namespace {
// Adds nothing but a class identity of its own, which is what separates an exact class comparison
// from a kind-of test.
class DerivedSurfacicRep : public KOVSurfacicRep {
  KOV_DECLARE_CLASS(DerivedSurfacicRep)
};
KOV_IMPLEMENT_CLASS(DerivedSurfacicRep, KOVSurfacicRep)

struct Seen {
  // A plain pointer without a reference, so the graph has to stay alive while the records are
  // inspected.
  KOVRep* rep;
  float matrix[16];
  uint32_t flags;
  // Stays null when neither the leaf nor anything above it carries a material.
  OrbMaterialApplication* application;
  uint32_t attributes, attributeFlags, overrideColor;
  bool hasTextureMatrix;
};

// Copies the features of each occurrence into plain values while it is being notified, so tests
// can examine them after the walk.
class Recorder : public orbtest::OccurrenceVisitor {
public:
  std::vector<Seen> seen;
  int64_t NotifyOccurrence(OrbSGObserver* observer, OrbSGOccurrenceNode* node, uint32_t flags) override {
    OrbSGLeafFeatures record;
    observer->GetOccurrenceFeatures(node, flags, record);
    // The values are matched to the fields of Seen by position, so the two must be changed
    // together.
    Seen s{node->rep, {}, flags, nullptr, 0, 0, 0, (node->presence & OrbSGHasTextureMatrix) != 0};
    auto* matrices = static_cast<OrbSGAsyncMatrixHandler*>(observer->GetFeatureHandler(OrbSGMatrixHandlerIndex));
    // The record holds an index into the handler's pool, not the matrix itself, so the matrix is
    // fetched here and stored as floats.
    matrices->GetMatrixPool().GetMatrix(record.matrix->matrixIndex).GetMatrixInFloat(s.matrix);
    auto* materials = static_cast<OrbSGMaterialHandler*>(observer->GetFeatureHandler(OrbSGMaterialHandlerIndex));
    // Goes from the leaf towards the root and stops at the first feature with a nonzero id, so the
    // nearest material wins.
    for (OrbSGMaterialFeature* f = record.material; f; f = f->parent)
      if (f->materialId) {
        s.application = materials->GetMaterialSubscriber()->GetMaterialApplication(f->materialId);
        break;
      }
    s.attributes = record.attributes->attributes;
    s.attributeFlags = record.attributes->flags;
    s.overrideColor = record.attributes->overrideColor;
    seen.push_back(s);
    return 0;
  }
};

// The bag takes its own reference to the child and the caller keeps the one it had. The returned
// bag is the caller's to release.
KOV3DBagRep* placed(KOVRep* child, float dx) {
  KOV3DBagRep* bag = KOV3DBagRep::CreateRep();
  bag->SetMatrix(KOV4x4Matrix(KOVMathVectorf(dx, 0, 0)));
  bag->AddChild(child);
  return bag;
}

void dispatch(KOVRep* root, Recorder& recorder) { orbtest::DispatchOccurrences(root, recorder); }
}  // namespace

TEST(SceneGraph, ReleaseDestroysAtZeroAndCountsLiveObjects) {
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  KOV3DBagRep* bag = placed(rep, 0);
  EXPECT_EQ(rep->GetReferenceCount(), 2u);
  rep->Release();
  // The rep survives the loss of its creating reference because the bag still holds it, so two
  // objects remain. Releasing the bag then destroys both.
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before + 2);
  bag->Release();
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

TEST(SceneGraph, ClassIdentityIsExactAndKindFollowsTheChain) {
  KOVSurfacicRep* plain = KOVSurfacicRep::CreateRep();
  auto* derived = new DerivedSurfacicRep();
  EXPECT_EQ(plain->GetMetaObject(), KOVSurfacicRep::MetaObject());
  // The derived class has a different meta object yet still counts as a kind of its parent, so
  // comparing meta objects excludes subclasses.
  EXPECT_NE(derived->GetMetaObject(), KOVSurfacicRep::MetaObject());
  EXPECT_TRUE(derived->IsAKindOf(KOVSurfacicRep::ClassName()));
  EXPECT_TRUE(derived->IsAKindOf("KOVRep"));
  EXPECT_FALSE(plain->IsAKindOf("KOV3DBagRep"));
  plain->Release();
  derived->Release();
}

TEST(SceneGraph, WeakReferenceEmptiesWhenItsRepDies) {
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  KOVRepWeakRef* ref = rep->CreateWeakRef();
  EXPECT_EQ(ref->GetRep(), rep);
  // The weak reference does not keep the rep alive. It is a counted object itself, outlives the
  // rep and needs its own release.
  rep->Release();
  EXPECT_EQ(ref->GetRep(), nullptr);
  ref->Release();
}

TEST(SceneGraph, DispatchReportsEveryPathWithComposedMatrix) {
  KOVSurfacicRep* part = KOVSurfacicRep::CreateRep();
  KOV3DBagRep* a = placed(part, 10);
  // The same part hangs under two bags, so the walk must report it twice, once for each path.
  KOV3DBagRep* b = placed(part, 20);
  KOV3DBagRep* root = KOV3DBagRep::CreateRep();
  root->SetMatrix(KOV4x4Matrix(KOVMathVectorf(0, 0, 5)));
  root->AddChild(a);
  root->AddChild(b);
  a->Release();
  b->Release();
  Recorder recorder;
  dispatch(root, recorder);
  ASSERT_EQ(recorder.seen.size(), 2u);
  EXPECT_EQ(recorder.seen[0].rep, part);
  EXPECT_EQ(recorder.seen[1].rep, part);
  EXPECT_EQ(recorder.seen[0].flags, 7u);
  EXPECT_EQ(recorder.seen[0].matrix[12], 10.0f);
  // Bag a contributes 10 along x and the root 5 along z. Elements 12 to 14 hold the translation,
  // so both show up in one composed matrix.
  EXPECT_EQ(recorder.seen[0].matrix[14], 5.0f);
  EXPECT_EQ(recorder.seen[1].matrix[12], 20.0f);
  part->Release();
  root->Release();
}

TEST(SceneGraph, DispatchInheritsMaterialOverrideColourAndExclusion) {
  KOVSurfacicRep* part = KOVSurfacicRep::CreateRep();
  KOV3DBagRep* shown = placed(part, 0);
  KOV3DBagRep* hidden = placed(part, 0);
  // Exclusion does not prune the walk: the occurrence is still reported, with the attribute set
  // for the visitor to act on.
  hidden->SetExcluded(true);
  shown->SetOverrideColor(0x11223344);
  KOVMaterialApplication application;
  KOVGraphicMaterial* material = KOVGraphicMaterial::Create(9);
  KOVMaterialApplicationOperations::SetMaterial(&application, material);
  // The application holds its own reference to the material, so the creating one can be dropped.
  material->Release();
  shown->SetMaterialApplication(&application);
  // An identity matrix still counts as having a texture matrix, since presence is recorded apart
  // from the value.
  shown->SetTextureMatrix(KOV4x4Matrix());
  KOV3DBagRep* root = KOV3DBagRep::CreateRep();
  root->AddChild(shown);
  root->AddChild(hidden);
  shown->Release();
  hidden->Release();
  Recorder recorder;
  dispatch(root, recorder);
  ASSERT_EQ(recorder.seen.size(), 2u);
  EXPECT_EQ(recorder.seen[0].application, KOVMaterialApplicationOperations::GetImpl(application));
  EXPECT_EQ(recorder.seen[0].attributeFlags, uint32_t(OrbSGOverrideColorFlag));
  EXPECT_EQ(recorder.seen[0].overrideColor, 0x11223344u);
  EXPECT_TRUE(recorder.seen[0].hasTextureMatrix);
  EXPECT_EQ(recorder.seen[0].attributes & OrbSGExcludedAttribute, 0u);
  // Both occurrences share one part, but features come down each path separately, so nothing from
  // the first bag may reach the second.
  EXPECT_EQ(recorder.seen[1].application, nullptr);
  EXPECT_NE(recorder.seen[1].attributes & OrbSGExcludedAttribute, 0u);
  EXPECT_FALSE(recorder.seen[1].hasTextureMatrix);
  part->Release();
  root->Release();
}
