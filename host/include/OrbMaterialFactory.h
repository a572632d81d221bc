#pragma once
// Trellis: the material models of the host, and materials made of them.
//
//   GetBasicMaterialModel                 Basic, (1, 4210)
//   GetSpecularGlossinessModel_Versioned  (2, 4200) and (2, 4210)
//   GetKBXPBRModel_Versioned              (4, 4200), (4, 4210), (4, 4220), (4, 4230)
// A getter gives the same model at every call (one per type and release), or
// null for a release it does not have. OrbMaterialStrings lists the parameters.
#include <vector>

#include "OrbMaterialModelVersion.h"

class OrbMaterial;
class OrbMaterialModel;
class KOVGraphicMaterial;

class OrbMaterialFactory {
public:
  OrbMaterialFactory() = default;
  OrbMaterialFactory(const OrbMaterialFactory&) = delete;
  OrbMaterialFactory& operator=(const OrbMaterialFactory&) = delete;
  ~OrbMaterialFactory();  // releases the factory's references to the wrappers it made

  const OrbMaterialModel* GetBasicMaterialModel() const;
  const OrbMaterialModel* GetSpecularGlossinessModel_Versioned(const OrbMaterialModelVersion::Release& release) const;
  const OrbMaterialModel* GetKBXPBRModel_Versioned(const OrbMaterialModelVersion::Release& release) const;

  // A new material of the model with its defaults, one reference for the
  // caller; null for a null model.
  OrbMaterial* CreateMaterial(const OrbMaterialModel* model) const;
  // A new graphic material of kind 9 that holds one reference to material, or
  // null for a null material. The factory keeps the wrapper's creation
  // reference until it is destroyed: take a reference of your own (as
  // KOVMaterialApplicationOperations::SetMaterial does) to keep the wrapper.
  KOVGraphicMaterial* CreateGraphicMaterialWrapper(OrbMaterial* material);

private:
  std::vector<KOVGraphicMaterial*> wrappers_;
};
