#pragma once
// A heap copy of a host material application that the module deletes itself.
#include "OrbMaterialApplication.h"

class OwnedMaterialApplication : public OrbMaterialApplication {
public:
  explicit OwnedMaterialApplication(const OrbMaterialApplication& application) : OrbMaterialApplication(application) {}
  ~OwnedMaterialApplication() override = default;
};
