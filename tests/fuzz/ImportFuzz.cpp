// libFuzzer target over the reader: the input becomes a .glb when it starts
// with the container's magic, a .gltf otherwise, and is opened as a host would.
#include <cstdint>
#include <cstring>

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  fuzz::OpenInput(data, size, binary ? ".glb" : ".gltf");
  return 0;
}
