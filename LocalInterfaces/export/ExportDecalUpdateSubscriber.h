#pragma once
// The exporter's decal-update subscriber: the host's, with the exporter's own
// destructor. Allocated through KOVBaseUnknown's operator new and freed by its
// operator delete when the last reference goes.
#include "OrbSGSubscribers.h"

class ExportDecalUpdateSubscriber : public OrbSGDecalUpdateSubscriber {
public:
  using OrbSGDecalUpdateSubscriber::OrbSGDecalUpdateSubscriber;
  ~ExportDecalUpdateSubscriber() override = default;
};
