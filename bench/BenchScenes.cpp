// Writes the generated scenes of the whole-process benchmark as .glb files,
// exported by the module: the textured scene, the assembly of about a million
// distinct triangles and one of about four million (each part placed four
// times). --quick writes small versions of them.
//
//   OrbGltfBenchScenes FOLDER [--quick]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "KOV3DBagRep.h"
#include "KOVUnicodeString.h"
#include "LargeAssembly.h"
#include "OrbExportToGltf.h"
#include "TexturedScene.h"

namespace {
bool write(KOV3DBagRep* scene, const std::filesystem::path& path) {
  OrbGltfExportSettings settings;
  settings.writeBinary = true;
  const long status = bench::WithoutStandardOutput(
      [&] { return OrbExportToGltf().Export(KOVUnicodeString(path.c_str()), *scene, settings); });
  scene->Release();
  if (status != 0) std::fprintf(stderr, "OrbGltfBenchScenes: cannot write %s\n", path.c_str());
  return status == 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: OrbGltfBenchScenes FOLDER [--quick]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool quick = argc > 2 && std::strcmp(argv[2], "--quick") == 0;
  std::filesystem::create_directories(folder);
  TexturedSceneShape textured;
  LargeAssemblyShape million, fourMillion;
  fourMillion.gridSize = 2 * million.gridSize;  // four times the triangles of each part
  if (quick) {
    textured = {.numParts = 2, .gridSize = 10, .textureSize = 64};
    million = {.numParts = 4, .instancesPerPart = 2, .gridSize = 10};
    fourMillion = {.numParts = 4, .instancesPerPart = 2, .gridSize = 20};
  }
  const bool written = write(BuildTexturedScene(textured), folder / "textured.glb") &&
                       write(BuildLargeAssembly(million), folder / "assembly-1m.glb") &&
                       write(BuildLargeAssembly(fourMillion), folder / "assembly-4m.glb");
  return written ? 0 : 1;
}
