#pragma once
// Small host scenes for export tests. Each function returns one reference for
// the caller.
#include "KOV3DBagRep.h"
#include "KOVSurfacicRep.h"

namespace orbtest {

// A root bag holding two bags, translated apart, that both hold part.
KOV3DBagRep* CreatePlacedTwice(KOVRep* part);
// A rep of a class derived from KOVSurfacicRep, with a class descriptor of its own.
KOVSurfacicRep* CreateDerivedSurfacicRep();

}  // namespace orbtest
