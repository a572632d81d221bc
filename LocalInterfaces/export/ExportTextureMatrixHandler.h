#pragma once
// The exporter's texture-matrix handler: the host's, with the exporter's own
// destructor; ordinary allocation, freed when the last reference goes.
#include "OrbSGHandlers.h"

class ExportTextureMatrixHandler : public OrbSGTextureMatrixHandler {
public:
  ~ExportTextureMatrixHandler() override = default;
};
