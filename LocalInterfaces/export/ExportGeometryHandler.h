#pragma once
// The exporter's geometry handler: the host's, with the exporter's own
// destructor; ordinary allocation, freed when the last reference goes.
#include "OrbSGHandlers.h"

class ExportGeometryHandler : public OrbSGGeometryHandler {
public:
  using OrbSGGeometryHandler::OrbSGGeometryHandler;
  ~ExportGeometryHandler() override = default;
};
