#pragma once
// Trellis: the factory with the host's conversions of material applications.
#include "KOVBaseUnknown.h"
#include "OrbMaterialFactory.h"

class OrbMaterialApplication;

class OrbMaterialPrivateFactory : public OrbMaterialFactory {
public:
  // Converts an application whose graphic material is of kind 4 in place: the
  // graphic material (the same object, still kind 4) gains a Basic material made
  // from its legacy description (l_OrbMaterialModel::ConvertGraphicMaterial).
  // S_OK also when the graphic material already holds a material; E_FAIL for a
  // null application, no graphic material, or a kind without a material other than 4.
  HRESULT ConvertMaterialApplication(const OrbMaterialApplication* application);
  // The material that the host displays for material; create makes it when it
  // does not exist yet. This host displays every material as it is, so the
  // result is material itself (null for null). The caller gets no reference.
  OrbMaterial* GetPerformanceMaterial(OrbMaterial* material, bool create) const;
};
