// Loading: which loader a path gets, the load's messages, and the guards in
// front of tinygltf's faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ChildRun.h"
#include "GltfFixture.h"
#include "ImportInputGuards.h"
#include "ImportLoader.h"
#include "ImportMessages.h"
#include "ImportRun.h"
#include "PngFixture.h"
#include "TempDirectory.h"

using orbtest::GltfFixture;
using nlohmann::json;

namespace {
using Load = orbtest::ImportRun;

// Arrays inside one another with nothing in the innermost: nested(3) is "[[[]]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A .glb with one 1x1 PNG-sized image whose buffer view runs past the BIN chunk.
std::vector<unsigned char> imageOutsideBin() {
  // The view covers bytes 4 to 4100 of a buffer that has 8.
  const json doc = {{"asset", {{"version", "2.0"}}},
                    {"buffers", {{{"byteLength", 8}}}},
                    {"bufferViews", {{{"buffer", 0}, {"byteOffset", 4}, {"byteLength", 4096}}}},
                    {"images", {{{"bufferView", 0}, {"mimeType", "image/png"}}}}};
  return orbtest::GlbContainer(doc.dump(), std::vector<unsigned char>(8, 0x89));
}
}  // namespace

TEST(ImportLoad, OnlyAGlbExtensionTakesTheBinaryLoader) {
  for (const char* path : {"a.glb", "b.GLB", "dir/c.Glb"}) EXPECT_TRUE(IsBinaryGltfPath(path)) << path;
  // The last extension of the file name decides, so "a.glb.gltf" and a folder called "dir.glb" do
  // not count.
  for (const char* path : {"a.gltf", "a.glb.gltf", "a.glb2", "noextension", "dir.glb/file", "a.gl"})
    EXPECT_FALSE(IsBinaryGltfPath(path)) << path;
}

TEST(ImportLoad, FailureLeavesTheResultAndPrintsTheLoadLines) {
  const std::string path = orbtest::ScratchPath("missing.gltf");
  const Load quiet(path, 0);
  EXPECT_FALSE(quiet.ok);
  EXPECT_EQ(quiet.result.root, nullptr);
  // rfind with position 0 matches at the very start or not at all, so this is a prefix test. The
  // text after the path is tinygltf's own and is left open.
  EXPECT_EQ(quiet.messages.rfind("OrbGltfReader Error: TinyGltf Error 'Failed to read file: " + path, 0), 0u);
  // The second error follows the quote that closes tinygltf's message directly, and nothing comes
  // after "failed", not even a newline.
  EXPECT_TRUE(quiet.messages.ends_with("'OrbGltfReader Error: loading gltf file '" + path + "' failed"));

  const Load chatty(path, 2);
  EXPECT_EQ(chatty.messages.rfind("Loading '" + path + "'\nOrbGltfReader Error: TinyGltf Error", 0), 0u);
}

TEST(ImportLoad, NullPathIsAnError) {
  // The cast makes the argument a null character pointer instead of a bare nullptr. The message
  // below stands alone: no "loading gltf file" line follows it.
  const Load load(static_cast<const char*>(nullptr), 1);
  EXPECT_FALSE(load.ok);
  EXPECT_EQ(load.messages, "OrbGltfReader Error: no file path given\n");
}

TEST(ImportLoad, VerbosityChoosesTheLines) {
  GltfFixture f;
  // The document has no meshes, so the node's reference dangles. That gives a warning, which shows
  // from verbosity 1 on, while the progress lines need 2.
  f.AddScene({f.AddNode({{"mesh", 4}})});
  const std::string path = f.Write("levels.gltf");
  EXPECT_EQ(Load(path, 0).messages, "");
  EXPECT_EQ(Load(path, 1).messages, "OrbGltfReader Warning: Node 0 names mesh 4, which does not exist\n");
  EXPECT_EQ(Load(path, 2).messages,
            "Loading '" + path + "'\n  1 Scenes\n  1 Nodes\n  0 Meshes\n  0 Materials\nConverting 0 Images:\n"
            "Converting 0 Materials:\nConverting 0 Meshes:\n"
            "  Converting Node Hierarchy from root node 0\n    Processiong node 0\n"
            "OrbGltfReader Warning: Node 0 names mesh 4, which does not exist\n");
}

TEST(ImportLoad, DeeplyNestedDocumentsAreRefusedBeforeParsing) {
  GltfFixture f;
  // The root object is a level of its own, so the document nests kMaxJsonNesting - 1 deep and
  // stays within the bound.
  f.doc["extras"] = json::parse(nested(kMaxJsonNesting - 2));
  EXPECT_TRUE(Load(f.Write("deep-enough.gltf")).ok);

  // Put together as text, so that the test itself does not have to dump a JSON value 100000 levels
  // deep, which is recursive.
  const std::string text = R"({"asset":{"version":"2.0"},"extras":)" + nested(100000) + "}";
  const std::string gltf = orbtest::ScratchPath("too-deep.gltf"), glb = orbtest::ScratchPath("too-deep.glb");
  orbtest::WriteText(gltf, text);
  const std::vector<unsigned char> container = orbtest::GlbContainer(text, {});
  orbtest::WriteBytes(glb, container.data(), container.size());
  for (const std::string& path : {gltf, glb}) {
    const Load load(path);
    EXPECT_FALSE(load.ok) << path;
    // No tinygltf error stands between the two lines: the document is refused before the parser
    // sees it. Both containers go through the same check.
    EXPECT_EQ(load.messages, "OrbGltfReader Error: '" + path + "' nests JSON values deeper than 512 levels\n" +
                                 "OrbGltfReader Error: loading gltf file '" + path + "' failed");
  }
}

TEST(ImportLoad, NestingCountsNoBracketsInsideStrings) {
  // Outside strings the depth is 3: the object, the array of "b" and the object inside it. The
  // escaped quote must not end the first string, or the four brackets after it would be counted. A
  // depth equal to the limit passes.
  const std::string text = R"({"a":"[[[[\"[[[[","b":[{}]})";
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  EXPECT_FALSE(JsonNestsDeeperThan(bytes, text.size(), 3));
  EXPECT_TRUE(JsonNestsDeeperThan(bytes, text.size(), 2));
}

TEST(ImportLoad, ImageViewPastItsBufferIsNotDecoded) {
  const std::string path = orbtest::ScratchPath("image-outside.glb");
  const std::vector<unsigned char> glb = imageOutsideBin();
  orbtest::WriteBytes(path, glb.data(), glb.size());
  const Load load(path);
  // A bad image costs the file that image and nothing more. The load warns and leaves the image
  // empty, and the conversion then reports it as unusable.
  EXPECT_TRUE(load.ok) << load.messages;
  EXPECT_EQ(load.messages, "OrbGltfReader Warning: Image 0 lies outside its buffer; it is not decoded\n"
                           "OrbGltfReader Error: Image 0 has no usable pixels; textures that use it are skipped\n");
}

TEST(ImportLoad, UndecodableImageLeavesTheRestOfTheFile) {
  GltfFixture f;
  // Valid base64 whose six bytes are no known image format, so the failure comes from the image
  // decoder and not from reading the URI.
  f.doc["images"] = {{{"uri", "data:image/png;base64," + orbtest::Base64({1, 2, 3, 4, 5, 6})}}};
  const Load load(f.Write("bad-image.gltf"));
  EXPECT_TRUE(load.ok);
  EXPECT_TRUE(load.Says("OrbGltfReader Warning: TinyGltf Warning 'Unknown image format."));
}

TEST(ImportLoad, EmptyBinaryBufferFailsCleanly) {
  // tinygltf indexes the empty copy of this buffer with at().
  const json doc = {{"asset", {{"version", "2.0"}}}, {"buffers", {{{"byteLength", 0}}}}};
  const std::string path = orbtest::ScratchPath("empty-buffer.glb");
  const std::vector<unsigned char> glb = orbtest::GlbContainer(doc.dump(), std::vector<unsigned char>(4, 0));
  orbtest::WriteBytes(path, glb.data(), glb.size());
  const Load load(path);
  EXPECT_FALSE(load.ok);
  // at() throws for an empty vector, and the exception has to end as a failed load instead of
  // escaping. What precedes this last line is left open.
  EXPECT_TRUE(load.messages.ends_with("OrbGltfReader Error: loading gltf file '" + path + "' failed"));
}

TEST(ImportLoad, OnlyRegularFilesAreRead) {
  // tinygltf's reader takes a directory for a file of absurd size.
  const std::string folder = orbtest::ScratchPath("");
  const Load document(folder);
  EXPECT_FALSE(document.ok);
  EXPECT_TRUE(document.Says("Not a regular file : " + folder)) << document.messages;

  GltfFixture f;
  // "." names a folder and not a file, so the check has to hold for the files a document refers to
  // as well as for the document.
  f.doc["buffers"] = {{{"byteLength", 4}, {"uri", "."}}};
  const Load buffer(f.Write("buffer-is-a-folder.gltf"));
  EXPECT_FALSE(buffer.ok);
  EXPECT_TRUE(buffer.Says("Not a regular file")) << buffer.messages;
}

TEST(ImportLoad, ImagesBeyondThePixelBoundAreNotDecoded) {
  // There is a bound per side and one on the product, both inclusive: 32768 x 8192 and 16384 x
  // 16384 are exactly 268435456. 16384 x 16385 breaks the product alone, 32769 x 1 the side alone.
  const struct {
    int width, height;
    bool beyond;
  } sizes[] = {{32768, 8192, false}, {16384, 16384, false}, {32769, 1, true},
               {1, 32769, true},     {16384, 16385, true},  {32768, 32768, true}};
  for (const auto& size : sizes)
    EXPECT_EQ(ImageExceedsPixelBound(size.width, size.height), size.beyond) << size.width << " x " << size.height;

  // A 1 x 1 grey PNG whose header claims 32768 x 32768 pixels: the decoder
  // would ask for a GiB before finding the data short, and four for RGBA.
  std::vector<unsigned char> bomb = orbtest::Png(1, 1, 1, 8, {7});
  // Width and height start at bytes 16 and 20, after the 8-byte signature and the first chunk's
  // length and type. They are big-endian, so the bytes 00 00 80 00 read as 32768.
  for (std::size_t at : {16, 20}) {
    bomb[at] = bomb[at + 1] = bomb[at + 3] = 0;
    bomb[at + 2] = 0x80;
  }
  GltfFixture f;
  f.doc["images"] = {{{"uri", "data:image/png;base64," + orbtest::Base64(bomb)}}};
  const std::string path = f.Write("pixel-bomb.gltf");
  const orbtest::ChildOutcome outcome = orbtest::RunInChildWithinAGigabyte(
      [&] {
        tinygltf::Model model;
        ImportVerbosity = 1;
        // Exit code 0 needs both a successful load and an image left without pixels.
        return LoadGltfModel(model, path) && model.images[0].image.empty() ? 0 : 1;
      },
      std::chrono::seconds(20));
  ASSERT_TRUE(outcome.finished) << outcome.output;
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_EQ(outcome.output,
            "OrbGltfReader Warning: Image 0 declares 32768 x 32768 pixels, more than the import decodes "
            "(32768 a side, 268435456 in all); it is not decoded\n");
}

TEST(ImportLoad, ADocumentBeyondFourGigabytesIsNotRead) {
  // tinygltf would take its size modulo 2^32.
  const orbtest::TempDirectory folder;
  // The same binary container is written under both names. The content does not matter for the
  // .gltf one, because the size is refused first.
  const std::vector<unsigned char> glb = orbtest::GltfFixture().Glb();
  for (const char* name : {"huge.glb", "huge.gltf"}) {
    const std::string path = folder.File(name);
    orbtest::WriteBytes(path, glb.data(), glb.size());
    // Extends the file to 2^32 bytes plus its real size. Cut to 32 bits, that size would be
    // exactly the valid container's, so the load would succeed if the check were missing. The
    // off_t cast is needed because an int cannot be shifted by 32.
    ASSERT_EQ(truncate(path.c_str(), (off_t(1) << 32) + glb.size()), 0);
    const Load load(path);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.messages, "OrbGltfReader Error: TinyGltf Error 'File is larger than 4294967295 bytes : " + path +
                                 "\n'OrbGltfReader Error: loading gltf file '" + path + "' failed");
  }
}
