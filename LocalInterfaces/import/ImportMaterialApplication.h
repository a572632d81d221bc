#pragma once
// The material application of one glTF material, one per material of the
// model; primitives that name the material get a copy of it.
#include "KOVMaterialApplication.h"

class ImportMaterialApplication : public KOVMaterialApplication {
public:
  ~ImportMaterialApplication() override;
};
