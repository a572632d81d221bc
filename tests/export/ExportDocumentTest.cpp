// The export's working set: mesh nodes, colour materials and the cache-key hashes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "CheckReports.h"
#include "ColorConversion.h"
#include "ExportDocument.h"
#include "ExportHash.h"
#include "FaceGroupKey.h"
#include "KOVCheck.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialApplicationInfo.h"

namespace {
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Zero has the same bytes in either order and can't show it; the second value has eight different
// bytes, so hashing them highest first would give another result.
TEST(ExportHash, Fnv1aHashesTheValueBytesLowestFirst) {
  EXPECT_EQ(Fnv1aHash(uint64_t{0}), 0xa8c7f832281a39c5ull);
  EXPECT_EQ(Fnv1aHash(uint64_t{0x0123456789abcdef}), 0x37eb3f3347761c55ull);
  // A packed colour hashes as 4 bytes, unlike the same number widened.
  EXPECT_EQ(Fnv1aHash(uint32_t{0xFF000000}), 0x4d25077f9dcd5758ull);
  EXPECT_EQ(Fnv1aHash(uint64_t{0xFF000000}), 0x28f378c5d2ab18d8ull);
  int object = 0;
  // A pointer hashes as its address widened to 64 bits. What it points to has no part in the hash.
  EXPECT_EQ(Fnv1aHash(&object), Fnv1aHash(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&object))));
}

// With a seed of 0 the result is the value plus the constant. The last line also has the seed's
// own terms: it fits seed ^ (value + constant + (seed << 12) + (seed >> 4)), where 0x1234 adds
// 0x1234000 and 0x123.
TEST(ExportHash, HashCombine) {
  EXPECT_EQ(HashCombine(0, 0x1234), 0x1234 + 0x9e3779b97f4a7c15ull);
  EXPECT_EQ(HashCombine(0, ~0ull), ~0ull + 0x9e3779b97f4a7c15ull);  // wraps modulo 2^64
  EXPECT_EQ(HashCombine(0x1234, 0x5678), 0x9e3779b9806e0184ull);
}

TEST(ExportMeshNode, StartsEmptyAndIncluded) {
  ExportDocument document;
  ExportMeshNode* node = document.AddMeshNode();
  EXPECT_EQ(node->document, &document);
  EXPECT_TRUE(node->primitives.empty());
  EXPECT_EQ(node->geometryHash, 0u);
  EXPECT_TRUE(std::equal(node->matrix, node->matrix + 16, kIdentity));
  EXPECT_TRUE(node->included);
  EXPECT_EQ(node->inheritedApplication, nullptr);
  ASSERT_EQ(document.GetMeshNodes().size(), 1u);
  // The document owns the node and AddMeshNode hands out a plain pointer to it, so the pointer is
  // valid no longer than the document keeps the node.
  EXPECT_EQ(document.GetMeshNodes()[0].get(), node);
}

TEST(ExportMeshNode, SetTransformScalesOnlyTheTranslationToMetres) {
  ExportDocument document;
  ExportMeshNode& node = *document.AddMeshNode();
  // Elements 12 to 14 are the translation of a column-major matrix and go from millimetres to
  // metres. The 2 on the diagonal and the 3 in the last element show that nothing else is scaled.
  const double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 2, 0, 1000, -2000, 500, 3};
  node.SetTransform(m);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(node.matrix[i], m[i]) << i;
  EXPECT_EQ(node.matrix[12], 1.0f);
  EXPECT_EQ(node.matrix[13], -2.0f);
  EXPECT_EQ(node.matrix[14], 0.5f);
  EXPECT_EQ(node.matrix[15], 3.0f);
  // A placement 5678.9 km out keeps its millimetres.
  const double far[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5678901234.5, 0, 0, 1};
  node.SetTransform(far);
  // Near 5.7 million a float moves in steps of 0.5, so this value survives only because the matrix
  // is held in double. The second SetTransform also replaces the first one rather than adding to
  // it.
  EXPECT_DOUBLE_EQ(node.matrix[12], 5678901.2345);
}

// Colour materials belong to the document and not to a node: the second node's red finds material
// 0, which the first node created, so three primitives yield two materials.
TEST(ExportMeshNode, PrimitivesTakeTheirColourMaterial) {
  ExportDocument document;
  ExportMeshNode& first = *document.AddMeshNode();
  ExportMeshNode& second = *document.AddMeshNode();
  first.AddPrimitive(0, 0xFF0000FF);
  first.AddPrimitive(1, 0xFF00FF00);
  second.AddPrimitive(0, 0xFF0000FF);
  EXPECT_EQ(first.GetPrimitive(0).material, 0);
  EXPECT_EQ(first.GetPrimitive(1).material, 1);
  EXPECT_EQ(second.GetPrimitive(0).material, 0);
  EXPECT_EQ(first.GetPrimitive(1).geometryIndex, 1);
  EXPECT_EQ(first.GetPrimitive(1).color, 0xFF00FF00u);
  EXPECT_EQ(document.model->materials.size(), 2u);

  first.SetPrimitiveMaterial(1, -1);
  EXPECT_EQ(first.GetPrimitive(1).material, -1);
  EXPECT_EQ(document.model->materials.size(), 2u);  // the colour material stays
}

TEST(ColorConversion, SrgbToLinear) {
  const struct {
    float in, out;
  } cases[] = {{0, 0}, {1, 1}, {0.5f, 0.21404114f}, {0.04045f, 0.04045f / 12.92f}, {0.2f, 0.033104762f}};
  for (const auto& c : cases) EXPECT_EQ(SrgbToLinear(c.in), c.out) << c.in;
  EXPECT_TRUE(std::isnan(SrgbToLinear(std::nanf(""))));
}

// Red is in the lowest byte and alpha in the highest: 0xFF0000FF is opaque red and 0x00FF0000 is
// blue with alpha 0. The byte 0x0A is 10/255, about 0.039 and below 0.04045, so it is just divided
// by 12.92.
TEST(MaterialTranslator, ColourMaterials) {
  ExportDocument document;
  MaterialTranslator& translator = document.materialTranslator;
  const struct {
    uint32_t color;
    double r, g, b, a;
  } cases[] = {
      {0xFF000000, 0, 0, 0, 1},
      {0x80FFFFFF, 1, 1, 1, 128.0f / 255.0f},  // alpha is not converted
      {0xFF00000A, 10.0f / 255.0f / 12.92f, 0, 0, 1},
      {0xFF0000FF, 1, 0, 0, 1},
      {0x00FF0000, 0, 0, 1, 0},
  };
  // Indices are handed out in the order of first use, and asking for a colour again returns the
  // same index without a new material.
  int expectedIndex = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    const int index = translator.GetColorMaterial(c.color);
    EXPECT_EQ(index, expectedIndex++);
    EXPECT_EQ(translator.GetColorMaterial(c.color), index);
    const tinygltf::Material& material = document.model->materials.at(index);
    EXPECT_EQ(material.pbrMetallicRoughness.baseColorFactor, (std::vector<double>{c.r, c.g, c.b, c.a}));
    EXPECT_FALSE(material.doubleSided);
    // The mode stays OPAQUE for all rows, also for those with alpha 128/255 and 0.
    EXPECT_EQ(material.alphaMode, "OPAQUE");
    EXPECT_TRUE(material.extensions.empty());
  }
  EXPECT_EQ(document.model->materials.size(), std::size(cases));
  EXPECT_EQ(translator.cache.size(), std::size(cases));
}

TEST(MaterialTranslator, ColourKeyIsTaggedAndCombinedFromZero) {
  ExportDocument document;
  // Shifted by two and tagged, 0xFF000000 becomes 0x3FC000002. That takes 34 bits, so the colour
  // has to be widened to 64 bits before the shift or its top two bits are lost.
  document.materialTranslator.GetColorMaterial(0xFF000000);
  const uint64_t expected = 0x3a20e1a16f5f07b6ull;  // over ((colour << 2) | 2), then 0
  ASSERT_EQ(document.materialTranslator.cache.count(expected), 1u);
}

TEST(OrbMaterialApplicationInfo, NullApplicationIsReportedAndKept) {
  const orbtest::QuietCheckReports quiet;
  // The constructor reports the null pointer and carries on, so the object exists and holds null.
  const OrbMaterialApplicationInfo info(nullptr, nullptr);
  EXPECT_EQ(info.application, nullptr);
  ASSERT_EQ(KOVGetCheckReports().size(), 1u);
  orbtest::ExpectReport(KOVGetCheckReports()[0], "TRUE", "application != nullptr", "src/OrbMaterialApplicationInfo.cpp",
                        14);
}

TEST(FaceGroupKey, ColourGroupsComeFirstThenApplicationsByAddress) {
  OrbMaterialApplication applications[2];
  // The application is compared before the colour: 0xFF000000 without application comes before 0
  // with one. The first two rows also need an unsigned colour comparison, as 0xFF000000 would be
  // negative when signed.
  const FaceGroupKey ordered[] = {{0x00000001, nullptr},
                                  {0xFF000000, nullptr},
                                  {0x00000000, &applications[0]},
                                  {0xFF000000, &applications[0]},
                                  {0x00000000, &applications[1]}};
  // Comparing all pairs in both directions, and each key with itself, checks the strict ordering
  // that sorted containers rely on.
  for (std::size_t i = 0; i < std::size(ordered); ++i)
    for (std::size_t j = 0; j < std::size(ordered); ++j)
      EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " " << j;
}
}  // namespace
