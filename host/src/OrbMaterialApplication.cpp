/*
 * Describes how a material is applied: the material itself, priority and inheritance, mappings for
 * UV slots, and UV transforms. OrbMaterialApplication is the counted object with the data, and
 * KOVMaterialApplication is a small handle that owns one reference to it. Copying a handle shares
 * the data, while copying the counted object duplicates it. Outside code changes a handle's data
 * through static operations, which return E_FAIL for a null handle.
 */
#include "OrbMaterialApplication.h"

#include <cmath>
#include <cstring>

#include "KOVGraphicMaterial.h"
#include "KOVMaterialApplication.h"

const KOVMetaClass* OrbMaterialApplication::MetaObject() {
  static const KOVMetaClass meta("OrbMaterialApplication", nullptr);
  return &meta;
}

OrbMaterialApplication::OrbMaterialApplication() = default;

// The reference count is left out of the list on purpose: the copy has holders of its own, so it
// must not inherit the other object's count.
OrbMaterialApplication::OrbMaterialApplication(const OrbMaterialApplication& other)
    : graphicMaterial_(other.graphicMaterial_),
      priority_(other.priority_),
      inheritanceMode_(other.inheritanceMode_),
      mappings_(other.mappings_),
      slotMappings_(other.slotMappings_),
      uvTranslation_{other.uvTranslation_[0], other.uvTranslation_[1]},
      uvRotation_(other.uvRotation_),
      uvScale_(other.uvScale_),
      parameterUVTransforms_(other.parameterUVTransforms_) {
  // The pointer was copied as it is, so the copy needs its own reference to balance the Release in
  // its destructor.
  if (graphicMaterial_) graphicMaterial_->AddRef();
}

OrbMaterialApplication& OrbMaterialApplication::operator=(const OrbMaterialApplication& other) {
  if (this != &other) {
    // Goes through the setter so that the old material is released and the new one counted.
    // refCount_ is not assigned, since this object's holders stay the same.
    SetGraphicMaterial(other.graphicMaterial_);
    priority_ = other.priority_;
    inheritanceMode_ = other.inheritanceMode_;
    mappings_ = other.mappings_;
    slotMappings_ = other.slotMappings_;
    SetUVTranslation(other.uvTranslation_[0], other.uvTranslation_[1]);
    uvRotation_ = other.uvRotation_;
    uvScale_ = other.uvScale_;
    parameterUVTransforms_ = other.parameterUVTransforms_;
  }
  return *this;
}

OrbMaterialApplication::~OrbMaterialApplication() {
  if (graphicMaterial_) graphicMaterial_->Release();
}

// Offers no interfaces, but clears the output so that a caller ignoring the result does not use a
// stale pointer.
long OrbMaterialApplication::QueryInterface(const char*, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

unsigned long OrbMaterialApplication::AddRef() { return ++refCount_; }

unsigned long OrbMaterialApplication::Release() {
  // The count is kept in a local because no member may be read after delete this. Objects whose
  // count can reach 0 must come from new.
  const unsigned long left = --refCount_;
  if (left == 0) delete this;
  return left;
}

const KOVMetaClass* OrbMaterialApplication::GetMetaObject() const { return MetaObject(); }

bool OrbMaterialApplication::IsA(const char* className) const {
  return className && std::strcmp(GetMetaObject()->GetClassName(), className) == 0;
}

bool OrbMaterialApplication::IsAKindOf(const char* className) const {
  return className && GetMetaObject()->IsAKindOf(className);
}

void OrbMaterialApplication::SetGraphicMaterial(KOVGraphicMaterial* material) {
  // Order matters when the same material is set again: releasing first could destroy it.
  if (material) material->AddRef();
  if (graphicMaterial_) graphicMaterial_->Release();
  graphicMaterial_ = material;
}

// Returns the new mapping's index, for use with SetMappingOnUVSlot. Mappings are only appended, so
// earlier indexes stay valid until the object is assigned over.
int OrbMaterialApplication::AddMapping(const OrbMappingOperatorInfo& mapping) {
  mappings_.push_back(mapping);
  return static_cast<int>(mappings_.size()) - 1;
}

void OrbMaterialApplication::SetMappingOnUVSlot(OrbMaterialEnum::UVSlot slot, int mappingIndex) {
  // Replaces any earlier choice for the slot. The index is not checked here; GetMapping does that
  // when it is used.
  slotMappings_[slot] = mappingIndex;
}

int OrbMaterialApplication::GetMappingOnUVSlot(OrbMaterialEnum::UVSlot slot) const {
  const auto it = slotMappings_.find(slot);
  // -1 means that the slot has no mapping; passing it on to GetMapping gives a default mapping, so
  // the two calls can be chained.
  return it == slotMappings_.end() ? -1 : it->second;
}

OrbMappingOperatorInfo OrbMaterialApplication::GetMapping(int mappingIndex) const {
  if (mappingIndex < 0 || mappingIndex >= static_cast<int>(mappings_.size())) return {};
  return mappings_[mappingIndex];
}

void OrbMaterialApplication::SetUVTranslation(float u, float v) {
  uvTranslation_[0] = u;
  uvTranslation_[1] = v;
}

void OrbMaterialApplication::GetUVTranslation(float& u, float& v) const {
  u = uvTranslation_[0];
  v = uvTranslation_[1];
}

long OrbMaterialApplication::SetParameterUVTransform(int parameterIndex, const KOV3x3Matrix& transform) {
  if (parameterIndex < 0) return E_FAIL;
  // Setting the same parameter again replaces its transform.
  parameterUVTransforms_[parameterIndex] = transform;
  return S_OK;
}

long OrbMaterialApplication::GetParameterUVTransform(int parameterIndex, KOV3x3Matrix& transform) const {
  const auto it = parameterUVTransforms_.find(parameterIndex);
  // Without a stored transform the output is left alone, so a caller can preset its own default.
  if (it == parameterUVTransforms_.end()) return E_FAIL;
  transform = it->second;
  return S_OK;
}

// The handle holds the new object's initial reference and gives it back in its destructor; impl_
// is therefore non-null throughout, and the other methods use it unchecked.
KOVMaterialApplication::KOVMaterialApplication() : impl_(new OrbMaterialApplication()) {}

// Shares the implementation instead of cloning it: a material set through one copy is seen by the
// others.
KOVMaterialApplication::KOVMaterialApplication(const KOVMaterialApplication& other) : impl_(other.impl_) {
  impl_->AddRef();
}

KOVMaterialApplication& KOVMaterialApplication::operator=(const KOVMaterialApplication& other) {
  // Taking the new reference before dropping the old one makes self-assignment harmless without a
  // test.
  other.impl_->AddRef();
  impl_->Release();
  impl_ = other.impl_;
  return *this;
}

KOVMaterialApplication::~KOVMaterialApplication() { impl_->Release(); }

// The pointer is borrowed; it stays valid only while some handle or other reference keeps the
// object.
OrbMaterialApplication* KOVMaterialApplicationOperations::GetImpl(const KOVMaterialApplication& application) {
  return application.impl_;
}

OrbMaterialApplication* KOVMaterialApplicationOperations::GetImpl(const KOVMaterialApplication* application) {
  return application ? application->impl_ : nullptr;
}

// Changes the shared object, so the call affects each handle copied from this one. A null material
// clears it.
long KOVMaterialApplicationOperations::SetMaterial(KOVMaterialApplication* application, KOVGraphicMaterial* material) {
  if (!application) return E_FAIL;
  application->impl_->SetGraphicMaterial(material);
  return S_OK;
}

long KOVMaterialApplicationOperations::SetInheritance(KOVMaterialApplication* application, unsigned int mode,
                                                      unsigned int priority) {
  if (!application) return E_FAIL;
  application->impl_->SetInheritanceMode(mode);
  application->impl_->SetPriority(priority);
  return S_OK;
}

// A given mapping is used whole, with its own set name, and setName is ignored; without one, a
// default mapping is made that reads the set called setName.
long KOVMaterialApplicationOperations::SetExplicitMapping(KOVMaterialApplication* application,
                                                          OrbMaterialEnum::UVSlot slot,
                                                          const KOVUnicodeString& setName,
                                                          const OrbMappingOperatorInfo* mapping) {
  if (!application) return E_FAIL;
  OrbMappingOperatorInfo info = mapping ? *mapping : OrbMappingOperatorInfo();
  if (!mapping) info.setName = setName;
  // Each call appends. Two calls on one slot of a new application store mappings 0 and 1 and leave
  // the slot on 1, with 0 still in the list.
  application->impl_->SetMappingOnUVSlot(slot, application->impl_->AddMapping(info));
  return S_OK;
}

long KOVMaterialApplicationOperations::SetParameterUVTransform(KOVMaterialApplication* application, int parameterIndex,
                                                               const KOV3x3Matrix& transformation) {
  if (!application) return E_FAIL;
  return application->impl_->SetParameterUVTransform(parameterIndex, transformation);
}

void KOVMaterialApplicationOperations::UVTransformation::ApplyRotation(float radians) {
  // A quarter turn gives c = 0 and s = 1, so the two vectors are (0, 1) and (-1, 0). The rotation
  // is multiplied onto the transform so far, so the order of the Apply calls matters.
  const float c = std::cos(radians), s = std::sin(radians);
  *this *= KOV3x3Matrix(KOVMathVector2Df(c, s), KOVMathVector2Df(-s, c), KOVMathPoint2Df(0, 0));
}

// Also multiplied on the right: translating and then rotating generally differs from the reverse.
void KOVMaterialApplicationOperations::UVTransformation::ApplyTranslation(float u, float v) {
  *this *= KOV3x3Matrix(KOVMathVector2Df(u, v));
}
