// The writer: the same bytes as tinygltf's own file writer (images: the same
// pixels), the .bin path, the in-memory entries, failed writes reported as
// failures, and a failed export that leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ExportFixtures.h"
#include "ExportForms.h"
#include "ExportOutput.h"
#include "ExporterCore.h"
#include "GltfValidator.h"
#include "GltfWriter.h"
#include "ImportRun.h"
#include "KOVUnicodeString.h"
#include "OutputNames.h"
#include "TempDirectory.h"

namespace {
using namespace orbtest;

struct Form {
  const char* name;
  OrbGltfExportSettings settings;
  std::string fileName;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Form.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Form& form, std::ostream* os) { *os << form.name; }

// Every form of the table, written as "scene".
std::vector<Form> AllForms() {
  std::vector<Form> forms;
  // The forms share the stem "scene", which is why the tests can name files such as scene.bin and
  // scene_0.png directly.
  for (const ExportForm& form : kExportForms) forms.push_back({form.name, form.Settings(), form.FileName("scene")});
  return forms;
}

// Two geometries, one shared by two placed occurrences, colour materials, two images.
void FillDocument(ExportDocument& document, bool withImages = true) {
  // The keys are the geometry hashes that the nodes below refer to. Hash 1 has two buffers, hash 2
  // has one.
  document.geometryCache[1] = {MakeGeometryBuffer(24, 36, 1), MakeGeometryBuffer(5, 9, 0)};
  document.geometryCache[2] = {MakeGeometryBuffer(6, 0, 2)};
  // Column by column, as glTF stores a matrix: the translation is in the last four values, not at
  // the ends of the rows.
  const double shifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 250, -125.5, 3, 1};
  // The first and third nodes use the same geometry, so the writer meets a repeated hash.
  for (uint64_t hash : {1, 2, 1}) {
    ExportMeshNode& node = *document.AddMeshNode();
    node.geometryHash = hash;
    node.AddPrimitive(0, 0xFF3366CC);
    // Only hash 1 has a second buffer for index 1 to refer to.
    if (hash == 1) node.AddPrimitive(1, 0x80102030);
    node.SetTransform(shifted);
  }
  if (withImages) document.textureTranslator.images = {MakePngImage(2, 2), MakePngImage(3, 1)};
}

// The document as tinygltf's writer takes it: the buffer's bytes in the model.
tinygltf::Model WithJoinedBuffer(const ExportDocument& document) {
  // A copy, so that joining the bytes does not alter the document the test goes on to compare
  // with.
  tinygltf::Model model = *document.model;
  // at(0) throws if the model has no buffer yet; the callers in this suite run it after WriteGltf.
  model.buffers.at(0).data = document.buffer.Joined();
  return model;
}

// tinygltf's own file writer, with the default image writer and file system.
bool WriteWithTinyGltf(const tinygltf::Model& model, const std::string& path, const OrbGltfExportSettings& s) {
  tinygltf::TinyGLTF gltf;
  // The last member is the user data, which tinygltf's default functions do not need.
  tinygltf::FsCallbacks fileSystem{&tinygltf::FileExists, &tinygltf::ExpandFilePath, &tinygltf::ReadWholeFile,
                                   &tinygltf::WriteWholeFile, nullptr};
  // The image writer receives the callbacks as its user pointer, so fileSystem must live until the
  // write below is done.
  gltf.SetImageWriter(&tinygltf::WriteImageData, &fileSystem);
  // The literal true asks for indented JSON. The comparison by bytes depends on both writers using
  // the same layout.
  return gltf.WriteGltfSceneToFile(&model, path, s.embedImages, s.embedBuffers, true, s.writeBinary);
}

// Each TEST_P below runs once for every form, with a new document and new directories.
class GltfWriter : public testing::TestWithParam<Form> {
protected:
  // Call it once per test: FillDocument appends nodes, so a second call on the same core would
  // write them twice.
  bool Export(const std::string& path, bool withImages = true) {
    FillDocument(core.document, withImages);
    core.settings = GetParam().settings;
    return core.WriteGltf(path.c_str());
  }
  // It stays filled after Export, so that the tests can compare the files with the document they
  // came from.
  ExporterCore core;
  // Two directories let both writers use the same file name. The name has to match because the
  // .bin and image names derived from it end up inside the file.
  TempDirectory ours, theirs;
};

TEST_P(GltfWriter, WritesWhatTinyGltfsFileWriterWritesForADocumentWithoutImages) {
  // This has to run before the reference is written, because the reference is made from the model
  // and buffer of the exported document.
  ASSERT_TRUE(Export(ours.File(GetParam().fileName), false));
  ASSERT_TRUE(WriteWithTinyGltf(WithJoinedBuffer(core.document), theirs.File(GetParam().fileName), GetParam().settings));
  const std::vector<std::string> names = theirs.FileNames();
  // The lists of names are compared first, so a file written by one side only fails here before
  // any bytes are read.
  ASSERT_EQ(ours.FileNames(), names);
  for (const std::string& name : names)
    EXPECT_EQ(ReadFileBytes(ours.path() / name), ReadFileBytes(theirs.path() / name)) << name;
}

// The images have an encoder of their own: the files read back as tinygltf's
// do, image pixels included, and only an embedded image's data differs.
TEST_P(GltfWriter, WritesWhatTinyGltfsFileWriterWritesWithImagesOfTheSamePixels) {
  const std::string fileName = GetParam().fileName;
  ASSERT_TRUE(Export(ours.File(fileName)));
  ASSERT_TRUE(WriteWithTinyGltf(WithJoinedBuffer(core.document), theirs.File(fileName), GetParam().settings));
  ASSERT_EQ(ours.FileNames(), theirs.FileNames());
  tinygltf::Model loaded = LoadWrittenModel(ours.File(fileName), GetParam().settings.writeBinary);
  tinygltf::Model reference = LoadWrittenModel(theirs.File(fileName), GetParam().settings.writeBinary);
  ASSERT_EQ(loaded.images.size(), 2u);
  ASSERT_EQ(reference.images.size(), 2u);
  for (std::size_t i = 0; i < loaded.images.size(); ++i) {
    // Compared with the source pixels rather than the reference, so that an error common to both
    // files would still show.
    EXPECT_EQ(loaded.images[i].image, core.document.model->images[i].image) << "image " << i;
    // An embedded image's URI holds its encoded bytes, which may differ between encoders for equal
    // pixels. Image files keep their URI in the comparison, since their names must agree.
    if (GetParam().settings.embedImages) loaded.images[i].uri = reference.images[i].uri;
  }
  EXPECT_TRUE(loaded == reference);
}

TEST_P(GltfWriter, PassesTheValidator) {
  if (!ValidatorAvailable()) GTEST_SKIP() << "the glTF validator is not installed";
  const std::string path = ours.File(GetParam().fileName);
  ASSERT_TRUE(Export(path));
  ExpectValidGltf(path, {"DATA_URI_GLB"});  // a .glb's embedded images are data URIs
}

TEST_P(GltfWriter, ReloadsToTheSameModel) {
  const std::string path = ours.File(GetParam().fileName);
  ASSERT_TRUE(Export(path));
  // Taken after the export, so it holds the model as it was written, together with the bytes of
  // its buffer.
  const tinygltf::Model written = WithJoinedBuffer(core.document);
  tinygltf::Model loaded = LoadWrittenModel(path, GetParam().settings.writeBinary);
  // What the loader adds of its own: where the bytes lived, the views' targets
  // derived from their use, the default emissive factor and the legacy
  // parameter lists of materials.
  for (tinygltf::Buffer& buffer : loaded.buffers) buffer.uri.clear();
  for (tinygltf::BufferView& view : loaded.bufferViews) view.target = 0;
  ASSERT_EQ(loaded.images.size(), written.images.size());
  for (std::size_t i = 0; i < loaded.images.size(); ++i) {
    loaded.images[i].uri = written.images[i].uri;  // a data URI when embedded
    // Setting the type on the loaded side alone keeps the check useful: the final comparison still
    // requires the written images to say image/png.
    loaded.images[i].mimeType = "image/png";
  }
  ASSERT_EQ(loaded.materials.size(), written.materials.size());
  for (std::size_t m = 0; m < loaded.materials.size(); ++m) {
    // The loaded value is checked before it is replaced, so an emissive factor written by mistake
    // would not be hidden by the assignment below.
    EXPECT_EQ(loaded.materials[m].emissiveFactor, (std::vector<double>{0, 0, 0}));
    loaded.materials[m].emissiveFactor = written.materials[m].emissiveFactor;
    loaded.materials[m].values.clear();
    loaded.materials[m].additionalValues.clear();
  }
  // What is left to differ includes nodes, meshes, accessors, buffer bytes and pixels.
  EXPECT_TRUE(loaded == written);
}

TEST_P(GltfWriter, InMemoryEntriesHoldTheBytesOfTheFiles) {
  const std::string path = ours.File(GetParam().fileName);
  {
    // The scope closes before the second export, which therefore goes to disk and supplies the
    // reference bytes.
    const InMemoryExportScope inMemory;
    ASSERT_TRUE(Export(path));
  }
  // A second core is needed because the fixture's document has already been filled and exported.
  ExporterCore onDisk;
  FillDocument(onDisk.document);
  onDisk.settings = GetParam().settings;
  ASSERT_TRUE(onDisk.WriteGltf(theirs.File(GetParam().fileName).c_str()));
  std::vector<std::string> expected;
  // Only a text file with a separate buffer has a .bin. It is listed first because the map is
  // sorted by key and "scene.bin" comes before "scene.gltf".
  if (!GetParam().settings.writeBinary && !GetParam().settings.embedBuffers) expected.push_back(ours.File("scene.bin"));
  expected.push_back(path);
  std::vector<std::string> keys;
  for (const auto& [key, bytes] : ExportedFileMap) {
    keys.push_back(key);
    // A key is the whole output path; only its file name is used to find the counterpart in the
    // other directory.
    EXPECT_EQ(bytes, ReadFileBytes(theirs.path() / std::filesystem::path(key).filename())) << key;
  }
  EXPECT_EQ(keys, expected);
  // Images are not diverted: they are on disk beside the output, or embedded.
  const std::vector<std::string> imageFiles = {"scene_0.png", "scene_1.png"};
  EXPECT_EQ(ours.FileNames(), GetParam().settings.embedImages ? std::vector<std::string>() : imageFiles);
}

TEST_P(GltfWriter, OutputsOfAnyNameValidateAndReload) {
  const bool binary = GetParam().settings.writeBinary;
  for (const char* stem : orbtest::kAwkwardOutputStems) {
    SCOPED_TRACE(stem);
    TempDirectory directory;
    // Only the extension is taken from the form, since the stem is what varies here.
    const std::string path = directory.File(stem + std::filesystem::path(GetParam().fileName).extension().string());
    // This hides the fixture's core on purpose: every stem needs a document that has been filled
    // once.
    ExporterCore core;
    FillDocument(core.document);
    core.settings = GetParam().settings;
    ASSERT_TRUE(core.WriteGltf(path.c_str()));
    // Only this check depends on the validator; the reloads below run either way.
    if (ValidatorAvailable()) ExpectValidGltf(path, {"DATA_URI_GLB"});
    const tinygltf::Model loaded = LoadWrittenModel(path, binary);
    ASSERT_EQ(loaded.buffers.size(), 1u);
    // With a separate buffer, the bytes can match only if the URI in the file leads back to the
    // .bin of that name.
    EXPECT_EQ(loaded.buffers[0].data, core.document.buffer.Joined());
    ASSERT_EQ(loaded.images.size(), 2u);
    for (const tinygltf::Image& image : loaded.images) EXPECT_FALSE(image.image.empty());
    // The importer resolves the references as well, and must do so without a warning in its
    // messages.
    const orbtest::ImportRun imported(path);
    EXPECT_TRUE(imported.ok);
    EXPECT_EQ(imported.messages.find("Warning"), std::string::npos) << imported.messages;
  }
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and form names such
// as "embedded images" contain spaces.
INSTANTIATE_TEST_SUITE_P(OutputForms, GltfWriter, testing::ValuesIn(AllForms()),
                         [](const testing::TestParamInfo<Form>& info) { return ParameterName(info.param.name); });

TEST(GltfWriterOutput, BinaryEntryIsACompleteGlb) {
  ExporterCore core;
  FillDocument(core.document);
  core.settings = FormNamed("glb").Settings();
  {
    const InMemoryExportScope inMemory;
    ASSERT_TRUE(core.WriteGltf("scene.glb"));
  }
  ASSERT_EQ(ExportedFileMap.size(), 1u);
  const std::vector<unsigned char>& glb = ExportedFileMap.at("scene.glb");
  // A GLB header has 12 bytes: the magic, the version and the length. The assertion keeps the
  // reads below inside the data.
  ASSERT_GE(glb.size(), 12u);
  EXPECT_EQ(std::memcmp(glb.data(), "glTF", 4), 0);
  uint32_t version, length;
  // Copying avoids reading an integer through a byte pointer that may not be aligned for it.
  std::memcpy(&version, glb.data() + 4, 4);
  std::memcpy(&length, glb.data() + 8, 4);
  EXPECT_EQ(version, 2u);
  // The length field counts the whole file, header included, so a truncated entry would not match.
  EXPECT_EQ(length, glb.size());
}

TEST(GltfWriterOutput, AFileExportAfterAnInMemoryOneWritesFilesAndLeavesTheMap) {
  TempDirectory directory;
  ExporterCore inMemory, onDisk;
  FillDocument(inMemory.document);
  FillDocument(onDisk.document);
  {
    const InMemoryExportScope scope;
    ASSERT_TRUE(inMemory.WriteGltf(directory.File("memory.gltf").c_str()));
  }
  // A copy, not a reference, since the next export could change the map itself.
  const auto entries = ExportedFileMap;
  ASSERT_TRUE(onDisk.WriteGltf(directory.File("disk.gltf").c_str()));
  EXPECT_EQ(ExportedFileMap, entries);
  // The in-memory export leaves only its images here: memory.gltf and memory.bin are in the map,
  // whereas the disk export has all four of its files.
  EXPECT_EQ(directory.FileNames(), (std::vector<std::string>{"disk.bin", "disk.gltf", "disk_0.png", "disk_1.png",
                                                             "memory_0.png", "memory_1.png"}));
}

TEST(GltfWriterOutput, HandOverMovesTheEntriesIntoTheCallersMap) {
  ExportedFileMap = {{"a.gltf", {1, 2}}, {"a.bin", {3}}};
  // One key is new to the exported files and one clashes, to show that the caller's map is
  // replaced, not merged: old.gltf goes and a.bin becomes {3}.
  std::map<KOVUnicodeString, std::vector<unsigned char>> files = {{"old.gltf", {9}}, {"a.bin", {7, 7}}};
  HandOverExportedFiles(files);
  EXPECT_EQ(files, (std::map<KOVUnicodeString, std::vector<unsigned char>>{{"a.bin", {3}}, {"a.gltf", {1, 2}}}));
  // The bytes are moved out but the keys remain, each with an empty vector.
  EXPECT_EQ(ExportedFileMap, (std::map<std::string, std::vector<unsigned char>>{{"a.bin", {}}, {"a.gltf", {}}}));
}

TEST(GltfWriterOutput, BinFilePath) {
  // The part before the last separator, of either kind, is kept and joined with a forward slash,
  // so "C:\out\scene.gltf" gives "C:\out/scene.bin". A bare name gets "." as its directory. Only
  // the last extension is replaced, as in a.b.gltf, and a dot in a directory name does not count
  // as one. An output with no file name gives ".bin".
  const struct {
    const char *output, *bin;
  } cases[] = {{"C:\\out\\scene.gltf", "C:\\out/scene.bin"},
               {"scene.gltf", "./scene.bin"},
               {"/scene.gltf", "/scene.bin"},
               {"\\scene.gltf", "\\/scene.bin"},
               {"out/", "out/.bin"},
               {"/tmp/a.b.gltf", "/tmp/a.b.bin"},
               {"dir.x/scene", "dir.x/scene.bin"}};
  for (const auto& c : cases) EXPECT_EQ(BinFilePath(c.output), c.bin) << c.output;
}

TEST(GltfWriterOutput, AFileUnderTheRootKeepsItsBufferBesideIt) {
  ExporterCore core;
  FillDocument(core.document);
  core.settings = FormNamed("embedded images").Settings();
  {
    // The images of this form are embedded and the rest goes to the map, so the test needs no
    // permission to write in the root directory.
    const InMemoryExportScope inMemory;
    ASSERT_TRUE(core.WriteGltf("/scene.gltf"));
  }
  std::vector<std::string> keys;
  for (const auto& entry : ExportedFileMap) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"/scene.bin", "/scene.gltf"}));
  const std::vector<unsigned char>& text = ExportedFileMap.at("/scene.gltf");
  // The URI is relative to the .gltf: the file name alone, without the directory that the map key
  // has.
  EXPECT_EQ(nlohmann::json::parse(text.begin(), text.end())["buffers"][0]["uri"], "scene.bin");
}

TEST(GltfWriterOutput, FailedWritesFail) {
  TempDirectory directory;
  std::filesystem::create_directory(directory.path() / "scene_0.png");  // in the way of the first image
  // The directory is not created, so any file opened below it fails, whichever part the form
  // writes first.
  const std::string missing = directory.File("missing/scene");
  const struct {
    const char* name;
    std::string path;
    OrbGltfExportSettings settings;
  } cases[] = {
      {"buffer file", missing + ".gltf", FormNamed("embedded images").Settings()},
      {"text file", missing + ".gltf", FormNamed("embedded").Settings()},
      {"binary file", missing + ".glb", FormNamed("glb").Settings()},
      {"image file", directory.File("scene.gltf"), FormNamed("embedded buffer").Settings()},
      {"binary beside an image that fails", directory.File("scene.glb"), FormNamed("glb with image files").Settings()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExporterCore core;
    FillDocument(core.document);
    core.settings = c.settings;
    EXPECT_FALSE(core.WriteGltf(c.path.c_str()));
  }
  // A failed export does not create the missing directory either.
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "missing"));
  // The blocked image must keep the main file from appearing, since that file would refer to an
  // image that is not there.
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "scene.gltf"));
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "scene.glb"));
}
// What a folder holds: each entry's name with its bytes (a directory's are empty).
using FolderContent = std::map<std::string, std::vector<unsigned char>>;
// Directories get an entry too, so a comparison also notices if an export removes the one put in
// its way.
FolderContent ContentOf(const TempDirectory& directory) {
  FolderContent content;
  for (const std::string& name : directory.FileNames())
    if (!std::filesystem::is_directory(directory.path() / name))
      content[name] = ReadFileBytes(directory.path() / name);
    else
      content[name];
  return content;
}

// A document other than FillDocument's, so that an overwrite would show.
void FillOtherDocument(ExportDocument& document) {
  FillDocument(document);
  document.geometryCache[1].push_back(MakeGeometryBuffer(40, 60, 1));
  // Node 0 has hash 1, whose third buffer was added on the line above, so index 2 is valid.
  document.GetMeshNodes()[0]->AddPrimitive(2, 0xFF00FF00);
  // A third image means one more image file, which would stay behind as a new name if the failed
  // export did not remove it.
  document.textureTranslator.images.push_back(MakePngImage(4, 4));
}

bool ExportOther(const std::string& path, const OrbGltfExportSettings& settings) {
  ExporterCore core;
  FillOtherDocument(core.document);
  core.settings = settings;
  return core.WriteGltf(path.c_str());
}

// Over an earlier export of the same name, an export that fails part way leaves
// the folder as it was: no temporary file, the earlier files unchanged.
TEST(GltfWriterOutput, AFailedExportChangesNothingInTheFolder) {
  const struct {
    const char* name;
    OrbGltfExportSettings settings;
    // blocked is the file that a directory replaces, which decides how far the export gets before
    // it fails.
    const char *fileName, *blocked;
    bool inMemory;
  } cases[] = {
      {"an image, after the buffer", FormNamed("gltf").Settings(), "scene.gltf", "scene_1.png", false},
      {"an image of a binary file", FormNamed("glb with image files").Settings(), "scene.glb", "scene_1.png", false},
      {"an image, in memory", FormNamed("gltf").Settings(), "scene.gltf", "scene_1.png", true},
      {"the text file, after the buffer and images", FormNamed("gltf").Settings(), "scene.gltf", "scene.gltf",
       false},
      {"the binary file, after the images", FormNamed("glb with image files").Settings(), "scene.glb", "scene.glb", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory directory;
    const std::string path = directory.File(c.fileName);
    {
      ExporterCore earlier;
      FillDocument(earlier.document);
      earlier.settings = c.settings;
      ASSERT_TRUE(earlier.WriteGltf(path.c_str()));
    }
    // The earlier file has to go first, because create_directory cannot make a directory where a
    // file exists.
    std::filesystem::remove(directory.path() / c.blocked);
    std::filesystem::create_directory(directory.path() / c.blocked);
    // Taken after the blocking directory is in place, so that the only changes it can reveal are
    // those of the failing export.
    const FolderContent before = ContentOf(directory);
    // A leftover entry shows that a failed in-memory export empties the map instead of leaving old
    // bytes that could pass for its result.
    ExportedFileMap = {{"from an earlier export", {1}}};
    if (c.inMemory) {
      const InMemoryExportScope inMemory;
      EXPECT_FALSE(ExportOther(path, c.settings));
      EXPECT_TRUE(ExportedFileMap.empty());
    } else {
      EXPECT_FALSE(ExportOther(path, c.settings));
    }
    EXPECT_EQ(ContentOf(directory), before);
  }
}

// A file-size limit stands for a full disk: the buffer and images fit under it,
// the main file does not. The export runs in a child process, which the limit
// would otherwise kill.
TEST(GltfWriterOutput, AFullDiskDuringAnOverwriteLeavesTheEarlierExport) {
  const struct {
    const char* name;
    OrbGltfExportSettings settings;
    const char* fileName;
  } cases[] = {{"text", FormNamed("gltf").Settings(), "scene.gltf"},
               {"binary", FormNamed("glb with image files").Settings(), "scene.glb"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // sizes is for measuring only: the same document is exported there without a limit to learn
    // how large its files are.
    TempDirectory sizes, directory;
    ASSERT_TRUE(ExportOther(sizes.File(c.fileName), c.settings));
    // The limit is the size of the largest file other than the main one. A file of exactly that
    // size may still be written, so the failure comes at the main file.
    std::uintmax_t limit = 0;
    for (const std::string& name : sizes.FileNames())
      if (name != c.fileName) limit = std::max(limit, std::filesystem::file_size(sizes.path() / name));
    // Without this the main file could fit too, and the test would not reach the failure it is
    // about.
    ASSERT_GT(std::filesystem::file_size(sizes.path() / c.fileName), limit);

    const std::string path = directory.File(c.fileName);
    {
      ExporterCore earlier;
      FillDocument(earlier.document);
      earlier.settings = c.settings;
      ASSERT_TRUE(earlier.WriteGltf(path.c_str()));
    }
    const FolderContent before = ContentOf(directory);
    // The limit applies to a process, so setting it in a child leaves the test program and its
    // later tests unaffected.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // By default the signal ends the process. When it is ignored, a write beyond the limit fails
      // with an error that the exporter can report.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit fileSize{limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) _exit(2);
      // The codes are reversed: 0 means that the export failed, as it should here. _exit skips
      // destructors and buffered output, so the child neither deletes the temporary directories
      // the parent still needs nor prints test output twice.
      _exit(ExportOther(path, c.settings) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only for a child that exited by itself, so a crash is caught here
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the export reported success; 2: no file-size limit";
    EXPECT_EQ(ContentOf(directory), before);
  }
}
}  // namespace
