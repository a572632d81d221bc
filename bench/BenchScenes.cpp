// Writes the generated scenes of the whole-process benchmark: as .glb files
// exported by the module, the textured scene, the assembly of about a million
// distinct triangles and one of about four million (each part placed four
// times); as .gltf text, documents of many small objects, 200 000 materials
// (one drawn) and 1 000 000 nodes that place one triangle each. --quick
// writes small versions of them.
//
//   OrbGltfBenchScenes FOLDER [--quick]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "BenchSupport.h"
#include "KOV3DBagRep.h"
#include "KOVUnicodeString.h"
#include "LargeAssembly.h"
#include "OrbExportToGltf.h"
#include "TexturedScene.h"

namespace {
// One triangle, (0,0,0), (1,0,0), (0,1,0), drawn with material 0.
nlohmann::json TriangleDocument() {
  return {{"asset", {{"version", "2.0"}}},
          {"buffers", {{{"byteLength", 36}, {"uri", "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}}}},
          {"bufferViews", {{{"buffer", 0}, {"byteLength", 36}}}},
          {"accessors",
           {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}, {"min", {0, 0, 0}},
             {"max", {1, 1, 0}}}}},
          {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"material", 0}}}}}}},
          {"scene", 0}};
}

nlohmann::json ManyMaterials(int count) {
  nlohmann::json document = TriangleDocument();
  nlohmann::json& materials = document["materials"] = nlohmann::json::array();
  for (int i = 0; i < count; ++i)
    materials.push_back({{"pbrMetallicRoughness",
                          {{"baseColorFactor", {(i % 7) / 7.0, 0.5, 0.5, 1}}, {"metallicFactor", 0.1}, {"roughnessFactor", 0.5}}}});
  document["nodes"] = {{{"mesh", 0}}};
  document["scenes"] = {{{"nodes", {0}}}};
  return document;
}

nlohmann::json ManyNodes(int count) {
  nlohmann::json document = TriangleDocument();
  document["materials"] = {nlohmann::json::object()};
  nlohmann::json& nodes = document["nodes"] = nlohmann::json::array();
  nlohmann::json roots = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    nodes.push_back({{"mesh", 0}, {"translation", {i, 0, 0}}});
    roots.push_back(i);
  }
  document["scenes"] = {{{"nodes", std::move(roots)}}};
  return document;
}

bool writeText(const nlohmann::json& document, const std::filesystem::path& path) {
  std::ofstream file(path);
  file << document.dump();
  file.close();
  if (file.fail()) std::fprintf(stderr, "OrbGltfBenchScenes: cannot write %s\n", path.c_str());
  return !file.fail();
}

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
                       write(BuildLargeAssembly(fourMillion), folder / "assembly-4m.glb") &&
                       writeText(ManyMaterials(quick ? 2000 : 200000), folder / "materials-200k.gltf") &&
                       writeText(ManyNodes(quick ? 10000 : 1000000), folder / "nodes-1m.gltf");
  return written ? 0 : 1;
}
