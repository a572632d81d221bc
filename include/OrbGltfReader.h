#pragma once
// Imports a .gltf or .glb file into a host hierarchy.
//
// Open returns true when the file loaded; result.root then holds the root bag
// rep (millimetres, Z up) and the caller owns it through the result. Open
// returns false, with result untouched, when the file cannot be loaded.
// Messages go to standard error under settings.verbosity. Calls into the
// module from several threads take turns.
#include "OrbGltfApi.h"
#include "OrbGltfImportResult.h"
#include "OrbGltfImportSettings.h"

class ORBGLTF_API OrbGltfReader {
public:
  OrbGltfReader();
  ~OrbGltfReader();
  OrbGltfReader& operator=(const OrbGltfReader& other);

  bool Open(OrbGltfImportResult& result, OrbGltfImportSettings& settings);
};
