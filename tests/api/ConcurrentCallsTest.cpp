// Calls into the module from two threads at once: each thread gets the result
// it asked for, though the in-memory export's flag and file map and the
// import's verbosity are process-wide.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "KOV3DBagRep.h"
#include "KOVSupport.h"
#include "KOVUnicodeString.h"
#include "OrbExportToGltf.h"
#include "OrbGltfReader.h"
#include "SampleAssembly.h"
#include "SurfacicSceneBuilder.h"
#include "TempDirectory.h"

namespace {
using orbtest::HostRef;
using Files = std::map<KOVUnicodeString, std::vector<unsigned char>>;
// The outcome lines counted at the end must match this number exactly, for each of the two paths.
constexpr int kRounds = 12;

// One thread exports into memory again and again; the other exports to files
// and imports what it wrote, quietly.
TEST(ConcurrentCalls, ExportsAndImportsOnTwoThreadsGetTheirOwnResults) {
  const orbtest::TempDirectory directory;
  const std::string memoryPath = directory.File("memory.gltf"), diskPath = directory.File("disk.gltf");
  // Each thread exports a scene of its own, so the two share no host object through the test
  // itself.
  const HostRef<KOV3DBagRep> forMemory(BuildSampleAssembly()), forDisk(BuildSampleAssembly());
  // One list per thread, read only after the joins, so neither needs a lock.
  std::vector<std::string> memoryFaults, diskFaults;
  // The capture redirects the output of the whole process, so it starts before the threads and
  // ends after both have joined.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::thread memoryThread([&] {
    for (int round = 0; round < kRounds; ++round) {
      Files files;
      KOVSupport support;
      OrbExportToGltf exporter;
      if (exporter.Export(KOVUnicodeString(memoryPath.c_str()), *forMemory.get(), support, OrbGltfExportSettings(),
                          files) != 0)
        memoryFaults.push_back("the in-memory export failed");
      std::vector<std::string> keys;
      for (const auto& [path, bytes] : files)
        keys.push_back(std::string(path.CastToCharPtr()) + (bytes.empty() ? " (empty)" : ""));
      // The map iterates in key order, which puts memory.bin before memory.gltf. An entry without
      // bytes carries the " (empty)" suffix and so fails this comparison too.
      if (keys != std::vector<std::string>{directory.File("memory.bin"), memoryPath})
        memoryFaults.push_back("the in-memory export gave other entries: " + testing::PrintToString(keys));
    }
  });
  std::thread diskThread([&] {
    for (int round = 0; round < kRounds; ++round) {
      {
        // The inner block destroys the exporter before the import of its file starts.
        KOVSupport support;
        OrbExportToGltf exporter;
        if (exporter.Export(KOVUnicodeString(diskPath.c_str()), *forDisk.get(), support, OrbGltfExportSettings()) != 0)
          diskFaults.push_back("the file export failed");
      }
      OrbGltfImportSettings settings;
      settings.path = diskPath.c_str();
      settings.verbosity = 0;
      OrbGltfImportResult result;
      // The order matters: root is followed only once Open has succeeded and root is set.
      if (!OrbGltfReader().Open(result, settings) || !result.root || result.root->GetChildren().empty())
        diskFaults.push_back("the import of the exported file failed");
    }
  });
  memoryThread.join();
  diskThread.join();
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::string complaints = testing::internal::GetCapturedStderr();
  EXPECT_EQ(memoryFaults, std::vector<std::string>());
  EXPECT_EQ(diskFaults, std::vector<std::string>());
  // Only the disk pair may exist: a memory.bin or memory.gltf here would mean that an in-memory
  // export had gone to disk.
  EXPECT_EQ(directory.FileNames(), (std::vector<std::string>{"disk.bin", "disk.gltf"}));
  EXPECT_EQ(complaints, "");
  const auto count = [&printed](const std::string& line) {
    std::size_t found = 0;
    // The line break is part of the text searched for, so an outcome line that the other thread's
    // output cut into is not found and the count falls below 12.
    for (std::size_t at = printed.find(line); at != std::string::npos; at = printed.find(line, at + 1)) ++found;
    return found;
  };
  EXPECT_EQ(count("writing glTF succeeded: " + memoryPath + "\n"), std::size_t{kRounds}) << printed;
  EXPECT_EQ(count("writing glTF succeeded: " + diskPath + "\n"), std::size_t{kRounds}) << printed;
}
}  // namespace
