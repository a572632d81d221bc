// libFuzzer target over the reader: the input becomes a .glb when it starts
// with the container's magic, a .gltf otherwise, and is opened as a host would.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "OrbGltfReader.h"

namespace {
std::string inputPath(bool binary) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/orbgltf-fuzz-" + std::to_string(getpid()) +
         (binary ? ".glb" : ".gltf");
}

bool writeInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  const std::string path = inputPath(binary);
  if (!writeInput(path, data, size)) return 0;
  OrbGltfImportSettings settings;
  settings.path = path.c_str();
  settings.verbosity = 0;
  OrbGltfImportResult result;
  OrbGltfReader().Open(result, settings);
  std::remove(path.c_str());
  return 0;
}
