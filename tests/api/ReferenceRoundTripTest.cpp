// A small file of our own through the module, judged as the conformance sweep
// judges the corpora, so that the judgement runs where the corpora are not:
// the first import's triangles, and each output's triangles and colours,
// against what the reference reader sees of the original file.
#include <gtest/gtest.h>

#include <cmath>

#include "GltfFixture.h"
#include "ImportRun.h"
#include "PngFixture.h"
#include "ReferenceCompare.h"
#include "RoundTrip.h"

using orbtest::GltfFixture;
using nlohmann::json;
using namespace orbtest;

namespace {

// A quad with coordinates beyond [0, 1] under a tinted, transformed and
// wrapped texture, a metallic-roughness texture and an emissive texture,
// placed far out by translation and a small turn, and again by a matrix.
GltfFixture texturedFarQuad() {
  GltfFixture f;
  const int positions = f.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, "VEC3");
  const int uvs = f.AddFloats({-0.3f, -0.2f, 1.7f, -0.2f, -0.3f, 1.4f, 1.7f, 1.4f}, "VEC2");
  const std::vector<uint16_t> indices = {0, 1, 2, 2, 1, 3};
  const int mesh =
      f.AddMesh({{"POSITION", positions}, {"TEXCOORD_0", uvs}}, f.AddValues(indices, 5123, "SCALAR"), 4, 0);
  const double turn = 0.05 * 3.14159265358979 / 180;
  f.AddScene({f.AddNode({{"mesh", mesh},
                         {"translation", {651234.567, 45.678, 5678901.234}},
                         {"rotation", {0, std::sin(turn / 2), 0, std::cos(turn / 2)}}}),
              f.AddNode({{"mesh", mesh}, {"matrix", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 651232, 45, 5678900, 1}}})});
  f.doc["materials"] = {
      {{"pbrMetallicRoughness",
        {{"baseColorFactor", {0, 0.2, 1, 1}},
         {"baseColorTexture",
          {{"index", 0},
           {"extensions",
            {{"KHR_texture_transform", {{"offset", {0.1, 0.2}}, {"rotation", 0.3}, {"scale", {2, 1.5}}}}}}}},
         {"metallicFactor", 0.8},
         {"roughnessFactor", 0.6},
         {"metallicRoughnessTexture", {{"index", 1}}}}},
       {"emissiveFactor", {0.5, 0.5, 0.5}},
       {"emissiveTexture", {{"index", 1}}}}};
  f.doc["images"] = {{{"uri", orbtest::PngDataUri(2, 2, 3, {255, 255, 255, 200, 40, 10, 30, 220, 90, 120, 60, 250})}},
                     {{"uri", orbtest::PngDataUri(2, 1, 3, {250, 20, 200, 10, 240, 60})}}};
  f.doc["samplers"] = {{{"wrapS", 33648}, {"wrapT", 33071}}};
  f.doc["textures"] = {{{"source", 0}, {"sampler", 0}}, {{"source", 1}}};
  return f;
}

std::string listed(const RoundTripDifferences& differences) {
  std::string text;
  for (const std::string& line : differences.lines) text += "\n  " + line;
  for (const auto& [loss, count] : differences.knownLosses) text += "\n  known loss " + loss;
  return text;
}

TEST(ReferenceRoundTrip, ImportAndEveryOutputShowWhatTheFileShows) {
  const std::string path = texturedFarQuad().Write("far-quad.gltf");
  const ReferenceScene original = ReadReferenceScene(path);
  ASSERT_EQ(original.triangles.size(), 4u);
  const orbtest::ImportRun first(path);
  ASSERT_TRUE(first.ok) << first.messages;
  const RoundTripDifferences imported = CompareImportWithFile(original, FlattenOccurrences(first.Root()));
  EXPECT_EQ(imported.count, 0u) << listed(imported);
  const TempDirectory directory;
  for (const ExportForm& form : kRoundTripForms) {
    SCOPED_TRACE(form.name);
    const FormOutcome outcome =
        RoundTripForm(first.Root(), form, directory, "far-quad", [](const KOVRep&) { return RoundTripDifferences(); });
    ASSERT_TRUE(outcome.exported) << outcome.messages;
    const RoundTripDifferences exported = CompareWithOriginal(original, ReadReferenceScene(outcome.path));
    EXPECT_EQ(exported.count, 0u) << listed(exported);
    EXPECT_TRUE(exported.knownLosses.empty()) << listed(exported);
  }
}

}  // namespace
