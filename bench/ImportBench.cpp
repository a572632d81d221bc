// Import of a large generated document (about a million triangles in a few
// hundred meshes and nodes), as .glb and as .gltf with a .bin, against
// tinygltf's load of the same file alone. Prints the ratio of the two and the
// process's peak memory after the runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <tiny_gltf.h>

#include "OrbGltfReader.h"

namespace {
// Builds one model in memory, writes it to disk as both file kinds, and times two ways of loading
// each. The plain tinygltf loop and the import loop take their paths from the same pair of files,
// made on first use, so they read identical bytes. main asks for those paths before it starts the
// benchmarks, which keeps the generation out of the timings. The reporter collects times by
// benchmark name, and main looks the ratios up under those names afterwards.
constexpr int kMeshes = 400;
constexpr int kQuadsAcross = 50, kQuadsDown = 25;  // 2500 triangles a mesh
constexpr int kGroups = 20;                        // parents of the mesh nodes

// Appends values to buffer 0 under a view and an accessor of their own and returns the accessor's
// index. count is in elements, not scalars: 1326 positions are 3978 floats with count 1326. Buffer
// 0 must exist already.
template <typename T>
int addAccessor(tinygltf::Model& model, const std::vector<T>& values, int componentType, int type, int count,
                int target) {
  tinygltf::Buffer& buffer = model.buffers[0];
  tinygltf::BufferView view;
  view.buffer = 0;
  // Taken before the insert below, while the buffer's size is still the start of this block. The
  // callers pass only 4-byte components, so each offset stays a multiple of 4.
  view.byteOffset = buffer.data.size();
  view.byteLength = values.size() * sizeof(T);
  view.target = target;
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
  buffer.data.insert(buffer.data.end(), bytes, bytes + view.byteLength);
  model.bufferViews.push_back(view);
  tinygltf::Accessor accessor;
  accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
  accessor.componentType = componentType;
  accessor.type = type;
  accessor.count = count;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size()) - 1;
}

// A wavy grid, so that every mesh has its own geometry.
tinygltf::Primitive gridPrimitive(tinygltf::Model& model, int seed) {
  std::vector<float> positions, normals, uvs;
  std::vector<uint32_t> indices;
  // Both bounds are inclusive, since a grid has one more line of vertices than quads each way: 51
  // x 26 = 1326 vertices.
  for (int j = 0; j <= kQuadsDown; ++j)
    for (int i = 0; i <= kQuadsAcross; ++i) {
      const float u = float(i) / kQuadsAcross, v = float(j) / kQuadsDown;
      positions.insert(positions.end(), {u, 0.05f * std::sin(10 * u + seed), v});
      normals.insert(normals.end(), {0, 1, 0});
      uvs.insert(uvs.end(), {u, v});
    }
  for (int j = 0; j < kQuadsDown; ++j)
    for (int i = 0; i < kQuadsAcross; ++i) {
      // Vertices run row by row, 51 to a row, so the quad at j = 1, i = 0 has a = 51, b = 52, c =
      // 102, d = 103. The order a, c, b turns from +z to +x, which makes the faces point to +y
      // like the stored normals.
      const uint32_t a = j * (kQuadsAcross + 1) + i, b = a + 1, c = a + kQuadsAcross + 1, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  const int vertices = static_cast<int>(positions.size() / 3);
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.attributes["POSITION"] = addAccessor(model, positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                                 vertices, TINYGLTF_TARGET_ARRAY_BUFFER);
  primitive.attributes["NORMAL"] = addAccessor(model, normals, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                               vertices, TINYGLTF_TARGET_ARRAY_BUFFER);
  primitive.attributes["TEXCOORD_0"] = addAccessor(model, uvs, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                                                   vertices, TINYGLTF_TARGET_ARRAY_BUFFER);
  primitive.indices = addAccessor(model, indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                  static_cast<int>(indices.size()), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  // The single default material that largeModel adds.
  primitive.material = 0;
  return primitive;
}

tinygltf::Model largeModel() {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.buffers.resize(1);
  model.materials.resize(1);
  tinygltf::Scene scene;
  for (int g = 0; g < kGroups; ++g) {
    tinygltf::Node group;
    group.translation = {double(g), 0, 0};
    // The scene lists just the groups as roots; the mesh nodes are reached as their children.
    scene.nodes.push_back(static_cast<int>(model.nodes.size()));
    model.nodes.push_back(group);
  }
  for (int m = 0; m < kMeshes; ++m) {
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(gridPrimitive(model, m));
    model.meshes.push_back(mesh);
    tinygltf::Node node;
    node.mesh = m;
    node.rotation = {0, 0.3826834, 0, 0.9238795};
    node.translation = {0, double(m % (kMeshes / kGroups)), 0};
    // The groups were added first, so m % kGroups is a node index as it stands: mesh 45 goes under
    // node 5. The child's own index is the node count before it is pushed.
    model.nodes[m % kGroups].children.push_back(static_cast<int>(model.nodes.size()));
    model.nodes.push_back(node);
  }
  model.scenes.push_back(scene);
  return model;
}

struct Files {
  std::string glb, gltf;
};

const Files& benchFiles() {
  static const Files files = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orbgltf-bench";
    std::filesystem::create_directories(folder);
    Files f{(folder / "large.glb").string(), (folder / "large.gltf").string()};
    tinygltf::Model model = largeModel();
    tinygltf::TinyGLTF writer;
    writer.WriteGltfSceneToFile(&model, f.glb, false, true, false, true);
    // Set only after the .glb is written: a buffer stored in the BIN chunk has no URI, whereas the
    // .gltf has to name its separate file.
    model.buffers[0].uri = "large.bin";
    writer.WriteGltfSceneToFile(&model, f.gltf, false, false, false, false);
    return f;
  }();
  return files;
}

void tinygltfLoad(benchmark::State& state, bool binary) {
  const std::string& path = binary ? benchFiles().glb : benchFiles().gltf;
  for (auto _ : state) {
    // A fresh model for each iteration, so its destruction is timed along with the load.
    tinygltf::Model model;
    std::string err, warn;
    tinygltf::TinyGLTF loader;
    const bool loaded = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                               : loader.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!loaded) state.SkipWithError(err.c_str());
    benchmark::DoNotOptimize(model);
  }
}

void open(benchmark::State& state, bool binary) {
  const std::string& path = binary ? benchFiles().glb : benchFiles().gltf;
  for (auto _ : state) {
    OrbGltfImportSettings settings;
    settings.path = path.c_str();
    // Leaves only errors to be printed, so that warnings and progress lines neither cost time nor
    // break up the table.
    settings.verbosity = 0;
    OrbGltfImportResult result;
    if (!OrbGltfReader().Open(result, settings)) state.SkipWithError("Open failed");
    benchmark::DoNotOptimize(result.root);
  }
}

void BM_TinyGltfLoadBinaryFromFile(benchmark::State& state) { tinygltfLoad(state, true); }
void BM_OpenGlb(benchmark::State& state) { open(state, true); }
void BM_TinyGltfLoadASCIIFromFile(benchmark::State& state) { tinygltfLoad(state, false); }
void BM_OpenGltf(benchmark::State& state) { open(state, false); }
BENCHMARK(BM_TinyGltfLoadBinaryFromFile)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenGlb)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_TinyGltfLoadASCIIFromFile)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenGltf)->Unit(benchmark::kMillisecond)->MinTime(2);

// Keeps each run's time per iteration, to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // function_name is the bare name, without the minimum-time suffix of the full run name, so it
    // matches the strings main passes. A later run of the same name replaces the earlier one.
    for (const Run& run : runs) seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints nothing when either benchmark did not run, as under a filter. Times of 300 and 200
  // print 1.50.
  void PrintRatio(const char* open, const char* tinygltf) const {
    const auto a = seconds_.find(open), b = seconds_.find(tinygltf);
    if (a != seconds_.end() && b != seconds_.end() && b->second > 0)
      std::printf("%s / %s: %.2f\n", open, tinygltf, a->second / b->second);
  }

private:
  // Holds times in the run's own unit, milliseconds for the benchmarks here; the ratio is right as
  // long as both share one unit.
  std::map<std::string, double> seconds_;
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("files: %s, %s\n", benchFiles().glb.c_str(), benchFiles().gltf.c_str());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_OpenGlb", "BM_TinyGltfLoadBinaryFromFile");
  reporter.PrintRatio("BM_OpenGltf", "BM_TinyGltfLoadASCIIFromFile");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB. It is the peak of the whole process, so it covers generating the
  // model and the plain tinygltf loads as well as the import.
  std::printf("peak memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
  benchmark::Shutdown();
  return 0;
}
