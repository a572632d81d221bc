// One peer's round trip of a glTF file as a process of its own, for the
// whole-process benchmark (bench/whole-process.sh): tinygltf's load and write,
// or assimp's import and export. Exits with 1 when either step fails.
//
//   OrbGltfPeerConvert tinygltf|assimp IN OUT [--glb] [--embed-images]
#include <cstdio>
#include <cstring>
#include <string>

#include "PeerFiles.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: OrbGltfPeerConvert tinygltf|assimp IN OUT [--glb] [--embed-images]\n");
    return 2;
  }
  const std::string peer = argv[1];
  bool binary = false, embedImages = false;
  for (int i = 4; i < argc; ++i) {
    binary |= std::strcmp(argv[i], "--glb") == 0;
    embedImages |= std::strcmp(argv[i], "--embed-images") == 0;
  }
  if (peer == "tinygltf") {
    tinygltf::Model model;
    return bench::TinyGltfLoad(model, argv[2]) && bench::TinyGltfWrite(model, argv[3], binary, embedImages) ? 0 : 1;
  }
  if (peer == "assimp") {
    Assimp::Importer importer;
    const aiScene* scene = bench::AssimpImport(importer, argv[2]);
    return scene && bench::AssimpExport(*scene, argv[3], binary) ? 0 : 1;
  }
  std::fprintf(stderr, "OrbGltfPeerConvert: unknown peer %s\n", argv[1]);
  return 2;
}
