// The checks in front of tinygltf's faults that the fuzz targets found: a BIN
// chunk whose header names more bytes than the container holds, and PNG images
// with an empty IDAT chunk. The fixtures are the smallest files that crashed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GltfFixture.h"
#include "ImportInputGuards.h"
#include "ImportRun.h"

namespace {
std::string regression(const char* name) { return std::string(ORB_FIXTURE_DIR) + "/import-regressions/" + name; }

void putWord(std::vector<unsigned char>& bytes, std::size_t at, uint32_t word) { std::memcpy(&bytes[at], &word, 4); }

// A container of a 12-byte JSON chunk and an 8-byte BIN chunk (48 bytes; the
// BIN chunk's length at byte 32).
std::vector<unsigned char> smallGlb() {
  return orbtest::GlbContainer(R"({"asset":{}})", std::vector<unsigned char>(8, 1));
}

std::vector<unsigned char> pngChunk(const char* type, const std::vector<unsigned char>& data) {
  // Length, type, data, then a zero CRC, which the walk does not read.
  std::vector<unsigned char> chunk(12 + data.size(), 0);
  chunk[3] = static_cast<unsigned char>(data.size());
  std::memcpy(&chunk[4], type, 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  return chunk;
}

std::vector<unsigned char> png(const std::vector<std::vector<unsigned char>>& chunks) {
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const auto& chunk : chunks) bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  return bytes;
}
}  // namespace

TEST(GlbBinChunkOverruns, OnlyABinChunkLongerThanTheContainer) {
  const std::vector<unsigned char> sound = smallGlb();
  ASSERT_EQ(sound.size(), 48u);
  EXPECT_FALSE(GlbBinChunkOverruns(sound.data(), sound.size()));
  const struct {
    const char* what;
    std::size_t field;
    uint32_t value;
    bool overruns;
  } cases[] = {
      {"BIN length one header too long", 32, 16, true},
      {"BIN length a word too long", 32, 12, true},
      {"BIN length huge", 32, 0xFFFFFFFF, true},
      {"BIN length short", 32, 4, false},
      {"container longer than the file", 8, 56, false},  // tinygltf refuses it itself
      {"no room for a BIN header", 8, 36, false},
      {"JSON length huge", 12, 0xFFFFFFF0, false},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> glb = sound;
    putWord(glb, c.field, c.value);
    EXPECT_EQ(GlbBinChunkOverruns(glb.data(), glb.size()), c.overruns) << c.what;
  }
  for (std::size_t size = 0; size < sound.size(); ++size)
    EXPECT_FALSE(GlbBinChunkOverruns(sound.data(), size)) << "prefix of " << size;
  EXPECT_FALSE(GlbBinChunkOverruns(reinterpret_cast<const unsigned char*>("{\"asset\":{}}        "), 20));
}

TEST(GlbBinChunkOverruns, TheImportRefusesSuchAFile) {
  const std::string path = regression("bin-chunk-overrun.glb");
  const orbtest::ImportRun run(path);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.messages, "OrbGltfReader Error: '" + path + "' has a BIN chunk that runs past the end of the container\n" +
                              "OrbGltfReader Error: loading gltf file '" + path + "' failed");
}

TEST(PngWithoutEmptyDataChunks, DropsEveryEmptyDataChunkAndNothingElse) {
  const auto header = pngChunk("IHDR", std::vector<unsigned char>(13, 2));
  const auto data = pngChunk("IDAT", {7, 8, 9}), empty = pngChunk("IDAT", {}), end = pngChunk("IEND", {});
  const auto emptyText = pngChunk("tEXt", {});
  const std::vector<unsigned char> padded = png({header, empty, data, empty, end});
  EXPECT_EQ(PngWithoutEmptyDataChunks(padded.data(), padded.size()), png({header, data, end}));
  for (const auto& unchanged : {png({header, data, end}), png({header, emptyText, data, end}), png({})}) {
    EXPECT_FALSE(PngWithoutEmptyDataChunks(unchanged.data(), unchanged.size()));
  }
  // An empty data chunk at the very end counts without its CRC: the decoder
  // reads its data as soon as it has the chunk's header.
  std::vector<unsigned char> noCrc = png({header, empty});
  noCrc.resize(noCrc.size() - 4);
  EXPECT_EQ(PngWithoutEmptyDataChunks(noCrc.data(), noCrc.size()), png({header}));
  // A chunk that runs past the image ends the walk: the decoder refuses it.
  std::vector<unsigned char> cut = png({header, data, empty});
  cut[8 + 25 + 3] = 200;
  EXPECT_FALSE(PngWithoutEmptyDataChunks(cut.data(), cut.size()));
  const std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(PngWithoutEmptyDataChunks(jpeg.data(), jpeg.size()));
}

TEST(PngWithoutEmptyDataChunks, AnImageWithAnEmptyFirstDataChunkDecodes) {
  const orbtest::ImportRun run(regression("png-empty-data-chunk.glb"));
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.messages, "");
}
