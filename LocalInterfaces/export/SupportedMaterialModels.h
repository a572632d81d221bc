#pragma once
// The host material-model versions whose materials the export translates.
#include <vector>

#include "OrbMaterialModelVersion.h"

extern const std::vector<OrbMaterialModelVersion::TypeDesc> SupportedMaterialModels;

bool IsSupportedMaterialModel(const OrbMaterialModelVersion::TypeDesc& typeDesc);
