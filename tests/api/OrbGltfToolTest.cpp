// The command-line host: what it prints of an imported tree, and how it fails.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "ShellCommand.h"

namespace {
ShellCommandResult orbgltf(const std::string& arguments) {
  return RunShellCommand(ShellQuoted(ORB_TOOL) + " " + arguments + " 2>/dev/null");
}

int exitCode(const ShellCommandResult& result) { return WIFEXITED(result.status) ? WEXITSTATUS(result.status) : -1; }

const std::string kQuad = ShellQuoted(std::string(ORB_FIXTURE_DIR) + "/import/quad.gltf");
}  // namespace

TEST(OrbGltfTool, PrintsTheImportedTree) {
  const ShellCommandResult result = orbgltf("print " + kQuad);
  EXPECT_EQ(exitCode(result), 0);
  // The root, node 0 with its two children that share one mesh, and node 1 of the second scene.
  EXPECT_EQ(result.output,
            "bag #1 matrix [0 1000 0 0 0 0 1000 0 1000 0 0 0 0 0 0 1]\n"
            "  bag #2 matrix [-1.62921e-07 0 -1 0 0 1 0 0 1 0 -1.62921e-07 0 1 2 3 1]\n"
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
}
