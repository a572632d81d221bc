/*
 * Implements the base representation, its weak references and a bag that holds child
 * representations. A weak reference registers itself with its target, and whichever of the two
 * dies first unhooks the other.
 */
#include "KOVRep.h"

#include <algorithm>

#include "KOV3DBagRep.h"
#include "KOVMaterialApplication.h"
#include "KOVRepWeakRef.h"

KOV_IMPLEMENT_CLASS(KOVRep, KOVBaseUnknown)
KOV_IMPLEMENT_CLASS(KOVRepWeakRef, KOVBaseUnknown)
KOV_IMPLEMENT_CLASS(KOV3DBagRep, KOVRep)

KOVRep::KOVRep() = default;

KOVRep::~KOVRep() {
  // Weak references may outlive the representation; clearing them also stops their destructors
  // from touching weakRefs_.
  for (KOVRepWeakRef* ref : weakRefs_) ref->rep_ = nullptr;
}

KOVRepWeakRef* KOVRep::CreateWeakRef() { return new KOVRepWeakRef(this); }

HRESULT KOVRep::SetMaterialApplication(const KOVMaterialApplication* application) {
  // The stored copy shares its implementation with the caller's object, so later edits through
  // either one show in both.
  material_ = application ? std::make_unique<KOVMaterialApplication>(*application) : nullptr;
  return S_OK;
}

void KOVRep::SetOverrideColor(uint32_t rgba) {
  overrideColor_ = rgba;
  hasOverrideColor_ = true;
}

void KOVRep::SetTextureMatrix(const KOV4x4Matrix& matrix) { textureMatrix_ = std::make_unique<KOV4x4Matrix>(matrix); }

KOVRepWeakRef::KOVRepWeakRef(KOVRep* rep) : rep_(rep) {
  if (rep_) rep_->weakRefs_.push_back(this);
}

KOVRepWeakRef::~KOVRepWeakRef() {
  if (rep_) std::erase(rep_->weakRefs_, this);
}

KOV3DBagRep* KOV3DBagRep::CreateRep() { return new KOV3DBagRep(); }

KOV3DBagRep::~KOV3DBagRep() {
  for (KOVRep* child : children_) child->Release();
}

HRESULT KOV3DBagRep::AddChild(KOVRep* child) {
  if (!child) return E_FAIL;
  // The bag's own reference, given back in its destructor.
  child->AddRef();
  children_.push_back(child);
  return S_OK;
}

HRESULT KOV3DBagRep::AddLeafChild(KOVRep* child) { return AddChild(child); }
