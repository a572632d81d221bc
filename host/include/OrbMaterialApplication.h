#pragma once
// Trellis: how a graphic material is applied: priority, inheritance mode and the
// mapping of each UV slot. Copies share the graphic material (one reference each).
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

private:
  KOVGraphicMaterial* graphicMaterial_ = nullptr;
  uint32_t priority_ = 0;
  uint32_t inheritanceMode_ = 1;
  std::vector<OrbMappingOperatorInfo> mappings_;
  std::map<int, int> slotMappings_;
  unsigned long refCount_ = 1;
};
