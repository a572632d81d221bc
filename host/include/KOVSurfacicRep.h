#pragma once
// Trellis: a rep made of faces. Each face slot holds a face GP (one reference),
// its graphic attribute and, optionally, a material application of its own. The
// rep may have a vertex buffer that its faces share.
#include <memory>
#include <vector>

#include "KOV3DBoundingSphere.h"
#include "KOVGraphicAttribute.h"
#include "KOVRep.h"

class KOV3DFaceGP;
class KOVVizVertexBuffer;
class KOVMaterialApplication;

class KOVSurfacicRep : public KOVRep {
  KOV_DECLARE_CLASS(KOVSurfacicRep)
public:
  static KOVSurfacicRep* CreateRep();  // one reference for the caller
  ~KOVSurfacicRep() override;

  // Takes a reference of its own; null removes the shared buffer.
  void SetVertexBuffer(KOVVizVertexBuffer* buffer);
  KOVVizVertexBuffer* GetVertexBuffer() const { return vertexBuffer_; }

  // Takes over the caller's reference to face and the attribute record (allocated
  // with new; the rep deletes it). A null attribute leaves the face without one.
  HRESULT AddFaceGP(KOV3DFaceGP* face, KOVGraphicAttribute* attribute);
  // Adds an empty slot (no face GP), as hosts have after an edit.
  void AddEmptyFaceSlot();
  // The application is copied.
  HRESULT SetFaceMaterialApplication(int slot, const KOVMaterialApplication* application);

  int GetNumberOfFaces() const { return static_cast<int>(faces_.size()); }
  KOV3DFaceGP* GetFaceGP(int slot) const;
  // Fills attribute with the slot's record; a face without a record leaves it as given.
  HRESULT GetFaceAttribute(int slot, KOVGraphicAttribute* attribute) const;
  HRESULT GetFaceMaterialApplication(int slot, KOVMaterialApplication** application) const;

  void SetBoundingSphere(const KOV3DBoundingSphere& sphere) { sphere_ = sphere; }
  const KOV3DBoundingSphere& GetBoundingSphere() const { return sphere_; }

protected:
  KOVSurfacicRep() = default;

private:
  struct FaceSlot {
    KOV3DFaceGP* face = nullptr;
    std::unique_ptr<KOVGraphicAttribute> attribute;
    std::unique_ptr<KOVMaterialApplication> application;
  };
  std::vector<FaceSlot> faces_;
  KOVVizVertexBuffer* vertexBuffer_ = nullptr;
  KOV3DBoundingSphere sphere_;
};
