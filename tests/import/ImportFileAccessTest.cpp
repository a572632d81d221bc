// The files a document names: found in the model's own folder only, as their
// URIs spell them, only when they are regular files, and read no further than
// a buffer's declared length.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ChildRun.h"
#include "DocumentOutline.h"
#include "GltfFixture.h"
#include "ImportLoader.h"
#include "ImportMessages.h"
#include "PngFixture.h"
#include "TempDirectory.h"

using orbtest::GltfFixture;
using nlohmann::json;

namespace {
struct Loaded {
  bool Says(const std::string& text) const { return messages.find(text) != std::string::npos; }

  bool ok = false;
  std::string messages;
  tinygltf::Model model;
};

// Loads with the warnings on, whatever an earlier test left.
bool loadModel(tinygltf::Model& model, const std::string& path) {
  ImportVerbosity = 1;
  return LoadGltfModel(model, path);
}

// The test framework allows one capture of standard error at a time, so this cannot be called
// inside another. Children run loadModel directly, and their messages arrive through the outcome's
// output.
Loaded load(const std::string& path) {
  Loaded loaded;
  testing::internal::CaptureStderr();
  loaded.ok = loadModel(loaded.model, path);
  loaded.messages = testing::internal::GetCapturedStderr();
  return loaded;
}

// A triangle whose positions are the file bufferUri names, with a texture
// from the file imageUri names, if any.
GltfFixture triangleNaming(const std::string& bufferUri, const std::string& imageUri = "") {
  GltfFixture f;
  f.AddMesh({{"POSITION", f.AddFloats(orbtest::kTrianglePositions, "VEC3")}});
  f.AddScene({f.AddNode({{"mesh", 0}})});
  // Has to come after AddFloats has put the triangle's 36 bytes into bin, since the declared
  // length is taken from there.
  f.doc["buffers"] = {{{"byteLength", f.bin.size()}, {"uri", bufferUri}}};
  if (!imageUri.empty()) f.doc["images"] = {{{"uri", imageUri}}};
  return f;
}

void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  orbtest::WriteBytes(path.string(), bytes.data(), bytes.size());
}

const std::vector<unsigned char> kPng = orbtest::Png(2, 1, 3, 8, {1, 2, 3, 4, 5, 6});

// Writes the document as folder/models/model.gltf with its buffer at
// folder/bufferFile and a PNG at folder/imageFile; returns the document's path.
std::string writeModelWithFiles(const orbtest::TempDirectory& folder, const GltfFixture& f,
                                const std::string& bufferFile, const std::string& imageFile = "") {
  // The model sits one level down so that a URI starting with ../ still stays in the temporary
  // folder, and so that a file beside models lies outside the model's folder.
  const std::filesystem::path model = folder.path() / "models" / "model.gltf";
  std::filesystem::create_directories(model.parent_path());
  orbtest::WriteText(model.string(), f.GltfText());
  if (!bufferFile.empty()) writeFile(folder.path() / bufferFile, f.bin);
  if (!imageFile.empty()) writeFile(folder.path() / imageFile, kPng);
  return model.string();
}

// The child's exit code: 0 when path loads. Its messages go to its standard error.
int loadsInChild(const std::string& path) {
  tinygltf::Model model;
  return loadModel(model, path) ? 0 : 1;
}

// Changes the working directory for the test's scope.
class WorkingDirectory {
public:
  // The old directory is stored before the change, as members are initialized before the body
  // runs. The change affects the whole process.
  explicit WorkingDirectory(const std::filesystem::path& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  // Declare the object after the folder it enters: destruction runs in reverse, so the process
  // leaves the folder before the folder's own destructor runs.
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }

private:
  std::filesystem::path previous_;
};
}  // namespace

TEST(DocumentOutline, ListsTheFilesThatTinyGltfReadsInItsOrder) {
  const auto outline = [](const std::string& text) {
    return OutlineDocument(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 64).files;
  };
  const std::vector<NamedFile> files = outline(R"({
    "images": [{"uri": "a\u002Bb.png"}, {"bufferView": 0, "mimeType": "image/png"}, {"uri": "data:image\/png;base64,AAAA"},
               {"uri": "c.png", "extras": {"uri": "not-this.png"}}],
    "buffers": [{"byteLength": 12, "uri": "x.bin"}, {"byteLength": 4}, {"uri": "data:application/octet-stream;base64,AA=="},
                {"uri": "y\/z.bin", "byteLength": 1.5}, {"uri": "w.bin", "byteLength": 18446744073709551616}],
    "extras": {"buffers": [{"uri": "nested.bin"}]}})");
  // A length is kept only if it is a whole number that fits: 1.5 is not whole, and
  // 18446744073709551616 is 2^64, one more than uint64_t holds. Images have no length.
  const std::vector<std::pair<std::string, std::optional<uint64_t>>> expected = {
      {"x.bin", 12}, {"y/z.bin", std::nullopt}, {"w.bin", std::nullopt}, {"a+b.png", std::nullopt},
      {"c.png", std::nullopt}};
  ASSERT_EQ(files.size(), expected.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].uri, expected[i].first) << i;
    EXPECT_EQ(files[i].byteLength, expected[i].second) << i;
  }

  // Of two keys with the same name the last one counts, so old.bin is not listed.
  EXPECT_EQ(outline(R"({"buffers":[{"uri":"old.bin"}],"buffers":[{"uri":"new.bin","byteLength":3}]})").size(), 1u);
  EXPECT_EQ(outline(R"({"buffers":[{"uri":"old.bin"}],"buffers":[{"uri":"new.bin"}]})")[0].uri, "new.bin");
  // The two surrogate escapes are one character and become four UTF-8 bytes; coding each half by
  // itself would give six.
  EXPECT_EQ(outline(R"({"images":[{"uri":"\ud83d\ude00 \u00e9"}]})")[0].uri, "\xF0\x9F\x98\x80 \xC3\xA9");
  // A uri that is no string names no file, and neither does an image that has a bufferView, even
  // one that is not an index.
  EXPECT_TRUE(outline(R"({"images":[{"uri":7}, {"uri":["a.png"]}, {"uri":"a.png","bufferView":{}}]})").empty());
}

TEST(ImportFileAccess, UrisNameFilesAsTheirPathsSpellThem) {
  // bufferFile and imageFile are relative to the temporary folder, the URIs to its models folder.
  // A plus sign stays a plus and is not read as a space, %2B and %2b are the same, and %2F decodes
  // to a separator. Climbing out with ../ is allowed.
  const struct {
    const char* bufferUri;
    const char* bufferFile;
    const char* imageUri;
    const char* imageFile;
  } cases[] = {
      {"buf+1.bin", "models/buf+1.bin", "wood+metal.png", "models/wood+metal.png"},
      {"buf%2B1.bin", "models/buf+1.bin", "wood%2bmetal.png", "models/wood+metal.png"},
      {"my%20buf.bin", "models/my buf.bin", "a%20b+c.png", "models/a b+c.png"},
      {"../shared/b.bin", "shared/b.bin", "../textures/a.png", "textures/a.png"},
      {"./sub/b.bin", "models/sub/b.bin", "sub%2Fa.png", "models/sub/a.png"},
  };
  for (const auto& c : cases) {
    const orbtest::TempDirectory folder;
    const Loaded loaded =
        load(writeModelWithFiles(folder, triangleNaming(c.bufferUri, c.imageUri), c.bufferFile, c.imageFile));
    ASSERT_TRUE(loaded.ok) << c.bufferUri << "\n" << loaded.messages;
    EXPECT_EQ(loaded.messages, "") << c.bufferUri;
    EXPECT_EQ(loaded.model.buffers[0].data.size(), 36u) << c.bufferUri;
    EXPECT_EQ(loaded.model.images[0].width, 2) << c.imageUri;
  }
}

TEST(ImportFileAccess, NoFileOutsideTheModelsFolder) {
  const orbtest::TempDirectory folder;
  const GltfFixture f = triangleNaming("x.bin");
  writeFile(folder.path() / "x.bin", f.bin);
  writeFile(folder.path() / "a.png", kPng);
  const std::string inFolder = folder.File("x.bin"), image = folder.File("a.png");
  // The working directory holds x.bin and a.png; the model's folder does not.
  const WorkingDirectory workingDirectory(folder.path());
  // The first case has no refusal: x.bin is a proper relative URI, and finding it would mean that
  // the working directory was searched. The absolute paths name files that exist, so only the rule
  // keeps them unread. %2F stands for the slash that substr(1) drops, and %00 would end a C string
  // at x.bin.
  const struct {
    std::string bufferUri, imageUri, refusal;
  } cases[] = {
      {"x.bin", "a.png", ""},
      {inFolder, "a.png", "URI '" + inFolder + "' is not a relative path in the model's folder; it is not read\n"},
      {"file://" + inFolder, "a.png",
       "URI 'file://" + inFolder + "' is not a relative path in the model's folder; it is not read\n"},
      {"%2F" + inFolder.substr(1), "a.png",
       "URI '%2F" + inFolder.substr(1) + "' is not a relative path in the model's folder; it is not read\n"},
      {"x.bin%00.png", "a.png", "URI 'x.bin%00.png' is not a relative path in the model's folder; it is not read\n"},
  };
  for (const auto& c : cases) {
    const std::string model = writeModelWithFiles(folder, triangleNaming(c.bufferUri, c.imageUri), "");
    const Loaded loaded = load(model);
    EXPECT_FALSE(loaded.ok) << c.bufferUri;
    EXPECT_TRUE(loaded.Says("File not found : ")) << c.bufferUri << "\n" << loaded.messages;
    if (!c.refusal.empty()) {
      EXPECT_TRUE(loaded.Says(c.refusal)) << loaded.messages;
    }
  }

  // An image that is refused is missing; the rest of the document loads.
  for (const std::string& uri : {image, "file:" + image, std::string("a.png")}) {
    GltfFixture textured = triangleNaming("x.bin", uri);
    // This writes models/x.bin, so the loop has to follow the buffer cases above, which need that
    // file to be absent. With the buffer in place only the image can be missing.
    const Loaded loaded = load(writeModelWithFiles(folder, textured, "models/x.bin"));
    ASSERT_TRUE(loaded.ok) << uri << "\n" << loaded.messages;
    EXPECT_TRUE(loaded.model.images[0].image.empty()) << uri;
    EXPECT_TRUE(loaded.Says("Failed to load external 'uri' for image[0]")) << loaded.messages;
  }
}

TEST(ImportFileAccess, ABufferFileIsReadOnlyToItsDeclaredLength) {
  const orbtest::TempDirectory folder;
  const GltfFixture f = triangleNaming("huge.bin");
  const std::string model = writeModelWithFiles(folder, f, "models/huge.bin");
  // Sparse: several gigabytes that take no disk.
  ASSERT_EQ(truncate((folder.path() / "models" / "huge.bin").c_str(), off_t(6) << 30), 0);
  // The document declares 36 bytes and the file has 6 GiB. Reading all of it would not fit the
  // child's memory limit, so exit code 0 shows that the read stopped at the declared length.
  const orbtest::ChildOutcome outcome = orbtest::RunInChildWithinAGigabyte(
      [&] {
        tinygltf::Model loaded;
        return loadModel(loaded, model) && loaded.buffers[0].data.size() == 36 ? 0 : 1;
      },
      std::chrono::seconds(30));
  EXPECT_TRUE(outcome.finished) << outcome.output;
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;

  // An image file gets no declared length; one that the decoder cannot take
  // is not read.
  const orbtest::TempDirectory imageFolder;
  const std::string textured =
      writeModelWithFiles(imageFolder, triangleNaming("x.bin", "huge.png"), "models/x.bin", "models/huge.png");
  ASSERT_EQ(truncate((imageFolder.path() / "models" / "huge.png").c_str(), off_t(3) << 30), 0);
  // 3 GiB is more than 2147483647, the largest 32-bit int, so the image is turned down for its
  // size. The load itself has to succeed, with an empty image.
  const orbtest::ChildOutcome image = orbtest::RunInChildWithinAGigabyte(
      [&] {
        tinygltf::Model loaded;
        return loadModel(loaded, textured) && loaded.images[0].image.empty() ? 0 : 1;
      },
      std::chrono::seconds(30));
  EXPECT_EQ(image.exitCode, 0) << image.output;
  EXPECT_NE(image.output.find("huge.png is larger than the decoder takes (2147483647 bytes); it is not read"),
            std::string::npos)
      << image.output;

  // A file shorter than its buffer is an error, as before.
  ASSERT_EQ(truncate((folder.path() / "models" / "huge.bin").c_str(), 20), 0);
  const Loaded shorter = load(model);
  EXPECT_FALSE(shorter.ok);
  EXPECT_TRUE(shorter.Says("File size mismatch : ")) << shorter.messages;
}

TEST(ImportFileAccess, APipeIsMissingAndNothingWaitsOnIt) {
  const orbtest::TempDirectory folder;
  ASSERT_EQ(mkdir(folder.File("models").c_str(), 0700), 0);
  // Opening a pipe to read normally blocks until someone opens it to write, and no one does here.
  ASSERT_EQ(mkfifo(folder.File("models/pipe").c_str(), 0600), 0);
  // Without its buffer the document fails, exit code 1; without its image it still loads, exit
  // code 0.
  const struct {
    std::string bufferUri, bufferFile, imageUri;
    int exitCode;
  } cases[] = {
      {"pipe", "", "", 1},
      {"x.bin", "models/x.bin", "pipe", 0},
  };
  for (const auto& c : cases) {
    const std::string model = writeModelWithFiles(folder, triangleNaming(c.bufferUri, c.imageUri), c.bufferFile);
    // In a child with a deadline, so that a load stuck on the pipe shows as an unfinished run and
    // does not hang the test program.
    const orbtest::ChildOutcome outcome =
        orbtest::RunInChild([&] { return loadsInChild(model); }, std::chrono::seconds(20));
    ASSERT_TRUE(outcome.finished) << "the import waits on a pipe";
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
    EXPECT_TRUE(outcome.output.find("File not found : pipe") != std::string::npos) << outcome.output;
    EXPECT_TRUE(outcome.output.find("Not a regular file : " + folder.File("models/pipe") + "; it is not read") !=
                std::string::npos)
        << outcome.output;
  }
}
