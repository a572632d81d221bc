// Vertex data beyond plain floats: colours that the host cannot carry, integer
// (quantized) attributes and sparse accessors.
#include <gtest/gtest.h>

#include <cstdint>

#include "GltfFixture.h"
#include "ImportInspect.h"
#include "ImportRun.h"

using fixture::GltfFixture;

namespace {
const char kColorWarning[] = "OrbGltfReader Warning: The file has vertex colours (COLOR_0), which are not imported\n";

// count occurrences of text in messages.
std::size_t countOf(const std::string& messages, const std::string& text) {
  std::size_t n = 0;
  // A hit moves the search on by one character only, and npos ends it.
  for (std::size_t at = messages.find(text); at != std::string::npos; at = messages.find(text, at + 1)) ++n;
  return n;
}
}  // namespace

TEST(ImportVertexData, VertexColoursAreReportedOncePerFile) {
  // The run without colours uses the same geometry, so the warning can come only from the COLOR_0
  // attribute.
  for (const bool withColors : {false, true}) {
    GltfFixture f;
    const int positions = f.AddFloats(fixture::kTrianglePositions, "VEC3");
    const int colors = f.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1}, "VEC3");
    nlohmann::json attributes = {{"POSITION", positions}};
    if (withColors) attributes["COLOR_0"] = colors;
    f.AddMesh(attributes);
    f.AddMesh(attributes);
    // With this extra primitive, three primitives carry the colours, yet one warning is expected
    // for the whole file.
    f.doc["meshes"][0]["primitives"].push_back({{"attributes", attributes}});
    f.AddScene({f.AddNode({{"mesh", 0}}), f.AddNode({{"mesh", 1}})});
    const std::string path = f.Write("colours.gltf");
    const fixture::ImportRun import(path);
    ASSERT_TRUE(import.ok) << import.messages;
    EXPECT_EQ(countOf(import.messages, kColorWarning), withColors ? 1u : 0u) << import.messages;
    // A second import of the same file, now at verbosity 0, must stay silent; this also shows that
    // the warning obeys the verbosity.
    EXPECT_EQ(fixture::ImportRun(path, 0).messages, "");
  }
}
