// orbgltf: plays the host application around the module. It imports a glTF
// file and prints the host tree that came back, or exports that tree again
// (through the host's scene-graph observer, as any export runs); or it exports
// a built-in scene: the sample assembly or the material sampler.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "KOV3DBagRep.h"
#include "KOV3DFaceGP.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVSurfacicRep.h"
#include "KOVUnicodeString.h"
#include "KOVVizVertexBuffer.h"
#include "OrbExportToGltf.h"
#include "OrbGltfReader.h"
#include "MaterialSampler.h"
#include "SampleAssembly.h"

namespace {
const char* const kUsage =
    "usage: orbgltf print FILE\n"
    "       orbgltf convert IN OUT [--glb] [--embed-images] [--embed-buffers]\n"
    "       orbgltf sample OUT [--glb] [--embed-images] [--embed-buffers]\n"
    "       orbgltf materials OUT [--glb] [--embed-images] [--embed-buffers]\n"
    "\n"
    "  print FILE    import FILE (.gltf or .glb) and print the host tree: node\n"
    "                matrices, shared mesh reps and, per primitive, its vertex,\n"
    "                triangle and UV counts and its bounding sphere\n"
    "  convert IN OUT\n"
    "                import IN and export the host tree to OUT\n"
    "  sample OUT    export the built-in sample assembly (placed parts, colours,\n"
    "                a projected mapping) to OUT\n"
    "  materials OUT export the built-in material sampler (Basic, legacy and\n"
    "                physically based materials, textured or not) to OUT; with\n"
    "                _GLTF_EXPORT_UNOFFICIAL_EXTENSIONS set, with the vendor\n"
    "                material extensions too\n"
    "\n"
    "options:\n"
    "  --glb            write OUT as binary glTF (an OUT ending in .glb always\n"
    "                   is; with an OUT ending in .gltf it is an error)\n"
    "  --embed-images   write images into OUT as data URIs\n"
    "  --embed-buffers  write the buffer into OUT as a data URI\n"
    "  -v, --verbose  print the importer's progress lines\n"
    "  -q, --quiet    print only the importer's errors\n"
    "  -h, --help     show this text\n";

// Exit status 2 marks a wrong command line; a failed import or export gives 1.
int usageError(const char* message) {
  std::fprintf(stderr, "orbgltf: %s\n%s", message, kUsage);
  return 2;
}

uint32_t readWord(const uint8_t* block, std::size_t at) {
  uint32_t word;
  // Copied rather than read through a cast pointer, since the offset need not be aligned for a
  // 32-bit word.
  std::memcpy(&word, block + at, 4);
  return word;
}

// Triangles of the list section of a face's packed block.
uint32_t listTriangles(const KOV3DFaceGP& face) {
  int status = 0;
  const KOVVizPrimitive* primitive = face.GetVizPrimitive(status);
  // A block under 8 bytes cannot hold both the flags word and a count.
  if (!primitive || primitive->GetPackedBlockSize() < 8) return 0;
  const auto* block = static_cast<const uint8_t*>(primitive->GetPackedBlock());
  const uint32_t flags = readWord(block, 0);
  // Triangles in other sections are not counted, so a face without a list section prints 0.
  if (!(flags & KOVBlockList)) return 0;
  // The count follows the flags word (4 bytes) and the optional parts before it: it stands at 4,
  // at 12 with the long header, at 16 with the normal, and at 24 with both.
  const std::size_t at = 4 + ((flags & KOVBlockLongHeader) ? 8 : 0) + ((flags & KOVBlockNormal) ? 12 : 0);
  // The count is read only if its four bytes lie inside the block; otherwise the face counts as
  // having none.
  return at + 4 <= primitive->GetPackedBlockSize() ? readWord(block, at) : 0;
}

class TreePrinter {
public:
  void Print(const KOVRep& rep, int depth) {
    // The casts rest on these kind tests. A rep of neither kind is shown by its class name alone.
    if (rep.IsAKindOf(KOV3DBagRep::ClassName()))
      PrintBag(static_cast<const KOV3DBagRep&>(rep), depth);
    else if (rep.IsAKindOf(KOVSurfacicRep::ClassName()))
      PrintSurfacic(static_cast<const KOVSurfacicRep&>(rep), depth);
    else
      std::printf("%*s%s\n", 2 * depth, "", rep.GetMetaObject()->GetClassName());
  }

private:
  void PrintBag(const KOV3DBagRep& bag, int depth) {
    // The number is worked out before the insertion, so the first bag gets 1. For a bag met
    // before, emplace changes nothing and returns the old entry: bags A, B and A again print as
    // #1, #2 and #1.
    const auto [it, first] = bagNumbers_.emplace(&bag, static_cast<int>(bagNumbers_.size()) + 1);
    std::printf("%*sbag #%d", 2 * depth, "", it->second);
    if (!first) {
      // A shared bag's matrix and children were printed at its first appearance, so the walk stops
      // here instead of repeating the subtree.
      std::printf(" (shared, shown above)\n");
      return;
    }
    PrintMatrix(bag.GetMatrix());
    for (const KOVRep* child : bag.GetChildren()) Print(*child, depth + 1);
  }

  static void PrintMatrix(const KOV4x4Matrix& matrix) {
    if (matrix.IsIdentity()) {
      std::printf(" matrix identity\n");
      return;
    }
    float e[16];
    matrix.GetMatrixInFloat(e);
    std::printf(" matrix [");
    for (int i = 0; i < 16; ++i) std::printf(i ? " %g" : "%g", e[i]);
    std::printf("]\n");
  }

  static void PrintSurfacic(const KOVSurfacicRep& rep, int depth) {
    const KOV3DBoundingSphere& sphere = rep.GetBoundingSphere();
    std::printf("%*ssurfacic sphere centre (%g, %g, %g) radius %g\n", 2 * depth, "", sphere.GetCenter().x,
                sphere.GetCenter().y, sphere.GetCenter().z, sphere.GetRadius());
    for (int slot = 0; slot < rep.GetNumberOfFaces(); ++slot) {
      const KOV3DFaceGP* face = rep.GetFaceGP(slot);
      // Empty slots print nothing but keep their number: with slot 1 empty, the output goes from
      // face 0 to face 2.
      if (!face) continue;
      const KOVVizVertexBuffer* buffer = face->GetVertexBuffer();
      // Only the default set is looked up, so coordinates held in other sets do not show. A face
      // without a buffer prints zeros for vertices and UVs.
      const KOVOrbTextureCoordinateSet* uvs =
          buffer ? buffer->FindTextureCoordinateSet(KOVOrbTextureCoordinateSet::s_DefaultTCSet) : nullptr;
      std::printf("%*sface %d: %u vertices, %u triangles, %u UVs\n", 2 * depth + 2, "", slot,
                  buffer ? buffer->GetNumberOfVertices() : 0u, listTriangles(*face),
                  uvs ? uvs->GetNumberOfVertices() : 0u);
    }
  }

  // Keyed by address, so the tree has to stay alive while it is printed.
  std::map<const KOV3DBagRep*, int> bagNumbers_;
};

// Imports path into result; false, with a line on standard error, when it
// cannot be imported.
bool importFile(const char* path, int verbosity, OrbGltfImportResult& result) {
  OrbGltfImportSettings settings;
  settings.path = path;
  settings.verbosity = verbosity;
  if (OrbGltfReader().Open(result, settings)) return true;
  std::fprintf(stderr, "\norbgltf: cannot import '%s'\n", path);
  return false;
}

struct Arguments {
  std::string command;
  // These point into argv, which lasts as long as the program, and not into the strings made while
  // parsing.
  std::vector<const char*> files;
  // 0 is quiet, 1 the default and 2 verbose.
  int verbosity = 1;
  OrbGltfExportSettings exportSettings;
};

// Only the name is folded to lower case, so suffix must be given in lower case: "OUT.GLB" ends
// with ".glb". The cast is needed because tolower is undefined for negative char values.
bool endsWithIgnoringCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}

// Readers go by the name: a .glb holding JSON text, or a .gltf holding a
// binary container, is refused by them. So a .glb name asks for the binary
// form, and --glb with a .gltf name is a mistake; false then.
bool chooseOutputForm(const char* out, OrbGltfExportSettings& settings) {
  // Changes settings in place, so it has to run before the export. "a.glb" turns binary on without
  // the flag, "a.gltf" with --glb is refused, and another ending with --glb is accepted as binary.
  if (endsWithIgnoringCase(out, ".glb")) settings.writeBinary = true;
  return !(settings.writeBinary && endsWithIgnoringCase(out, ".gltf"));
}

constexpr const char* kGlbWithGltfName = "--glb with an OUT ending in .gltf (a binary file is named .glb)";

int exportTree(KOVRep& root, const char* path, const OrbGltfExportSettings& settings) {
  OrbExportToGltf exporter;
  // Any status other than 0 from the exporter becomes exit status 1.
  return exporter.Export(KOVUnicodeString(path), root, settings) == 0 ? 0 : 1;
}

bool isBuiltInScene(const std::string& command) { return command == "sample" || command == "materials"; }

int exportBuiltInScene(const Arguments& arguments) {
  if (arguments.files.size() != 1) return usageError((arguments.command + " needs one OUT").c_str());
  // A copy, because chooseOutputForm may switch on the binary form and arguments is const.
  OrbGltfExportSettings settings = arguments.exportSettings;
  // Checked before the scene is built, so a wrong name costs no work and leaves nothing to
  // release.
  if (!chooseOutputForm(arguments.files[0], settings)) return usageError(kGlbWithGltfName);
  KOV3DBagRep* scene = arguments.command == "materials" ? BuildMaterialSampler() : BuildSampleAssembly();
  const int status = exportTree(*scene, arguments.files[0], settings);
  // The scene is released here, after the export has finished with it.
  scene->Release();
  return status;
}

int run(const Arguments& arguments) {
  if (isBuiltInScene(arguments.command)) return exportBuiltInScene(arguments);
  const bool convert = arguments.command == "convert";
  // main lets only known commands through, so what is not convert here is print.
  if (arguments.files.size() != (convert ? 2u : 1u))
    return usageError(convert ? "convert needs IN and OUT" : "print needs one FILE");
  OrbGltfExportSettings settings = arguments.exportSettings;
  // Refuses a wrong output name before IN is read, which can take long for a large file.
  if (convert && !chooseOutputForm(arguments.files[1], settings)) return usageError(kGlbWithGltfName);
  OrbGltfImportResult result;
  if (!importFile(arguments.files[0], arguments.verbosity, result)) return 1;
  if (!convert) {
    // The root is used only after a successful import, and result stays in scope until the
    // printing or export is done.
    TreePrinter().Print(*result.root, 0);
    return 0;
  }
  return exportTree(*result.root, arguments.files[1], settings);
}
}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  // Options may stand before, between or after the other words; the first word that is not an
  // option is the command and the rest are files.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help ends the program at once, whatever follows it.
    if (arg == "-h" || arg == "--help") {
      std::printf("%s", kUsage);
      return 0;
    }
    // When both -v and -q are given, the later one wins.
    if (arg == "-v" || arg == "--verbose")
      arguments.verbosity = 2;
    else if (arg == "-q" || arg == "--quiet")
      arguments.verbosity = 0;
    else if (arg == "--glb")
      arguments.exportSettings.writeBinary = true;
    else if (arg == "--embed-images")
      arguments.exportSettings.embedImages = true;
    else if (arg == "--embed-buffers")
      arguments.exportSettings.embedBuffers = true;
    else if (!arg.empty() && arg[0] == '-')
      return usageError(("unknown option " + arg).c_str());
    else if (arguments.command.empty())
      arguments.command = arg;
    else
      arguments.files.push_back(argv[i]);
  }
  if (arguments.command.empty()) return usageError("no command given");
  // Checked only after the whole line is parsed, so a help option after an unknown command still
  // shows the help.
  if (arguments.command != "print" && arguments.command != "convert" && !isBuiltInScene(arguments.command))
    return usageError(("unknown command " + arguments.command).c_str());
  return run(arguments);
}
