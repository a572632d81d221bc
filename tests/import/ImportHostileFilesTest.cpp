// Small crafted files that once made the import take gigabytes: each now
// imports, with a warning for what it leaves out, in a child process that may
// not map more than a gigabyte (where the sanitizers allow such a bound).
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>

#include "ChildRun.h"
#include "GltfFixture.h"
#include "ImportInspect.h"
#include "ImportRun.h"
#include "OrbGltfReader.h"

using orbtest::GltfFixture;
using nlohmann::json;

namespace {
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// A 16 x 16 JPEG whose frame header then claims width x height pixels: the
// decoder fills the missing blocks in and builds the whole image.
std::vector<unsigned char> jpegClaiming(int width, int height) {
  std::vector<unsigned char> jpeg;
  const std::vector<unsigned char> grey(16 * 16 * 3, 128);
  stbi_write_jpg_to_func(&appendBytes, &jpeg, 16, 16, 3, grey.data(), 90);
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of frame: length, precision, height, width
      jpeg[i + 5] = static_cast<unsigned char>(height >> 8), jpeg[i + 6] = static_cast<unsigned char>(height);
      jpeg[i + 7] = static_cast<unsigned char>(width >> 8), jpeg[i + 8] = static_cast<unsigned char>(width);
      break;
    }
  return jpeg;
}

// Images that all decode from one JPEG.
GltfFixture imagesSharing(const std::vector<unsigned char>& jpeg, int images) {
  GltfFixture f;
  const int view = f.AddView(jpeg.data(), jpeg.size());
  for (int i = 0; i < images; ++i) f.doc["images"].push_back({{"bufferView", view}, {"mimeType", "image/jpeg"}});
  return f;
}

// A mesh of primitives that all draw one index list of 21845 triangles, each
// flattened into corners of their own.
GltfFixture primitivesSharingIndices(int primitives) {
  GltfFixture f;
  const int positions = f.AddFloats(orbtest::kTrianglePositions, "VEC3");
  std::vector<uint8_t> corners(65535);
  for (std::size_t i = 0; i < corners.size(); ++i) corners[i] = static_cast<uint8_t>(i % 3);
  const int indices = f.AddValues(corners, 5121, "SCALAR");
  const json primitive = {{"attributes", {{"POSITION", positions}}}, {"indices", indices}};
  f.doc["meshes"] = {{{"primitives", json::array()}}};
  for (int p = 0; p < primitives; ++p) f.doc["meshes"][0]["primitives"].push_back(primitive);
  f.AddScene({f.AddNode({{"mesh", 0}})});
  return f;
}

// A chain of nodes, each holding the next one many times over.
GltfFixture nodesSharedAtEveryLevel(int levels, int ways) {
  GltfFixture f;
  f.AddMesh({{"POSITION", f.AddFloats(orbtest::kTrianglePositions, "VEC3")}});
  for (int level = 0; level < levels; ++level) f.AddNode({{"children", std::vector<int>(ways, level + 1)}});
  f.AddNode({{"mesh", 0}});
  f.AddScene({0});
  return f;
}

int importInChild(const std::string& path) {
  OrbGltfImportSettings settings;
  settings.path = path.c_str();
  OrbGltfImportResult result;
  return OrbGltfReader().Open(result, settings) ? 0 : 1;
}
}  // namespace

TEST(HostileFiles, SmallCraftedFilesImportWithinAGigabyte) {
  const struct {
    const char* what;
    GltfFixture document;
    const char* warning;
  } cases[] = {
      {"a JPEG claiming 16000 x 16000 pixels", imagesSharing(jpegClaiming(16000, 16000), 1),
       "Image 0 declares 16000 x 16000 pixels, more than the document's size allows its images"},
      {"300 images of one JPEG claiming 4000 x 4000 pixels", imagesSharing(jpegClaiming(4000, 4000), 300),
       "Image 299 declares 4000 x 4000 pixels, more than the document's size allows its images"},
      {"600 primitives drawing one list of 21845 triangles", primitivesSharingIndices(600),
       "the primitives name more vertices and triangle corners than the buffers hold"},
      {"20 levels of nodes, each holding the next 100 times", nodesSharedAtEveryLevel(20, 100),
       "Too many node appearances; the rest of the hierarchy is skipped"},
  };
  for (const auto& c : cases) {
    const std::string path = c.document.Write("crafted.glb");
    ASSERT_LE(std::filesystem::file_size(path), 100u * 1024) << c.what;
    const orbtest::ChildOutcome outcome =
        orbtest::RunInChildWithinAGigabyte([&] { return importInChild(path); }, std::chrono::seconds(60));
    ASSERT_TRUE(outcome.finished) << c.what << ": killed or crashed\n" << outcome.output.substr(0, 2000);
    EXPECT_EQ(outcome.exitCode, 0) << c.what << "\n" << outcome.output.substr(0, 2000);
    EXPECT_NE(outcome.output.find(c.warning), std::string::npos) << c.what << "\n" << outcome.output.substr(0, 2000);
  }
}

TEST(HostileFiles, ACountThatCannotBeReadSpendsNoGeometryBound) {
  GltfFixture f;
  const int positions = f.AddFloats(orbtest::kTrianglePositions, "VEC3");
  const int huge = f.AddAccessor(0, 5126, std::size_t(1) << 40, "VEC3");
  f.doc["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", huge}}}}, {{"attributes", {{"POSITION", positions}}}}}}}};
  f.AddScene({f.AddNode({{"mesh", 0}})});
  const orbtest::ImportRun run(f.Write("huge-count.glb"));
  ASSERT_TRUE(run.ok);
  EXPECT_TRUE(run.Says("Accessor 1 cannot be read: its elements lie outside its buffer view")) << run.messages;
  EXPECT_FALSE(run.Says("the rest of the meshes is skipped")) << run.messages;
  const KOV3DBagRep* mesh = orbtest::BagChild(*orbtest::BagChild(run.Root(), 0), 0);
  ASSERT_NE(mesh, nullptr);
  EXPECT_NE(orbtest::SurfacicChild(*mesh, 0), nullptr) << "the second primitive is imported";
}
