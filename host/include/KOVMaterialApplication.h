#pragma once
// Trellis: the value handle of a material application. Copies share one
// OrbMaterialApplication, so every holder of a copy sees one application.
class OrbMaterialApplication;
class KOVGraphicMaterial;
class KOVUnicodeString;
struct OrbMappingOperatorInfo;
#include "OrbMaterialEnum.h"

class KOVMaterialApplication {
public:
  KOVMaterialApplication();  // a new, empty application
  KOVMaterialApplication(const KOVMaterialApplication& other);
  KOVMaterialApplication& operator=(const KOVMaterialApplication& other);
  virtual ~KOVMaterialApplication();

private:
  friend class KOVMaterialApplicationOperations;
  OrbMaterialApplication* impl_;
};

class KOVMaterialApplicationOperations {
public:
  static OrbMaterialApplication* GetImpl(const KOVMaterialApplication& application);
  static OrbMaterialApplication* GetImpl(const KOVMaterialApplication* application);
  static long SetMaterial(KOVMaterialApplication* application, KOVGraphicMaterial* material);
  static long SetInheritance(KOVMaterialApplication* application, unsigned int mode, unsigned int priority);
  // Maps the slot onto the named texture-coordinate set; with a mapping operator,
  // onto that operator instead.
  static long SetExplicitMapping(KOVMaterialApplication* application, OrbMaterialEnum::UVSlot slot,
                                 const KOVUnicodeString& setName, const OrbMappingOperatorInfo* mapping);
};
