/*
 * Holds a surface as numbered face slots beside one shared vertex buffer. A slot may carry a face,
 * an attribute and a material application, each of them optional, and the slot number is the key
 * for all three.
 */
#include "KOVSurfacicRep.h"

#include "KOV3DFaceGP.h"
#include "KOVMaterialApplication.h"
#include "KOVVizVertexBuffer.h"

KOV_IMPLEMENT_CLASS(KOVSurfacicRep, KOVRep)

KOVSurfacicRep* KOVSurfacicRep::CreateRep() { return new KOVSurfacicRep(); }

KOVSurfacicRep::~KOVSurfacicRep() {
  for (FaceSlot& slot : faces_)
    if (slot.face) slot.face->Release();
  if (vertexBuffer_) vertexBuffer_->Release();
}

void KOVSurfacicRep::SetVertexBuffer(KOVVizVertexBuffer* buffer) {
  // Taking the new reference first keeps a buffer alive when it is set again.
  if (buffer) buffer->AddRef();
  if (vertexBuffer_) vertexBuffer_->Release();
  vertexBuffer_ = buffer;
}

// Takes over the caller's reference to face, without an AddRef, and ownership of attribute.
HRESULT KOVSurfacicRep::AddFaceGP(KOV3DFaceGP* face, KOVGraphicAttribute* attribute) {
  FaceSlot slot;
  slot.face = face;
  slot.attribute.reset(attribute);
  // The slot is added even for a null face, which then returns E_FAIL, so later slot numbers still
  // move up by one.
  faces_.push_back(std::move(slot));
  return face ? S_OK : E_FAIL;
}

void KOVSurfacicRep::AddEmptyFaceSlot() { faces_.emplace_back(); }

HRESULT KOVSurfacicRep::SetFaceMaterialApplication(int slot, const KOVMaterialApplication* application) {
  if (slot < 0 || slot >= GetNumberOfFaces()) return E_FAIL;
  faces_[slot].application = application ? std::make_unique<KOVMaterialApplication>(*application) : nullptr;
  return S_OK;
}

KOV3DFaceGP* KOVSurfacicRep::GetFaceGP(int slot) const {
  return slot >= 0 && slot < GetNumberOfFaces() ? faces_[slot].face : nullptr;
}

HRESULT KOVSurfacicRep::GetFaceAttribute(int slot, KOVGraphicAttribute* attribute) const {
  if (!attribute || slot < 0 || slot >= GetNumberOfFaces()) return E_FAIL;
  // A slot without an attribute leaves the caller's value as it was and still succeeds.
  if (faces_[slot].attribute) *attribute = *faces_[slot].attribute;
  return S_OK;
}

// Hands out a pointer the slot still owns, null if it has none; replacing the slot's application
// ends its life.
HRESULT KOVSurfacicRep::GetFaceMaterialApplication(int slot, KOVMaterialApplication** application) const {
  if (!application || slot < 0 || slot >= GetNumberOfFaces()) return E_FAIL;
  *application = faces_[slot].application.get();
  return S_OK;
}
