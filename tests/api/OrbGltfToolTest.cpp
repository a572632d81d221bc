// The command-line host: what it prints of an imported tree, and how it fails.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "GltfValidator.h"
#include "ShellCommand.h"
#include "TempDirectory.h"

namespace {
// Runs the command-line tool through a shell and checks what its caller sees: exit code, standard
// output and the files left behind. Each test builds an argument string and hands it to one
// helper, which quotes the tool's path but takes the arguments as they are, so paths must come
// quoted. Error text is thrown away, so only the code tells failures apart: 1 when the work fails,
// 2 when the command line is wrong.
ShellCommandResult orbgltf(const std::string& arguments) {
  return RunShellCommand(ShellQuoted(ORB_TOOL) + " " + arguments + " 2>/dev/null");
}

// WEXITSTATUS has a meaning only after a normal exit; the -1 for other endings equals no code
// expected here.
int exitCode(const ShellCommandResult& result) { return WIFEXITED(result.status) ? WEXITSTATUS(result.status) : -1; }

const std::string kQuad = ShellQuoted(std::string(ORB_FIXTURE_DIR) + "/import/quad.gltf");
}  // namespace

TEST(OrbGltfTool, PrintsTheImportedTree) {
  // Bags are numbered at first sight, so #4, met under #3, is only referred to under #5 and #6.
  // The text is compared exactly, rounding residue such as -2.22045e-16 included.
  const ShellCommandResult result = orbgltf("print " + kQuad);
  EXPECT_EQ(exitCode(result), 0);
  // The root, node 0 with its two children that share one mesh, and node 1 of the second scene.
  EXPECT_EQ(result.output,
            "bag #1 matrix [0 1000 0 0 0 0 1000 0 1000 0 0 0 0 0 0 1]\n"
            "  bag #2 matrix [-2.22045e-16 0 -1 0 0 1 0 0 1 0 -2.22045e-16 0 1 2 3 1]\n"
            "    bag #3 matrix [2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 1]\n"
            "      bag #4 matrix identity\n"
            "        surfacic sphere centre (0.5, 0.5, 0) radius 1.41421\n"
            "          face 0: 4 vertices, 2 triangles, 4 UVs\n"
            "    bag #5 matrix [1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1]\n"
            "      bag #4 (shared, shown above)\n"
            "  bag #6 matrix [2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 1]\n"
            "    bag #4 (shared, shown above)\n");
}

TEST(OrbGltfTool, FailsClearlyOnBadUse) {
  EXPECT_EQ(exitCode(orbgltf("--help")), 0);
  EXPECT_EQ(exitCode(orbgltf("print /nonexistent/model.gltf")), 1);
  EXPECT_EQ(exitCode(orbgltf("print " + ShellQuoted(ORB_FIXTURE_DIR))), 1);
  EXPECT_EQ(exitCode(orbgltf("")), 2);
  EXPECT_EQ(exitCode(orbgltf("explode " + kQuad)), 2);
  EXPECT_EQ(exitCode(orbgltf("print")), 2);
  EXPECT_EQ(exitCode(orbgltf("convert " + kQuad)), 2);
  EXPECT_EQ(exitCode(orbgltf("print --frobnicate " + kQuad)), 2);
  EXPECT_EQ(exitCode(orbgltf("sample")), 2);
  // Name and flag agree here, so the command line is accepted and the absent folder gives 1, not
  // 2.
  EXPECT_EQ(exitCode(orbgltf("sample /nonexistent/folder/assembly.glb --glb")), 1);
}

TEST(OrbGltfTool, ExportsTheSampleAssembly) {
  orbtest::TempDirectory directory;
  const std::string text = directory.File("assembly.gltf"), binary = directory.File("assembly.glb");
  EXPECT_EQ(orbgltf("sample " + ShellQuoted(text)).output, "writing glTF succeeded: " + text + "\n");
  EXPECT_EQ(exitCode(orbgltf("sample " + ShellQuoted(binary) + " --glb")), 0);
  // The .bin belongs to the text form; the binary form adds a single file.
  EXPECT_EQ(directory.FileNames(), (std::vector<std::string>{"assembly.bin", "assembly.glb", "assembly.gltf"}));
  // Skipping only here keeps the checks above in force without the validator.
  if (!ValidatorAvailable()) GTEST_SKIP() << "the glTF validator is not installed";
  for (const std::string& path : {text, binary}) {
    const ValidatorReport report = ValidateGltfFile(path);
    EXPECT_TRUE(report.ran && report.errors == 0) << path << "\n" << report.text;
  }
}

// Readers go by the name, so the name must match the form that is written.
TEST(OrbGltfTool, AnOutputNamedGlbIsWrittenBinary) {
  orbtest::TempDirectory directory;
  const struct {
    std::string command, out;
  } exports[] = {{"sample", "plain.glb"}, {"materials", "UPPER.GLB"}, {"convert " + kQuad, "converted.Glb"}};
  for (const auto& e : exports) {
    SCOPED_TRACE(e.out);
    const std::string path = directory.File(e.out);
    ASSERT_EQ(exitCode(orbgltf(e.command + " " + ShellQuoted(path))), 0);
    const std::vector<unsigned char> bytes = orbtest::ReadFileBytes(path);
    // A binary glTF header takes 12 bytes; stopping here also protects the read of the first four.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "glTF");
    if (ValidatorAvailable()) {
      const ValidatorReport report = ValidateGltfFile(path);
      EXPECT_TRUE(report.ran && report.errors == 0) << report.text;
    }
  }
  // Counted after the good exports, so that a refused command that still leaves a file shows.
  const std::size_t written = directory.FileNames().size();
  for (const std::string& misnamed : {"sample " + ShellQuoted(directory.File("binary.gltf")) + " --glb",
                                      "convert " + kQuad + " " + ShellQuoted(directory.File("binary.GLTF")) + " --glb"})
    EXPECT_EQ(exitCode(orbgltf(misnamed)), 2) << misnamed;
  EXPECT_EQ(directory.FileNames().size(), written);
}
