#pragma once
// Trellis: how a graphic material is applied: priority, inheritance mode, the
// mapping of each UV slot, the application's own UV transform and the UV
// transforms of single material parameters. Copies share the graphic material
// (one reference each) and copy everything else.
//
// The application's UV transform is, in the sense of KOV3x3Matrix, "scale by
// GetUVScale, then rotate by GetUVRotation (U axis (cos, sin)), then translate
// by GetUVTranslation".
#include <cstdint>
#include <map>
#include <vector>

#include "KOVMetaClass.h"
#include "OrbMappingOperatorInfo.h"
#include "OrbMaterialEnum.h"

class KOVGraphicMaterial;

class OrbMaterialApplication {
public:
  OrbMaterialApplication();
  OrbMaterialApplication(const OrbMaterialApplication& other);
  OrbMaterialApplication& operator=(const OrbMaterialApplication& other);

  virtual long QueryInterface(const char* interfaceName, void** object);
  virtual unsigned long AddRef();
  virtual unsigned long Release();  // deletes the application at zero
  virtual const KOVMetaClass* GetMetaObject() const;
  virtual bool IsA(const char* className) const;
  virtual bool IsAKindOf(const char* className) const;
  virtual ~OrbMaterialApplication();
  virtual bool IsNull() const { return graphicMaterial_ == nullptr; }
  virtual void MaterialApplicationModified() {}

  static const KOVMetaClass* MetaObject();

  // Takes a reference of its own.
  void SetGraphicMaterial(KOVGraphicMaterial* material);
  KOVGraphicMaterial* GetGraphicMaterial() const { return graphicMaterial_; }

  void SetPriority(uint32_t priority) { priority_ = priority; }
  uint32_t GetPriority() const { return priority_; }
  // Two low bits: 0 none, 1 and 3 inherit, 2 override the children.
  void SetInheritanceMode(uint32_t mode) { inheritanceMode_ = mode; }
  uint32_t GetInheritanceMode() const { return inheritanceMode_; }

  // Appends a mapping and returns its index.
  int AddMapping(const OrbMappingOperatorInfo& mapping);
  void SetMappingOnUVSlot(OrbMaterialEnum::UVSlot slot, int mappingIndex);
  // The mapping index of the slot, -1 when the slot has none.
  int GetMappingOnUVSlot(OrbMaterialEnum::UVSlot slot) const;
  // The mapping, or a default record (mappingType 0) for an index that names none.
  OrbMappingOperatorInfo GetMapping(int mappingIndex) const;

  void SetUVTranslation(float u, float v);
  void GetUVTranslation(float& u, float& v) const;
  void SetUVRotation(float radians) { uvRotation_ = radians; }
  float GetUVRotation() const { return uvRotation_; }
  void SetUVScale(float scale) { uvScale_ = scale; }
  void GetUVScale(float& scale) const { scale = uvScale_; }

  // The UV transform of one parameter (by its index in the material's model) on
  // this application. Set fails (E_FAIL) for a negative index; Get fails, leaving
  // transform as given, when the parameter has none.
  long SetParameterUVTransform(int parameterIndex, const KOV3x3Matrix& transform);
  long GetParameterUVTransform(int parameterIndex, KOV3x3Matrix& transform) const;

private:
  KOVGraphicMaterial* graphicMaterial_ = nullptr;
  uint32_t priority_ = 0;
  uint32_t inheritanceMode_ = 1;
  std::vector<OrbMappingOperatorInfo> mappings_;
  std::map<int, int> slotMappings_;
  float uvTranslation_[2] = {0, 0};
  float uvRotation_ = 0;
  float uvScale_ = 1;
  std::map<int, KOV3x3Matrix> parameterUVTransforms_;
  unsigned long refCount_ = 1;
};
