// The exported exporter as a host loads it: settings, failed runs with their
// outcome line, and no host object left behind.
#include <gtest/gtest.h>

#include <functional>

#include "ExportScenes.h"
#include "KOVRepWeakRef.h"
#include "KOVSupport.h"
#include "KOVUnicodeString.h"
#include "OrbExportToGltf.h"
#include "SurfacicSceneBuilder.h"
#include "TempDirectory.h"

namespace {
using orbtest::HostRef;
// The 32-bit status 0x80004005: negative, as the host reads failures.
constexpr long kFailed = static_cast<int32_t>(0x80004005u);
using Files = std::map<KOVUnicodeString, std::vector<unsigned char>>;

TEST(OrbGltfExportSettings, FlagsStartFalseAndAssignmentsCopyThem) {
  const OrbGltfExportSettings defaults;
  EXPECT_FALSE(defaults.writeBinary);
  EXPECT_FALSE(defaults.embedImages);
  EXPECT_FALSE(defaults.embedBuffers);
  OrbGltfExportSettings chosen;
  chosen.writeBinary = true;
  chosen.embedBuffers = true;
  OrbGltfExportSettings copied;
  EXPECT_EQ(&(copied = chosen), &copied);
  OrbGltfExportSettings moved;
  EXPECT_EQ(&(moved = std::move(copied)), &moved);
  // The mixed pattern of true, false, true shows that each flag is copied for itself; a copy that
  // set or cleared all three would fail.
  for (const OrbGltfExportSettings* s : {&copied, &moved}) {
    EXPECT_TRUE(s->writeBinary);
    EXPECT_FALSE(s->embedImages);
    EXPECT_TRUE(s->embedBuffers);
  }
}

// The three overloads, each run on a fresh exporter.
struct Overload {
  const char* name;
  std::function<long(OrbExportToGltf&, const KOVUnicodeString&, KOVRep&, Files&)> run;
};
// The names label failures, and the test below also picks out the map overload by its name. The
// first two entries ignore the map they are handed.
const Overload kOverloads[] = {
    {"with support",
     [](OrbExportToGltf& e, const KOVUnicodeString& path, KOVRep& rep, Files&) {
       KOVSupport support;
       return e.Export(path, rep, support, OrbGltfExportSettings());
     }},
    {"without support",
     [](OrbExportToGltf& e, const KOVUnicodeString& path, KOVRep& rep, Files&) {
       return e.Export(path, rep, OrbGltfExportSettings());
     }},
    {"in memory",
     [](OrbExportToGltf& e, const KOVUnicodeString& path, KOVRep& rep, Files& files) {
       KOVSupport support;
       return e.Export(path, rep, support, OrbGltfExportSettings(), files);
     }},
};

TEST(OrbExportToGltf, ScenesWithoutAnExactSurfacicRepFailAndWriteNothing) {
  HostRef<KOV3DBagRep> empty(KOV3DBagRep::CreateRep());
  HostRef<KOVSurfacicRep> derived(orbtest::CreateDerivedSurfacicRep());
  // This bag is not empty, but all it places is an instance of a derived class, which must count
  // as nothing to export just like the empty bag.
  HostRef<KOV3DBagRep> derivedOnly(orbtest::CreatePlacedTwice(derived.get()));
  for (KOVRep* scene : {static_cast<KOVRep*>(empty.get()), static_cast<KOVRep*>(derivedOnly.get())})
    for (const Overload& overload : kOverloads) {
      SCOPED_TRACE(overload.name);
      // A new folder for each run, so that a file written by one overload cannot be blamed on
      // another.
      orbtest::TempDirectory directory;
      const std::string path = directory.File("scene.gltf");
      // The map starts with a stale entry, so the check below proves that a failed in-memory
      // export empties it rather than leaving it as it was.
      Files files = {{"left over", {1}}};
      OrbExportToGltf exporter;
      testing::internal::CaptureStdout();
      EXPECT_EQ(overload.run(exporter, KOVUnicodeString(path.c_str()), *scene, files), kFailed);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "writing glTF failed: " + path + "\n");
      EXPECT_TRUE(directory.FileNames().empty());
      // The std::string makes this compare characters; two const char pointers would compare
      // addresses.
      if (overload.name == std::string("in memory")) {
        EXPECT_TRUE(files.empty());
      }
    }
}

TEST(OrbExportToGltf, NoHostObjectOutlivesTheExporter) {
  const struct {
    const char* name;
    bool exported, repDestroyedFirst;
  } cases[] = {{"never exported", false, false}, {"exported", true, false}, {"rep destroyed first", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const long before = KOVBaseUnknown::GetLiveObjectCount();
    KOV3DBagRep* root;
    {
      // The handle on the part ends with this block, while root lives on as a raw pointer that the
      // test must release itself, exactly once.
      HostRef<KOVSurfacicRep> part(KOVSurfacicRep::CreateRep());
      root = orbtest::CreatePlacedTwice(part.get());
    }
    {
      OrbExportToGltf exporter;
      // Shows that the exporter really holds host objects while it lives; otherwise the final
      // count would prove nothing about their release.
      EXPECT_GT(KOVBaseUnknown::GetLiveObjectCount(), before + 3);  // the scene and the exporter's subscribers
      if (c.exported) {
        testing::internal::CaptureStdout();
        // The result is ignored and the outcome line swallowed: what counts here is what the
        // exporter still holds after a run.
        exporter.Export("unused.gltf", *root, OrbGltfExportSettings());
        testing::internal::GetCapturedStdout();
      }
      if (c.repDestroyedFirst) {
        // The scene goes while the exporter is still alive, so its destructor runs after the rep
        // it exported has been released. Clearing root prevents a second release below.
        root->Release();
        root = nullptr;
      }
    }
    if (root) root->Release();
    EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
  }
}
}  // namespace
