#pragma once
// Runs the host observer over a scene as an export sets it up: the matrix,
// material, attributes and texture-matrix handlers, and the post-processes of
// the chosen feature bits (1 matrix, 2 material, 4 attributes), so that each
// leaf occurrence reaches the given occurrences observer with those bits.
#include <cstdint>

#include "OrbSGObserver.h"

namespace orbtest {

// An occurrences observer that only hears of occurrences.
class OccurrenceVisitor : public IOrbSGOccurrencesObserver {
public:
  int64_t NotifyOccurrenceRemoved(OrbSGObserver*, OrbSGOccurrenceNode*) override { return 0; }
  int64_t NotifyOccurrenceUpdated(OrbSGObserver*, OrbSGOccurrenceNode*, uint32_t) override { return 0; }
  int64_t NotifyDispatchBegin(OrbSGObserver*) override { return 0; }
  int64_t NotifyDispatchEnd(OrbSGObserver*) override { return 0; }
  int64_t NotifyRepRegistered(OrbSGObserver*, KOVRep*) override { return 0; }
  int64_t NotifyRepUnregistered(OrbSGObserver*, KOVRep*) override { return 0; }

protected:
  ~OccurrenceVisitor() = default;
};

void DispatchOccurrences(KOVRep* root, IOrbSGOccurrencesObserver& observer, uint32_t postProcessBits = 1 | 2 | 4);

}  // namespace orbtest
