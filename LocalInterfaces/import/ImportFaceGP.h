#pragma once
// The face geometry of every imported primitive: the host's array-built face,
// with the module's own destructor.
#include "KOV3DFaceGP.h"

class ImportFaceGP : public KOV3DFaceGP {
public:
  using KOV3DFaceGP::KOV3DFaceGP;

protected:
  ~ImportFaceGP() override;
};
