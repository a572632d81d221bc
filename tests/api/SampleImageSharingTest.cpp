// Textured samples converted through import and export to .gltf with image
// files: one file per distinct packed image (the sweep checks every form).
// Skips without the shared samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ImportRun.h"
#include "RoundTrip.h"

namespace {
namespace fs = std::filesystem;
using orbtest::ExportForm;
using orbtest::kRoundTripForms;

struct Sample {
  const char* path;
  std::size_t images;  // that the .gltf form writes
};

// The truck's one texture serves two materials; the helmet's five textures
// pack into four images.
const Sample kSamples[] = {{"CesiumMilkTruck/glTF-Binary/CesiumMilkTruck.glb", 1},
                           {"DamagedHelmet/glTF-Binary/DamagedHelmet.glb", 4}};

std::size_t PngFilesIn(const fs::path& folder) {
  std::size_t count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) count += entry.path().extension() == ".png";
  return count;
}

TEST(SampleImageSharing, EachDistinctImageIsWrittenOnce) {
  const fs::path models = fs::path(ORB_SHARED_DIR) / "samples" / "models";
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.path);
    const fs::path path = models / sample.path;
    if (!fs::exists(path)) GTEST_SKIP() << path << " is absent";
    const orbtest::ImportRun first(path.string(), 0);
    ASSERT_TRUE(first.ok) << first.messages;
    const orbtest::TempDirectory directory;
    const ExportForm& files = kRoundTripForms[0];
    const orbtest::FormOutcome outcome = orbtest::RoundTripForm(
        first.Root(), files, directory, "sample", [](const KOVRep&) { return orbtest::RoundTripDifferences(); });
    ASSERT_TRUE(outcome.exported) << outcome.messages;
    EXPECT_EQ(outcome.repeatedImages, 0);
    EXPECT_EQ(PngFilesIn(directory.path() / files.name), sample.images);
  }
}
}  // namespace
