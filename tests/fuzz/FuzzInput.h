#pragma once
// One fuzz input opened as a host would: written to a file of this process
// (in $TMPDIR, else /tmp) with the given extension, opened, and removed. An
// import that leaves host objects alive after its result is gone aborts.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "KOVBaseUnknown.h"
#include "OrbGltfReader.h"

namespace fuzz {

inline std::string InputPath(const char* extension) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/orbgltf-fuzz-" + std::to_string(getpid()) + extension;
}

inline bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

inline void OpenInput(const uint8_t* data, size_t size, const char* extension) {
  const std::string path = InputPath(extension);
  if (!WriteInput(path, data, size)) return;
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  {
    OrbGltfImportSettings settings;
    settings.path = path.c_str();
    settings.verbosity = 0;
    OrbGltfImportResult result;
    OrbGltfReader().Open(result, settings);
  }
  std::remove(path.c_str());
  if (KOVBaseUnknown::GetLiveObjectCount() != before) std::abort();
}

}  // namespace fuzz
