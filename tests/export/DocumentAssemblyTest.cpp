// The document assembly: meshes shared by geometry and materials, the array
// layout in the one buffer, the root node, and the runs that write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "CheckReports.h"
#include "DocumentAssembly.h"
#include "ExportFixtures.h"
#include "ExporterCore.h"
#include "KOVCheck.h"
#include "TempDirectory.h"

namespace {
using namespace orbtest;
using orbtest::TempDirectory;

// Column-major, as glTF stores matrices: x stays x, y goes to -z and z goes to y, so a point (1,
// 2, 3) lands at (1, 3, -2). This turns Z-up content into glTF's Y-up space.
const std::vector<double> kRootMatrix = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// googletest builds a new fixture for each test, so the core, its cache and the directory start
// fresh every time. The member order matters: output is initialised from directory and has to be
// declared after it.
class DocumentAssembly : public testing::Test {
protected:
  // A mesh node over the cached geometry of hash, one primitive per colour,
  // drawing the cached buffers in order.
  ExportMeshNode& AddNode(uint64_t hash, std::initializer_list<uint32_t> colors) {
    ExportMeshNode& node = *core.document.AddMeshNode();
    node.geometryHash = hash;
    // The position of a colour in the list becomes the primitive's geometryIndex, which picks the
    // buffer in the cached vector of that hash. Two colours thus need two cached buffers.
    int32_t k = 0;
    for (uint32_t color : colors) node.AddPrimitive(k++, color);
    return node;
  }
  bool Write() { return core.WriteGltf(output.c_str()); }
  const tinygltf::Model& model() const { return *core.document.model; }

  ExporterCore core;
  TempDirectory directory;
  std::string output = directory.File("scene.gltf");
};

// Follows one cached buffer of 24 vertices, 36 indices and one UV set through the whole document.
// Both nodes share hash and colour, so they have to end up on one mesh and differ only in their
// placement.
TEST_F(DocumentAssembly, OneMeshForTwoOccurrencesOfOneGeometry) {
  core.document.geometryCache[7] = {MakeGeometryBuffer(24, 36, 1)};
  ExportMeshNode& placed = AddNode(7, {0xFF0000FF});
  // A quarter turn about Z with a translation of 1000 along x. SetTransform scales the translation
  // by 1/1000, so the node matrix checked below holds 1 there while the rotation entries stay as
  // they are.
  const double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1000, 0, 0, 1};
  placed.SetTransform(m);
  AddNode(7, {0xFF0000FF});
  ASSERT_TRUE(Write());

  ASSERT_EQ(model().meshes.size(), 1u);
  // Two mesh nodes in the order they were added, then the root. The root comes last because its
  // children are given by index, and the scene lists only the root, at index 2.
  ASSERT_EQ(model().nodes.size(), 3u);
  EXPECT_EQ(model().nodes[0].mesh, 0);
  EXPECT_EQ(model().nodes[0].matrix, (std::vector<double>{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}));
  EXPECT_EQ(model().nodes[1].mesh, 0);
  // An identity placement is left out of the node, since glTF reads a missing matrix as identity.
  EXPECT_TRUE(model().nodes[1].matrix.empty());
  const tinygltf::Node& root = model().nodes[2];
  EXPECT_EQ(root.mesh, -1);
  EXPECT_EQ(root.matrix, kRootMatrix);
  EXPECT_EQ(root.children, (std::vector<int>{0, 1}));
  ASSERT_EQ(model().scenes.size(), 1u);
  EXPECT_EQ(model().scenes[0].nodes, std::vector<int>{2});
  EXPECT_EQ(model().defaultScene, 0);
  EXPECT_EQ(model().asset.version, "2.0");
  EXPECT_EQ(model().asset.generator, "OrbGltfExport");

  const tinygltf::Primitive& primitive = model().meshes[0].primitives.at(0);
  EXPECT_EQ(primitive.mode, TINYGLTF_MODE_TRIANGLES);
  EXPECT_EQ(primitive.material, 0);
  EXPECT_EQ(primitive.indices, 0);
  // Accessor numbers follow the order in which the arrays enter the buffer: indices 0, positions
  // 1, normals 2, texture coordinates 3. The table below is in the same order.
  EXPECT_EQ(primitive.attributes, (std::map<std::string, int>{{"POSITION", 1}, {"NORMAL", 2}, {"TEXCOORD_0", 3}}));

  // The arrays follow each other in the one buffer without gaps, each with its view.
  const struct {
    // Lengths are count times element size: 36 indices of 4 bytes give 144, 24 positions or
    // normals of 12 bytes give 288, and 24 coordinate pairs of 8 bytes give 192. Each offset is
    // the sum of the lengths before it, so the last array starts at 144 + 288 + 288 = 720.
    std::size_t offset, length, count;
    int componentType, type;
  } arrays[] = {{0, 144, 36, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR},
                {144, 288, 24, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3},
                {432, 288, 24, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3},
                {720, 192, 24, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2}};
  ASSERT_EQ(model().accessors.size(), std::size(arrays));
  ASSERT_EQ(model().bufferViews.size(), std::size(arrays));
  for (std::size_t k = 0; k < std::size(arrays); ++k) {
    // Puts the array's number into any failure message, because the expectations in the loop read
    // the same for all four arrays.
    SCOPED_TRACE(k);
    const tinygltf::Accessor& accessor = model().accessors[k];
    const tinygltf::BufferView& view = model().bufferViews[k];
    EXPECT_EQ(accessor.bufferView, static_cast<int>(k));
    EXPECT_EQ(accessor.byteOffset, 0u);
    EXPECT_EQ(accessor.count, arrays[k].count);
    EXPECT_EQ(accessor.componentType, arrays[k].componentType);
    EXPECT_EQ(accessor.type, arrays[k].type);
    EXPECT_FALSE(accessor.normalized);
    EXPECT_EQ(view.buffer, 0);
    EXPECT_EQ(view.byteOffset, arrays[k].offset);
    EXPECT_EQ(view.byteLength, arrays[k].length);
    // A stride of 0 means tightly packed, and a target of 0 means that none was set; tinygltf uses
    // 0 for both unset values.
    EXPECT_EQ(view.byteStride, 0u);
    EXPECT_EQ(view.target, 0);
  }
  ASSERT_EQ(model().buffers.size(), 1u);
  EXPECT_TRUE(model().buffers[0].data.empty());  // the bytes stay in the cached arrays
  // The model's buffer holds no data, so the layout is compared on the joined bytes. Their size is
  // the end of the last array, 720 + 192 = 912, and it is asserted first to keep the memcmp calls
  // below inside the vector.
  const std::vector<unsigned char> bytes = core.document.buffer.Joined();
  ASSERT_EQ(bytes.size(), 912u);
  const GeometryBuffer& g = core.document.geometryCache[7][0];
  EXPECT_EQ(std::memcmp(bytes.data(), g.indices.data(), 144), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 144, g.positions.data(), 288), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 432, g.normals.data(), 288), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 720, g.texCoords.data(), 192), 0);
  EXPECT_TRUE(model().buffers[0].uri.empty());
  EXPECT_EQ(directory.FileNames(), (std::vector<std::string>{"scene.bin", "scene.gltf"}));
}

// Mesh sharing depends on the geometry hash together with the materials of the primitives. The
// first and third nodes agree in both and share mesh 0, while the second differs in one colour and
// gets mesh 1.
TEST_F(DocumentAssembly, OccurrencesWithOtherMaterialsGetTheirOwnMeshOverTheSameAccessors) {
  core.document.geometryCache[7] = {MakeGeometryBuffer(3, 3, 0), MakeGeometryBuffer(3, 3, 0)};
  AddNode(7, {0xFF0000FF, 0xFF00FF00});
  AddNode(7, {0xFFFF0000, 0xFF00FF00});  // another override colour on the first primitive
  AddNode(7, {0xFF0000FF, 0xFF00FF00});
  ASSERT_TRUE(Write());

  ASSERT_EQ(model().meshes.size(), 2u);
  EXPECT_EQ(model().nodes[0].mesh, 0);
  EXPECT_EQ(model().nodes[1].mesh, 1);
  EXPECT_EQ(model().nodes[2].mesh, 0);
  EXPECT_EQ(model().accessors.size(), 6u);  // each cached buffer written once
  // A buffer without UV sets holds 3 indices of 4 bytes, 3 positions and 3 normals of 12 bytes
  // each, so 84 bytes; the two cached buffers give 168. A second mesh adds no bytes.
  EXPECT_EQ(core.document.buffer.Size(), 2 * (12u + 36 + 36));
  const auto& first = model().meshes[0].primitives;
  const auto& second = model().meshes[1].primitives;
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  // The two meshes have to name the same accessors, otherwise the geometry would be stored again
  // for each material variant.
  for (std::size_t p = 0; p < 2; ++p) {
    EXPECT_EQ(first[p].indices, second[p].indices);
    EXPECT_EQ(first[p].attributes, second[p].attributes);
  }
  EXPECT_EQ(first[0].material, 0);
  // Material indices follow the first use of each colour by AddPrimitive: red 0, green 1 and blue
  // 2. Changing the order of the AddNode calls above would change these numbers.
  EXPECT_EQ(second[0].material, 2);
  EXPECT_EQ(first[1].material, second[1].material);
}

// Three hashes keep the cases on separate meshes, numbered in the order of the nodes: a primitive
// without material, one without indices and one with two UV sets.
TEST_F(DocumentAssembly, PrimitiveEdgeCases) {
  core.document.geometryCache[1] = {MakeGeometryBuffer(3, 3, 1)};
  core.document.geometryCache[2] = {MakeGeometryBuffer(3, 0, 0)};
  core.document.geometryCache[3] = {MakeGeometryBuffer(4, 6, 2)};
  // AddPrimitive has already assigned a colour material, so -1 has to be set afterwards to take it
  // away again.
  AddNode(1, {0xFF000000}).SetPrimitiveMaterial(0, -1);
  AddNode(2, {0xFF000000});
  AddNode(3, {0xFF000000});
  ASSERT_TRUE(Write());
  ASSERT_EQ(model().meshes.size(), 3u);

  const tinygltf::Primitive& withoutMaterial = model().meshes[0].primitives[0];
  EXPECT_EQ(withoutMaterial.material, -1);

  const tinygltf::Primitive& withoutIndices = model().meshes[1].primitives[0];
  // With no indices the primitive names no index accessor (-1) and is drawn straight from its
  // vertices. Its two attributes are POSITION and NORMAL, since this buffer has no UV set either.
  EXPECT_EQ(withoutIndices.indices, -1);
  EXPECT_EQ(withoutIndices.attributes.count("TEXCOORD_0"), 0u);
  EXPECT_EQ(withoutIndices.attributes.size(), 2u);

  // Two sets: one TEXCOORD_0 over set 0, its view covering both.
  const tinygltf::Primitive& twoSets = model().meshes[2].primitives[0];
  ASSERT_EQ(twoSets.attributes.count("TEXCOORD_0"), 1u);
  EXPECT_EQ(twoSets.attributes.count("TEXCOORD_1"), 0u);
  const tinygltf::Accessor& uv = model().accessors[twoSets.attributes.at("TEXCOORD_0")];
  // The accessor counts the 4 vertices of set 0, which take 32 bytes, while its view spans both
  // sets: 2 sets of 4 vertices of 8 bytes are 64.
  EXPECT_EQ(uv.count, 4u);
  EXPECT_EQ(model().bufferViews[uv.bufferView].byteLength, 2 * 4 * 8u);
}

// Three vertices: (0, 0, 0), (1, 2, 3) and (NaN, -1, 2.5). The vertex with the NaN still counts
// for its other components, so the y minimum is the -1 that comes from it.
TEST_F(DocumentAssembly, PositionBoundsPerComponent) {
  GeometryBuffer g;
  g.positions = {0, 0, 0, 1, 2, 3, NAN, -1, 2.5f};
  // One normal per vertex, 9 floats to match the 9 position floats.
  g.normals.assign(9, 0);
  core.document.geometryCache[5] = {g};
  AddNode(5, {0xFF000000});
  ASSERT_TRUE(Write());
  const tinygltf::Accessor& positions = model().accessors[model().meshes[0].primitives[0].attributes.at("POSITION")];
  EXPECT_EQ(positions.minValues, (std::vector<double>{0, -1, 0}));  // a NaN replaces no bound
  EXPECT_EQ(positions.maxValues, (std::vector<double>{1, 2, 3}));
}

// Each row breaks one condition for a node to be written: that there is a node, that it is
// included, or that it has primitive records. The cached geometry is present in all three rows, so
// its absence can't be the cause of the failure.
TEST_F(DocumentAssembly, RunsThatWriteNoNodeFailAndWriteNothing) {
  const struct {
    const char* name;
    bool node, included, records;
  } cases[] = {{"no mesh node", false, true, true}, {"excluded", true, false, true}, {"no records", true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own core and directory in place of the fixture's, so nothing left by one
    // case can hide or cause a failure in the next.
    ExporterCore fresh;
    TempDirectory empty;
    fresh.document.geometryCache[1] = {MakeGeometryBuffer(3, 3, 0)};
    if (c.node) {
      ExportMeshNode& node = *fresh.document.AddMeshNode();
      node.geometryHash = 1;
      node.included = c.included;
      if (c.records) node.AddPrimitive(0, 0xFF000000);
    }
    EXPECT_FALSE(fresh.WriteGltf(empty.File("scene.gltf").c_str()));
    EXPECT_TRUE(empty.FileNames().empty());
    // A failing run must not leave a lone root node or an empty buffer in the model either.
    EXPECT_TRUE(fresh.document.model->nodes.empty());
    EXPECT_TRUE(fresh.document.model->buffers.empty());
  }
}

TEST_F(DocumentAssembly, NoModelFails) {
  core.document.geometryCache[1] = {MakeGeometryBuffer(3, 3, 0)};
  AddNode(1, {0xFF000000});
  // The model is dropped only after AddNode, because AddPrimitive stores the colour material in
  // it.
  core.document.model.reset();
  EXPECT_FALSE(Write());
  EXPECT_TRUE(directory.FileNames().empty());
}

TEST_F(DocumentAssembly, RecordNamingNoCachedBufferIsReportedAndSkipped) {
  core.document.geometryCache[1] = {MakeGeometryBuffer(3, 3, 0)};
  ExportMeshNode& node = AddNode(1, {0xFF000000});
  // Index 4 is past the single cached buffer of hash 1. That record is skipped and reported while
  // record 0 of the same node is still drawn, so the mesh ends up with one primitive.
  node.AddPrimitive(4, 0xFF000000);
  AddNode(9, {0xFF000000});  // a hash without cache entry
  const QuietCheckReports quiet;
  ASSERT_TRUE(Write());
  // One report for the record with index 4 and one for the node whose hash 9 has no cache entry.
  // Neither makes the run fail.
  EXPECT_EQ(KOVGetCheckReports().size(), 2u);
  ASSERT_EQ(model().meshes.size(), 1u);
  EXPECT_EQ(model().meshes[0].primitives.size(), 1u);
  // The two nodes left are the one that has a mesh and the root.
  EXPECT_EQ(model().nodes.size(), 2u);  // the node without drawable primitive is left out
}

TEST_F(DocumentAssembly, ImagesMoveFromTheTextureTranslator) {
  core.document.geometryCache[1] = {MakeGeometryBuffer(3, 3, 1)};
  AddNode(1, {0xFF000000});
  const std::vector<tinygltf::Image> images = {MakePngImage(2, 2), MakePngImage(1, 3)};
  // Assigning from a const vector copies the images, so the local ones stay intact for the pixel
  // comparison after the translator's list has been emptied.
  core.document.textureTranslator.images = images;
  ASSERT_TRUE(Write());
  ASSERT_EQ(model().images.size(), 2u);
  EXPECT_EQ(model().images[1].height, 3);
  for (std::size_t i = 0; i < images.size(); ++i) EXPECT_EQ(model().images[i].image, images[i].image) << i;
  EXPECT_TRUE(core.document.textureTranslator.images.empty());  // held once
  // The image's file name is the output's stem and the image's index; the document refers to it by
  // that relative name.
  EXPECT_EQ(model().images[1].uri, "scene_1.png");
  EXPECT_EQ(directory.FileNames(),
            (std::vector<std::string>{"scene.bin", "scene.gltf", "scene_0.png", "scene_1.png"}));
}

TEST_F(DocumentAssembly, ExtensionsUsedListsMaterialExtensionsSortedThenTextureTransform) {
  core.document.geometryCache[1] = {MakeGeometryBuffer(3, 3, 0)};
  AddNode(1, {0xFF000000});
  std::vector<tinygltf::Material>& materials = core.document.model->materials;
  // AddNode has already put the colour material at index 0. Growing the list to three keeps it and
  // adds two blank materials for the extensions.
  materials.resize(3);
  materials[1].extensions["KHR_materials_ior"] = tinygltf::Value(tinygltf::Value::Object{});
  materials[2].extensions["KBX_materials_sss"] = tinygltf::Value(tinygltf::Value::Object{});
  materials[2].extensions["KHR_materials_ior"] = tinygltf::Value(tinygltf::Value::Object{});
  ASSERT_TRUE(Write());
  // KHR_materials_ior is on two materials but listed once. The sort puts KBX before KHR, whatever
  // the order of the materials.
  EXPECT_EQ(model().extensionsUsed,
            (std::vector<std::string>{"KBX_materials_sss", "KHR_materials_ior", "KHR_texture_transform"}));
  EXPECT_TRUE(model().extensionsRequired.empty());
}

TEST_F(DocumentAssembly, ExtensionsUsedWithoutMaterialExtensions) {
  core.document.geometryCache[1] = {MakeGeometryBuffer(3, 3, 0)};
  AddNode(1, {0xFF000000});
  ASSERT_TRUE(Write());
  // KHR_texture_transform is listed even though no material here carries an extension or a
  // texture.
  EXPECT_EQ(model().extensionsUsed, std::vector<std::string>{"KHR_texture_transform"});
}

TEST(IsIdentityMatrix, ExactComparison) {
  // Element -1 leaves the matrix untouched. A negative zero equals 0 and passes, while NaN equals
  // nothing and fails. The values 1e-300 and the double just below 1 would round to 0 and 1 as
  // floats, so both rows fail if the comparison is ever narrowed to float.
  const struct {
    int element;
    double value;
    bool identity;
  } cases[] = {{-1, 0, true},  {1, -0.0, true},     {12, -0.0, true},  {0, NAN, false},
               {15, 2, false}, {14, 1e-300, false}, {5, std::nextafter(1.0, 0.0), false}};
  for (const auto& c : cases) {
    double m[16];
    // Copying widens the floats to double, which is exact for 0 and 1, and restores the identity
    // before the next row changes its element.
    std::copy(kIdentity, kIdentity + 16, m);
    if (c.element >= 0) m[c.element] = c.value;
    EXPECT_EQ(isIdentityMatrix(m), c.identity) << c.element << " " << c.value;
  }
}
}  // namespace
