// Every prefix of a small valid file, as a file cut short by a failed copy or
// download: each either loads or fails with the load-failure line, and none
// leaves host objects behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "GltfFixture.h"
#include "ImportRun.h"
#include "KOVBaseUnknown.h"
#include "TempDirectory.h"

namespace {
struct Outcome {
  int loaded = 0, failed = 0;
};

Outcome openEveryPrefix(const std::string& fixture) {
  const std::vector<unsigned char> bytes = orbtest::ReadFileBytes(std::string(ORB_FIXTURE_DIR) + "/" + fixture);
  EXPECT_GT(bytes.size(), 100u) << fixture;
  const std::string path = orbtest::ScratchPath(std::filesystem::path(fixture).filename().string());
  Outcome outcome;
  for (std::size_t size = 0; size <= bytes.size(); ++size) {
    orbtest::WriteBytes(path, bytes.data(), size);
    const long before = KOVBaseUnknown::GetLiveObjectCount();
    {
      const orbtest::ImportRun run(path, 0);
      if (run.ok) {
        EXPECT_NE(run.result.root, nullptr) << size;
        ++outcome.loaded;
      } else {
        EXPECT_TRUE(run.messages.ends_with("OrbGltfReader Error: loading gltf file '" + path + "' failed"))
            << size << ": " << run.messages;
        ++outcome.failed;
      }
    }
    EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before) << size;
  }
  return outcome;
}
}  // namespace

TEST(TruncatedFile, EveryPrefixOfABinaryFileLoadsOrFailsCleanly) {
  const Outcome outcome = openEveryPrefix("import/textured.glb");
  // Only the whole container is sound: its length field names every byte.
  EXPECT_EQ(outcome.loaded, 1);
}

TEST(TruncatedFile, EveryPrefixOfATextFileLoadsOrFailsCleanly) {
  const Outcome outcome = openEveryPrefix("import/quad.gltf");
  // JSON closes only at the last brace; trailing white space may go.
  EXPECT_GE(outcome.loaded, 1);
  EXPECT_LE(outcome.loaded, 2);
}
