// The export of a large scene (about a million distinct triangles in 300
// parts, each placed 4 times) to .gltf with its .bin and to .glb, and, for
// comparison, tinygltf's own WriteGltfSceneToFile of the model that the export
// wrote, read back. Further runs show the cost of extra instances (which should
// add only their nodes) and how the cost grows with the triangle count, beside
// tinygltf's write of the same models.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <tiny_gltf.h>

#include "BenchSupport.h"
#include "KOV3DBagRep.h"
#include "KOVUnicodeString.h"
#include "LargeAssembly.h"
#include "OrbExportToGltf.h"

namespace {

std::string outputPath(bool binary) {
  return (bench::ScratchDirectory() / (binary ? "large.glb" : "large.gltf")).string();
}

struct Scene {
  explicit Scene(const LargeAssemblyShape& shape)
      : root(BuildLargeAssembly(shape)), triangles(TrianglesPerPart(shape) * shape.numParts) {}
  ~Scene() { root->Release(); }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  KOV3DBagRep* root;
  uint64_t triangles;
};

const Scene& defaultScene() {
  static const Scene scene{LargeAssemblyShape{}};
  return scene;
}

long exportScene(KOVRep& root, bool binary) {
  OrbGltfExportSettings settings;
  settings.writeBinary = binary;
  return bench::WithoutStandardOutput(
      [&] { return OrbExportToGltf().Export(outputPath(binary).c_str(), root, settings); });
}

void runExport(benchmark::State& state, const Scene& scene, bool binary) {
  for (auto _ : state)
    if (exportScene(*scene.root, binary) != 0) state.SkipWithError("the export failed");
  state.counters["triangles"] = double(scene.triangles);
  state.SetComplexityN(static_cast<int64_t>(scene.triangles));
}

// The model that the export of scene wrote, read back, written by tinygltf
// itself with the export's flags (pretty printing, external or binary buffer).
void runTinyGltfWrite(benchmark::State& state, const Scene& scene, bool binary) {
  if (exportScene(*scene.root, binary) != 0) return state.SkipWithError("the export failed");
  tinygltf::TinyGLTF gltf;
  tinygltf::Model model;
  std::string error, warning;
  const bool loaded = binary ? gltf.LoadBinaryFromFile(&model, &error, &warning, outputPath(binary))
                             : gltf.LoadASCIIFromFile(&model, &error, &warning, outputPath(binary));
  if (!loaded) return state.SkipWithError(error.c_str());
  const std::string path = (bench::ScratchDirectory() / (binary ? "tinygltf.glb" : "tinygltf.gltf")).string();
  for (auto _ : state)
    if (!gltf.WriteGltfSceneToFile(&model, path, false, false, true, binary)) state.SkipWithError("the write failed");
  state.counters["triangles"] = double(scene.triangles);
  state.SetComplexityN(static_cast<int64_t>(scene.triangles));
}

void BM_Export(benchmark::State& state) { runExport(state, defaultScene(), state.range(0) != 0); }
void BM_TinyGltfWrite(benchmark::State& state) { runTinyGltfWrite(state, defaultScene(), state.range(0) != 0); }

// The same parts placed 1, 4 or 16 times.
void BM_ExportInstances(benchmark::State& state) {
  const Scene scene{LargeAssemblyShape{.numParts = 300, .instancesPerPart = int(state.range(0))}};
  runExport(state, scene, true);
  state.counters["instances"] = double(300 * state.range(0));
}

// 300 parts of growing grids, each placed once: the export's growth beside tinygltf's.
LargeAssemblyShape gridShape(const benchmark::State& state) {
  return {.numParts = 300, .instancesPerPart = 1, .gridSize = int(state.range(0))};
}
void BM_ExportTriangles(benchmark::State& state) { runExport(state, Scene(gridShape(state)), true); }
void BM_TinyGltfWriteTriangles(benchmark::State& state) { runTinyGltfWrite(state, Scene(gridShape(state)), true); }
}  // namespace

BENCHMARK(BM_Export)->ArgName("binary")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyGltfWrite)->ArgName("binary")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportInstances)->ArgName("instances")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTriangles)->ArgName("grid")->Arg(10)->Arg(20)->Arg(41)->Arg(58)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyGltfWriteTriangles)->ArgName("grid")->Arg(10)->Arg(20)->Arg(41)->Arg(58)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
