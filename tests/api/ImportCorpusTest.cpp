// Real files written by others, through the exported reader: none may crash or
// leave host objects behind, and each either loads or fails with the
// load-failure line.
#include <gtest/gtest.h>

#include <filesystem>

#include "ImportRun.h"

namespace {
namespace fs = std::filesystem;

std::vector<std::string> gltfFilesUnder(const fs::path& folder) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".gltf" || extension == ".glb")) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Files that use a compression extension the module does not read.
bool usesUnsupportedCompression(const std::string& path) {
  return path.find("Draco") != std::string::npos || path.find("draco") != std::string::npos ||
         path.find("Meshopt") != std::string::npos;
}

// Imports every file; returns the files that failed to load.
std::vector<std::string> importAll(const std::vector<std::string>& files) {
  std::vector<std::string> failed;
  for (const std::string& path : files) {
    const long before = KOVBaseUnknown::GetLiveObjectCount();
    {
      const fixture::ImportRun run(path, 0);
      if (run.ok) {
        EXPECT_NE(run.result.root, nullptr) << path;
      } else {
        failed.push_back(path);
        EXPECT_TRUE(run.messages.ends_with("OrbGltfReader Error: loading gltf file '" + path + "' failed"))
            << run.messages;
      }
    }
    EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before) << path;
  }
  return failed;
}
}  // namespace

TEST(ImportCorpus, OurFixtures) {
  const std::vector<std::string> files = gltfFilesUnder(fs::path(ORB_FIXTURE_DIR) / "import");
  EXPECT_GE(files.size(), 4u);
  EXPECT_EQ(importAll(files), std::vector<std::string>());
}

// Inputs that once crashed the import (found by the fuzz target).
TEST(ImportCorpus, FuzzRegressions) {
  const std::vector<std::string> files = gltfFilesUnder(fs::path(ORB_FIXTURE_DIR) / "import-regressions");
  EXPECT_FALSE(files.empty());
  importAll(files);
}

TEST(ImportCorpus, DebianTestModels) {
  const fs::path folder = "/usr/share/assimp/models/glTF2";
  if (!fs::is_directory(folder)) GTEST_SKIP() << folder << " is not installed";
  const std::vector<std::string> files = gltfFilesUnder(folder);
  EXPECT_GT(files.size(), 30u);
  importAll(files);
}

TEST(ImportCorpus, SharedSamples) {
  const fs::path folder = fs::path(ORB_SHARED_DIR) / "samples";
  if (!fs::is_directory(folder)) GTEST_SKIP() << folder << " is absent";
  std::vector<std::string> models;
  for (const std::string& path : gltfFilesUnder(folder / "models"))
    if (!usesUnsupportedCompression(path)) models.push_back(path);
  // glTF forbids loading a file without an extension that it requires.
  std::vector<std::string> refused;
  for (const char* model : {"BlenderIO-14_emission_strength/glTF/14_emission_strength.gltf",
                            "BlenderIO-18_variants/glTF/18_variants.gltf", "UnlitTest/glTF/UnlitTest.gltf"})
    refused.push_back((folder / "models" / model).string());
  EXPECT_EQ(importAll(models), refused) << "every other sample model loads";
  importAll(gltfFilesUnder(folder / "edge"));
}
