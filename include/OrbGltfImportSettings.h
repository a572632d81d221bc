#pragma once
#include "OrbGltfApi.h"

// What OrbGltfReader::Open reads and how much it reports on standard error.
class ORBGLTF_API OrbGltfImportSettings {
public:
  OrbGltfImportSettings();
  ~OrbGltfImportSettings();
  OrbGltfImportSettings(const OrbGltfImportSettings& other) = default;
  OrbGltfImportSettings& operator=(const OrbGltfImportSettings& other);

  const char* path;  // NUL-terminated UTF-8 path, owned by the caller
  int verbosity;     // below 1 errors only, 1 adds warnings, 2 and above progress lines
};
