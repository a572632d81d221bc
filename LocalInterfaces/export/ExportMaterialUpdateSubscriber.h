#pragma once
// The exporter's material-update subscriber: the host's, with the exporter's own
// destructor. Allocated through KOVBaseUnknown's operator new and freed by its
// operator delete when the last reference goes.
#include "OrbSGSubscribers.h"

class ExportMaterialUpdateSubscriber : public OrbSGMaterialUpdateSubscriber {
public:
  using OrbSGMaterialUpdateSubscriber::OrbSGMaterialUpdateSubscriber;
  ~ExportMaterialUpdateSubscriber() override = default;
};
