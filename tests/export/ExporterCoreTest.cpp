// The export run: mesh nodes from the host's dispatch, the outcome lines, one
// export per exporter, and the in-memory flag after a failing host.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ExportFixtures.h"
#include "ExportOutput.h"
#include "ExportScenes.h"
#include "ExporterCore.h"
#include "KOVSupport.h"
#include "KOVUnicodeString.h"
#include "OrbExportToGltf.h"
#include "SurfacicSceneBuilder.h"
#include "TempDirectory.h"

namespace {
using namespace orbtest;
using orbtest::HostRef;  // not the core's own

// Stands where the occurrence translation would fill a mesh node.
void AddTranslatedNode(ExportDocument& document) {
  // The hash stored in the node has to match this cache key, and record 0 names the single buffer
  // in it. With either one off, the record would be skipped and the export would have nothing to
  // write.
  document.geometryCache[1] = {MakeGeometryBuffer(3, 3, 0)};
  ExportMeshNode& node = *document.AddMeshNode();
  node.geometryHash = 1;
  node.AddPrimitive(0, 0xFF000000);
}

struct Outcome {
  long status;
  std::string line;
};

Outcome ExportCapturingOutput(ExporterCore& core, const std::string& path, KOVRep& rep) {
  // The capture covers just the Export call, so the line returned holds nothing that the test
  // itself printed.
  testing::internal::CaptureStdout();
  const long status = core.Export(KOVUnicodeString(path.c_str()), rep, OrbGltfExportSettings());
  return {status, testing::internal::GetCapturedStdout()};
}

// The part hangs twice under the root and gives two nodes. The third child is of a class derived
// from the surfacic rep and gives none, since the type has to match exactly.
TEST(ExporterCore, EveryOccurrenceOfAnExactSurfacicRepGetsAMeshNode) {
  HostRef<KOVSurfacicRep> part(KOVSurfacicRep::CreateRep());
  HostRef<KOVSurfacicRep> derived(orbtest::CreateDerivedSurfacicRep());
  HostRef<KOV3DBagRep> root(orbtest::CreatePlacedTwice(part.get()));
  root->AddChild(derived.get());
  ExporterCore core;
  TempDirectory directory;
  const Outcome outcome = ExportCapturingOutput(core, directory.File("scene.gltf"), *root.get());
  EXPECT_EQ(core.document.GetMeshNodes().size(), 2u);
  // Nothing was translated into the nodes, so nothing is written.
  EXPECT_EQ(outcome.status, E_FAIL);
  EXPECT_TRUE(directory.FileNames().empty());
}

TEST(ExporterCore, OutcomeLines) {
  HostRef<KOV3DBagRep> empty(KOV3DBagRep::CreateRep());
  TempDirectory directory;
  // The rows share one directory. The second has no mesh node to write, and the third names a
  // folder that does not exist, which the export does not create.
  const struct {
    const char* name;
    bool translated;
    std::string path;
    long status;
    const char* prefix;
  } cases[] = {
      {"written", true, directory.File("scene.gltf"), S_OK, "writing glTF succeeded: "},
      {"nothing to write", false, directory.File("other.gltf"), E_FAIL, "writing glTF failed: "},
      {"unwritable directory", true, directory.File("missing/scene.gltf"), E_FAIL, "writing glTF failed: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExporterCore core;
    if (c.translated) AddTranslatedNode(core.document);
    const Outcome outcome = ExportCapturingOutput(core, c.path, *empty.get());
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.line, c.prefix + c.path + "\n");
  }
  // Checked after all rows, so it also shows that the two failing runs left no partial file
  // behind.
  EXPECT_EQ(directory.FileNames(), (std::vector<std::string>{"scene.bin", "scene.gltf"}));
}

// The second export gets a surfacic rep, which would add a mesh node if it were traversed. The
// count staying at 1 shows that the refusal comes before the traversal.
TEST(ExporterCore, ASecondExportIsRefused) {
  HostRef<KOV3DBagRep> empty(KOV3DBagRep::CreateRep());
  HostRef<KOVSurfacicRep> part(KOVSurfacicRep::CreateRep());
  TempDirectory directory;
  ExporterCore core;
  AddTranslatedNode(core.document);
  // An assertion, because a failed first export would make the refusal below prove nothing.
  ASSERT_EQ(ExportCapturingOutput(core, directory.File("first.gltf"), *empty.get()).status, S_OK);
  const std::size_t nodes = core.document.model->nodes.size();

  const Outcome second = ExportCapturingOutput(core, directory.File("second.gltf"), *part.get());
  EXPECT_EQ(second.status, E_FAIL);
  EXPECT_EQ(second.line, "writing glTF failed: " + directory.File("second.gltf") + "\n");
  EXPECT_EQ(core.document.GetMeshNodes().size(), 1u);
  EXPECT_EQ(core.document.model->nodes.size(), nodes);
  EXPECT_EQ(directory.FileNames(), (std::vector<std::string>{"first.bin", "first.gltf"}));
}

// Throws when asked for its meta object, which the traversal needs to tell the kind of rep, so the
// exception starts inside host code in the middle of an export.
class ThrowingRep : public KOVRep {
public:
  const KOVMetaClass* GetMetaObject() const override { throw std::runtime_error("host failure"); }
};

TEST(ExporterCore, AnExceptionDuringAnInMemoryExportLeavesTheFlagClear) {
  HostRef<KOVRep> rep(new ThrowingRep());
  KOVSupport support;
  std::map<KOVUnicodeString, std::vector<unsigned char>> files;
  OrbExportToGltf exporter;
  EXPECT_THROW(exporter.Export("scene.gltf", *rep.get(), support, OrbGltfExportSettings(), files),
               std::runtime_error);
  // The flag outlives the exporter. Left set, it would still be seen by a later export in the same
  // process, so it has to be cleared while the exception passes through.
  EXPECT_FALSE(ExportToMemoryFlag);
}
}  // namespace
