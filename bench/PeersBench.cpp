// The module's import and export against its peers on the same files:
// tinygltf's own load and write (the floor: the module's work on top of it is
// the translation) and assimp's library import and export (what a user would
// pick instead). Cases: a generated assembly of about a million triangles,
// each part placed four times (geometry only); a generated textured scene; and
// the largest sample file of ../shared/samples (skipped when absent).
//
// The generated scenes are exported once by the module to .glb, and that file
// is what every importer loads. Every exporter writes .glb: the module from the
// host scene (built, or imported from the sample), tinygltf the model it loaded,
// assimp the scene it imported. Each operation runs as a Google Benchmark of
// one iteration a repetition; the table after the runs gives the medians, the
// ratios to each peer and each operation's peak memory, measured once in a
// child process above what the process held before it. For the cases with
// images, one more row times the PNG encoding of the images the module wrote.
//
//   OrbGltfPeersBench [--quick] [Google Benchmark flags]
// --quick runs small scenes once, to check that the benchmark works.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "BenchSupport.h"
#include "KOV3DBagRep.h"
#include "KOVUnicodeString.h"
#include "LargeAssembly.h"
#include "OrbExportToGltf.h"
#include "OrbGltfReader.h"
#include "PeerFiles.h"
#include "PngEncoder.h"
#include "TexturedScene.h"

namespace {
namespace fs = std::filesystem;

enum Tool { kModule, kTinyGltf, kAssimp, kToolCount };
const char* const kToolNames[kToolCount] = {"module", "tinygltf", "assimp"};

struct ReleaseRep {
  void operator()(KOV3DBagRep* rep) const {
    if (rep) rep->Release();
  }
};
using SceneHandle = std::unique_ptr<KOV3DBagRep, ReleaseRep>;

// One file and what each tool made of it: the host scene the module exports,
// the model tinygltf writes and the scene assimp exports.
struct Case {
  std::string name;
  fs::path file;
  SceneHandle hostScene;
  tinygltf::Model model;
  Assimp::Importer assimpImporter;
  const aiScene* assimpScene = nullptr;
};

fs::path outputPath(const Case& c, Tool tool) {
  return bench::ScratchDirectory() / (c.name + "-" + kToolNames[tool] + ".glb");
}

bool moduleExport(KOV3DBagRep& scene, const fs::path& path) {
  OrbGltfExportSettings settings;
  settings.writeBinary = true;
  return bench::WithoutStandardOutput(
             [&] { return OrbExportToGltf().Export(KOVUnicodeString(path.c_str()), scene, settings); }) == 0;
}

SceneHandle moduleImport(const fs::path& path) {
  OrbGltfImportSettings settings;
  const std::string name = path.string();
  settings.path = name.c_str();
  settings.verbosity = 0;
  OrbGltfImportResult result;
  if (!OrbGltfReader().Open(result, settings)) return nullptr;
  result.root->AddRef();
  return SceneHandle(result.root);
}

// Every decoded image of a model encoded once as PNG, as the module's writer does.
bool encodeImagesAsPng(const tinygltf::Model& model) {
  EncodedPngImages files(model.images);
  for (const tinygltf::Image& image : model.images)
    if (files.Take(&image).empty()) return false;
  return true;
}

// The operations of one case, by row of the table.
struct Operation {
  std::string row;
  Tool tool;
  std::function<bool()> run;
};

std::vector<Operation> operationsOf(Case& c, const tinygltf::Model* moduleOutput) {
  std::vector<Operation> ops = {
      {"import", kModule, [&c] { return moduleImport(c.file) != nullptr; }},
      {"import", kTinyGltf, [&c] { tinygltf::Model m; return bench::TinyGltfLoad(m, c.file); }},
      {"import", kAssimp, [&c] { Assimp::Importer i; return bench::AssimpImport(i, c.file) != nullptr; }},
      {"export", kModule, [&c] { return moduleExport(*c.hostScene, outputPath(c, kModule)); }},
      {"export", kTinyGltf, [&c] { return bench::TinyGltfWrite(c.model, outputPath(c, kTinyGltf), true, true); }},
      {"export", kAssimp, [&c] { return bench::AssimpExport(*c.assimpScene, outputPath(c, kAssimp), true); }},
  };
  if (moduleOutput && !moduleOutput->images.empty())
    ops.push_back({"PNG encoding in export", kModule, [moduleOutput] { return encodeImagesAsPng(*moduleOutput); }});
  return ops;
}

long statusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
  return -1;
}

// Runs op once in a child process and returns the peak of its resident memory
// above what it held at the start, in MiB (negative when it failed).
double peakMiB(const std::function<bool()>& op) {
  std::fflush(stdout);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    // Free heap pages go back first, so that what the operation reuses counts.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKiB("VmRSS:");
    const bool ok = op();
    const double mib = ok ? double(statusKiB("VmHWM:") - before) / 1024.0 : -1;
    if (write(pipeFds[1], &mib, sizeof mib) != sizeof mib) _exit(1);
    _exit(0);
  }
  close(pipeFds[1]);
  double mib = -1;
  if (child < 0 || read(pipeFds[0], &mib, sizeof mib) != sizeof mib) mib = -1;
  close(pipeFds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return mib;
}

// The largest main file that the samples' manifest lists.
fs::path largestSample() {
  const fs::path folder = fs::path(ORB_SHARED_DIR) / "samples";
  std::ifstream manifest(folder / "MANIFEST.tsv");
  std::string line, best;
  long bestBytes = -1;
  std::getline(manifest, line);
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    std::string model, variant, path, bytes;
    if (!std::getline(fields, model, '\t') || !std::getline(fields, variant, '\t') ||
        !std::getline(fields, path, '\t') || !std::getline(fields, bytes, '\t'))
      continue;
    if (const long size = std::strtol(bytes.c_str(), nullptr, 10); size > bestBytes) {
      bestBytes = size;
      best = path;
    }
  }
  return best.empty() ? fs::path() : folder / best;
}

// Loads the case's file into tinygltf and assimp; false when one cannot.
bool loadPeers(Case& c) {
  c.assimpScene = bench::AssimpImport(c.assimpImporter, c.file);
  if (!bench::TinyGltfLoad(c.model, c.file) || !c.assimpScene) {
    std::printf("%s: a peer cannot load %s; skipped\n", c.name.c_str(), c.file.c_str());
    return false;
  }
  return true;
}

std::unique_ptr<Case> generatedCase(const std::string& name, KOV3DBagRep* scene) {
  auto c = std::make_unique<Case>();
  c->name = name;
  c->hostScene.reset(scene);
  c->file = bench::ScratchDirectory() / (name + ".glb");
  if (!moduleExport(*scene, c->file) || !loadPeers(*c)) return nullptr;
  return c;
}

std::unique_ptr<Case> sampleCase() {
  const fs::path file = largestSample();
  if (file.empty() || !fs::is_regular_file(file)) {
    std::printf("sample: no sample files in %s; skipped\n", ORB_SHARED_DIR);
    return nullptr;
  }
  auto c = std::make_unique<Case>();
  c->name = "sample " + file.filename().string();
  c->file = file;
  c->hostScene = moduleImport(file);
  if (!c->hostScene || !loadPeers(*c)) return nullptr;
  return c;
}

std::vector<std::unique_ptr<Case>> makeCases(bool quick) {
  LargeAssemblyShape assembly;
  TexturedSceneShape textured;
  if (quick) {
    assembly = {.numParts = 4, .instancesPerPart = 2, .gridSize = 10};
    textured = {.numParts = 2, .gridSize = 10, .textureSize = 64};
  }
  std::vector<std::unique_ptr<Case>> cases;
  const uint64_t triangles = TrianglesPerPart(assembly) * uint64_t(assembly.numParts);
  cases.push_back(generatedCase("assembly " + std::to_string(triangles) + " triangles x" +
                                    std::to_string(assembly.instancesPerPart),
                                BuildLargeAssembly(assembly)));
  cases.push_back(generatedCase("textured " + std::to_string(textured.numParts) + " parts, " +
                                    std::to_string(textured.textureSize) + "px",
                                BuildTexturedScene(textured)));
  if (!quick) cases.push_back(sampleCase());
  std::erase(cases, nullptr);
  return cases;
}

// Keeps each benchmark's median time, by name.
class MedianReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : !medians_.count(run.run_name.function_name))
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Median(const std::string& name) const {
    const auto found = medians_.find(name);
    return found == medians_.end() ? -1 : found->second;
  }

private:
  std::map<std::string, double> medians_;
};

std::string benchmarkName(const Case& c, const Operation& op) {
  return c.name + "/" + op.row + "/" + kToolNames[op.tool];
}

std::string ratio(double a, double b) {
  if (a <= 0 || b <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", a / b);
  return text;
}

std::string number(double value, const char* format) {
  if (value < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

struct Row {
  std::string label;
  double ms[kToolCount] = {-1, -1, -1};
  double mib[kToolCount] = {-1, -1, -1};
};

void printTable(const std::vector<Row>& rows) {
  std::printf("\n| case | operation | module ms | tinygltf ms | assimp ms | module / tinygltf | module / assimp |"
              " peak MiB module | tinygltf | assimp |\n|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Row& r : rows)
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", r.label.c_str(), number(r.ms[0], "%.1f").c_str(),
                number(r.ms[1], "%.1f").c_str(), number(r.ms[2], "%.1f").c_str(), ratio(r.ms[0], r.ms[1]).c_str(),
                ratio(r.ms[0], r.ms[2]).c_str(), number(r.mib[0], "%.0f").c_str(), number(r.mib[1], "%.0f").c_str(),
                number(r.mib[2], "%.0f").c_str());
}
}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  if (quick) argv[1] = argv[0];
  int benchmarkArgc = quick ? argc - 1 : argc;
  char** benchmarkArgv = quick ? argv + 1 : argv;
  benchmark::Initialize(&benchmarkArgc, benchmarkArgv);

  std::vector<std::unique_ptr<Case>> cases = makeCases(quick);
  std::vector<std::unique_ptr<tinygltf::Model>> moduleOutputs;
  std::vector<std::pair<Case*, std::vector<Operation>>> plan;
  for (auto& c : cases) {
    auto& output = moduleOutputs.emplace_back(std::make_unique<tinygltf::Model>());
    const bool exported = moduleExport(*c->hostScene, outputPath(*c, kModule)) &&
                          bench::TinyGltfLoad(*output, outputPath(*c, kModule));
    plan.emplace_back(c.get(), operationsOf(*c, exported ? output.get() : nullptr));
    std::printf("%s: %s, module output %zu meshes, %zu images\n", c->name.c_str(), c->file.c_str(),
                output->meshes.size(), output->images.size());
  }

  std::map<std::string, Row> rows;
  std::vector<std::string> order;
  for (auto& [c, ops] : plan)
    for (Operation& op : ops) {
      const std::string label = c->name + " | " + op.row;
      if (!rows.count(label)) order.push_back(label);
      rows[label].label = label;
      rows[label].mib[op.tool] = peakMiB(op.run);
      benchmark::RegisterBenchmark(benchmarkName(*c, op).c_str(),
                                   [run = op.run](benchmark::State& state) {
                                     for (auto _ : state)
                                       if (!run()) state.SkipWithError("the operation failed");
                                   })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1)
          ->Repetitions(quick ? 1 : 5)
          ->ReportAggregatesOnly(!quick);
    }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::vector<Row> table;
  for (auto& [c, ops] : plan)
    for (const Operation& op : ops) rows[c->name + " | " + op.row].ms[op.tool] = reporter.Median(benchmarkName(*c, op));
  for (const std::string& label : order) table.push_back(rows[label]);
  printTable(table);
  benchmark::Shutdown();
  return 0;
}
