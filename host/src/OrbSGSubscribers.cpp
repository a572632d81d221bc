/*
 * Gives each distinct material application a numeric id and maps ids back to applications, with 0
 * standing for none.
 */
#include "OrbSGSubscribers.h"

KOV_IMPLEMENT_CLASS(OrbSGMaterialUpdateSubscriber, KOVEventSubscriber)
KOV_IMPLEMENT_CLASS(OrbSGDecalUpdateSubscriber, KOVEventSubscriber)

OrbSGMaterialUpdateSubscriber::OrbSGMaterialUpdateSubscriber(bool listenToUpdates)
    : listenToUpdates_(listenToUpdates) {}

uint32_t OrbSGMaterialUpdateSubscriber::RegisterMaterialApplication(OrbMaterialApplication* application) {
  if (!application) return 0;
  // Ids are the vector position plus one: the first application gets 1, the second 2, and
  // registering the first again returns 1.
  const auto [it, added] = ids_.emplace(application, static_cast<uint32_t>(applications_.size() + 1));
  if (added) applications_.push_back(application);
  return it->second;
}

OrbMaterialApplication* OrbSGMaterialUpdateSubscriber::GetMaterialApplication(uint32_t materialId) const {
  return materialId >= 1 && materialId <= applications_.size() ? applications_[materialId - 1] : nullptr;
}
