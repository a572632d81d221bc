#pragma once
// Trellis: the subscribers that the material handlers share.
#include <cstdint>
#include <map>
#include <vector>

#include "KOVEventSubscriber.h"

class OrbMaterialApplication;

class KOVDecalTree {
public:
  KOVDecalTree() = default;
  ~KOVDecalTree() = default;
};

// Knows the material applications of the occurrences by material id (from 1).
class OrbSGMaterialUpdateSubscriber : public KOVEventSubscriber {
  KOV_DECLARE_CLASS(OrbSGMaterialUpdateSubscriber)
public:
  explicit OrbSGMaterialUpdateSubscriber(bool listenToUpdates);

  // Whether the subscriber follows material updates after the first dispatch.
  bool IsListeningToUpdates() const { return listenToUpdates_; }

  // The id of the application, registering it on first sight.
  uint32_t RegisterMaterialApplication(OrbMaterialApplication* application);
  // The application of the id, or null; the caller does not release it.
  OrbMaterialApplication* GetMaterialApplication(uint32_t materialId) const;

private:
  bool listenToUpdates_;
  std::vector<OrbMaterialApplication*> applications_;
  std::map<OrbMaterialApplication*, uint32_t> ids_;
};

class OrbSGDecalUpdateSubscriber : public KOVEventSubscriber {
  KOV_DECLARE_CLASS(OrbSGDecalUpdateSubscriber)
public:
  explicit OrbSGDecalUpdateSubscriber(KOVDecalTree& tree) : tree_(&tree) {}
  KOVDecalTree* GetDecalTree() const { return tree_; }

private:
  KOVDecalTree* tree_;
};
