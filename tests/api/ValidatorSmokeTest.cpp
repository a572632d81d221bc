// The validator helper the export tests rely on: it must pass a sound file in
// each storage form the module writes and report the faults of broken ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GltfValidator.h"

namespace {
using namespace orbtest;

namespace fs = std::filesystem;

// Three corners of three floats make 36 bytes, the byteLength that TriangleDocument writes for
// both the view and the buffer. The bytes are copied as they lie in memory, which relies on a
// little-endian host, since glTF data is little-endian.
const float kTriangle[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const std::string kTriangleBytes(reinterpret_cast<const char*>(kTriangle), sizeof kTriangle);

std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Three bytes form a 24-bit group that is read as four 6-bit digits, with missing bytes as
  // zeros. The casts to uint8_t keep bytes above 127 from spreading their sign into the group.
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
    group |= i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) << 8 : 0;
    group |= i + 2 < bytes.size() ? static_cast<uint8_t>(bytes[i + 2]) : 0;
    for (size_t digit = 0; digit < 4; ++digit) {
      // A rest of n bytes yields n + 1 digits and then '='. The single byte "M" gives "TQ==":
      // digits 0 and 1 satisfy i + digit <= 1, digits 2 and 3 do not.
      text += i + digit <= bytes.size() ? kDigits[(group >> (18 - 6 * digit)) & 63] : '=';
    }
  }
  return text;
}

// One triangle in one buffer; bufferUri empty for the binary chunk of a .glb.
std::string TriangleDocument(const std::string& bufferUri, int vertexCount) {
  // The trailing comma belongs to the optional part, so the JSON stays valid without a uri.
  const std::string uri = bufferUri.empty() ? "" : "\"uri\": \"" + bufferUri + "\", ";
  // Only the accessor's count follows vertexCount; the lengths stay at 36. A count of 4 thus
  // claims 48 bytes of a 36-byte view.
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
         std::to_string(vertexCount) + R"(, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "buffers": [{)" + uri + R"("byteLength": 36}]})";
}

void AppendWord(std::string& bytes, uint32_t word) {
  bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
}

void AppendChunk(std::string& glb, const char* type, std::string data, char padding) {
  // GLB chunks are aligned to four bytes and the length written next includes the padding: 37
  // bytes become 40, while 36 stay 36. JSON must be padded with spaces to remain parseable, binary
  // data with zeros.
  data.resize((data.size() + 3) / 4 * 4, padding);
  AppendWord(glb, static_cast<uint32_t>(data.size()));
  // The explicit 4 also copies the zero byte that ends the "BIN\0" type, where a plain string
  // append would stop.
  glb.append(type, 4);
  glb += data;
}

std::string TriangleGlb() {
  std::string chunks;
  AppendChunk(chunks, "JSON", TriangleDocument("", 3), ' ');
  AppendChunk(chunks, "BIN\0", kTriangleBytes, '\0');
  std::string glb = "glTF";
  AppendWord(glb, 2);
  // The total covers the 12-byte header (magic, version and this length) as well as the chunks,
  // which is why the chunks are built first.
  AppendWord(glb, static_cast<uint32_t>(12 + chunks.size()));
  return glb + chunks;
}

struct ValidatorCase {
  const char* name;
  std::string mainFile;
  std::string mainBytes;
  std::string triangleBinName;  // written beside the main file unless empty
  std::string expectedError;    // empty: the file must pass
};

// The external buffer's uri is percent-encoded while its file name has a real space, so the
// validator helper must decode it to pass. The missing buffer has no triangleBinName, so
// absent.bin is never written.
std::vector<ValidatorCase> Cases() {
  const std::string dataUri = "data:application/octet-stream;base64," + Base64(kTriangleBytes);
  return {
      {"embedded", "embedded.gltf", TriangleDocument(dataUri, 3), "", ""},
      {"external buffer", "external.gltf", TriangleDocument("triangle%20data.bin", 3), "triangle data.bin", ""},
      {"binary", "binary.glb", TriangleGlb(), "", ""},
      {"missing buffer", "missing.gltf", TriangleDocument("absent.bin", 3), "", "IO_ERROR"},
      {"accessor past its view", "long.gltf", TriangleDocument(dataUri, 4), "", "ACCESSOR_TOO_LONG"},
  };
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // validator opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test an empty folder, named by process id so that test processes running side by side
// do not share files.
class GltfValidator : public testing::Test {
protected:
  void SetUp() override {
    if (!ValidatorAvailable()) {
      // Skipping here keeps the test body from running. TearDown still runs, and removing a folder
      // that does not exist does nothing.
      GTEST_SKIP() << "node or the glTF validator is missing: run scripts/setup.sh";
    }
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  void TearDown() override { fs::remove_all(directory); }

  const fs::path directory = fs::path(testing::TempDir()) / ("OrbValidatorSmoke-" + std::to_string(getpid()));
};

TEST_F(GltfValidator, PassesSoundFilesAndReportsBrokenOnes) {
  for (const ValidatorCase& testCase : Cases()) {
    SCOPED_TRACE(testCase.name);
    WriteFile(directory / testCase.mainFile, testCase.mainBytes);
    if (!testCase.triangleBinName.empty()) {
      WriteFile(directory / testCase.triangleBinName, kTriangleBytes);
    }
    const ValidatorReport report = ValidateGltfFile((directory / testCase.mainFile).string());
    ASSERT_TRUE(report.ran) << report.text;
    if (testCase.expectedError.empty()) {
      EXPECT_EQ(report.errors, 0) << report.text;
      // A sound file must not even cause a warning, whereas a broken one may report other errors
      // besides the expected one.
      EXPECT_EQ(report.warnings, 0) << report.text;
    } else {
      EXPECT_GT(report.errors, 0);
      EXPECT_NE(std::find(report.errorCodes.begin(), report.errorCodes.end(), testCase.expectedError),
                report.errorCodes.end())
          << report.text;
    }
  }
}

// A file that is not glTF shows up as ran = false, not as a list of errors, so callers must check
// ran before they trust the counts.
TEST_F(GltfValidator, ReportsNoRunForAFileThatIsNotGltf) {
  WriteFile(directory / "notes.txt", "plain text");
  EXPECT_FALSE(ValidateGltfFile((directory / "notes.txt").string()).ran);
}

}  // namespace
