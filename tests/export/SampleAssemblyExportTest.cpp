// The sample assembly exported in every output form and read back: where its
// parts land in metres with Y up, their normals, the meshes they share, and
// what the Khronos validator says. Also two instances of one part under two
// override colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "ColorConversion.h"
#include "ExportFixtures.h"
#include "ExportForms.h"
#include "GltfValidator.h"
#include "KOV3DBagRep.h"
#include "KOVCheck.h"
#include "KOVSupport.h"
#include "KOVUnicodeString.h"
#include "OrbExportToGltf.h"
#include "SampleAssembly.h"
#include "SurfacicSceneBuilder.h"
#include "TempDirectory.h"

namespace {
using namespace orbtest;
using Files = std::map<KOVUnicodeString, std::vector<unsigned char>>;
using Vec3 = std::array<double, 3>;

// A form of the table, written as "assembly" to files or to memory.
struct Form {
  std::string name;
  OrbGltfExportSettings settings;
  bool inMemory;
  std::string fileName;
};
void PrintTo(const Form& form, std::ostream* os) { *os << form.name; }

Form Assembly(const char* name, bool inMemory) {
  const ExportForm& form = FormNamed(name);
  return {std::string(name) + (inMemory ? " in memory" : ""), form.Settings(), inMemory, form.FileName("assembly")};
}

const Form kForms[] = {
    Assembly("gltf", false), Assembly("embedded buffer", false), Assembly("glb with image files", false),
    Assembly("gltf", true),  Assembly("glb with image files", true),
};

// Exports root as form asks into directory and returns the paths of the written
// files (for an export to memory, the map's entries, written out by the test).
std::vector<std::string> exportScene(KOVRep& root, const Form& form, const TempDirectory& directory) {
  const std::string path = directory.File(form.fileName);
  OrbExportToGltf exporter;
  KOVSupport support;
  Files files;
  testing::internal::CaptureStdout();
  const long status = form.inMemory ? exporter.Export(path.c_str(), root, support, form.settings, files)
                                    : exporter.Export(path.c_str(), root, support, form.settings);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "writing glTF succeeded: " + path + "\n");
  EXPECT_EQ(status, 0);
  if (!form.inMemory) return directory.FileNames();
  EXPECT_TRUE(directory.FileNames().empty());
  std::vector<std::string> names;
  for (const auto& [key, bytes] : files) {
    std::ofstream(static_cast<const char*>(key), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    names.push_back(std::filesystem::path(static_cast<const char*>(key)).filename().string());
  }
  return names;
}

// A glTF column-major matrix applied to a point.
Vec3 transform(const std::vector<double>& m, const Vec3& p) {
  if (m.empty()) return p;
  Vec3 q;
  for (int r = 0; r < 3; ++r) q[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  return q;
}

struct Box {
  Vec3 low, high;
};

// Where node's mesh lies in the scene, through the root node above it.
Box sceneBox(const tinygltf::Model& model, const tinygltf::Node& node) {
  const tinygltf::Node& root = model.nodes.back();
  Box box{{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
  for (const tinygltf::Primitive& primitive : model.meshes.at(node.mesh).primitives) {
    const std::vector<float> positions = AccessorValues<float>(model, primitive.attributes.at("POSITION"));
    for (std::size_t v = 0; v + 2 < positions.size(); v += 3) {
      const Vec3 p = transform(root.matrix, transform(node.matrix, {positions[v], positions[v + 1], positions[v + 2]}));
      for (int c = 0; c < 3; ++c) {
        box.low[c] = std::min(box.low[c], p[c]);
        box.high[c] = std::max(box.high[c], p[c]);
      }
    }
  }
  return box;
}

// Triangles whose winding disagrees with their vertices' normals, and normals that are not of unit length.
int badTriangles(const tinygltf::Model& model, const tinygltf::Primitive& primitive) {
  const std::vector<float> p = AccessorValues<float>(model, primitive.attributes.at("POSITION"));
  const std::vector<float> n = AccessorValues<float>(model, primitive.attributes.at("NORMAL"));
  const std::vector<uint32_t> indices = AccessorValues<uint32_t>(model, primitive.indices);
  int bad = 0;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const float* a = &p[3 * indices[t]];
    const float* b = &p[3 * indices[t + 1]];
    const float* c = &p[3 * indices[t + 2]];
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    for (int k = 0; k < 3; ++k) {
      const float* normal = &n[3 * indices[t + k]];
      const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
      if (std::fabs(length - 1) > 1e-5f || cross[0] * normal[0] + cross[1] * normal[1] + cross[2] * normal[2] <= 0)
        ++bad;
    }
  }
  return bad;
}

class SampleAssemblyExport : public testing::TestWithParam<Form> {
protected:
  void SetUp() override {
    KOVClearCheckReports();
    files_ = exportScene(*assembly_.get(), GetParam(), directory_);
    model_ = LoadWrittenModel(directory_.File(GetParam().fileName), GetParam().settings.writeBinary);
  }

  HostRef<KOV3DBagRep> assembly_{BuildSampleAssembly()};
  TempDirectory directory_;
  std::vector<std::string> files_;
  tinygltf::Model model_;
};

TEST_P(SampleAssemblyExport, WritesTheExpectedFiles) {
  std::vector<std::string> expected = {GetParam().fileName};
  if (!GetParam().settings.writeBinary && !GetParam().settings.embedBuffers) expected.push_back("assembly.bin");
  std::sort(expected.begin(), expected.end());
  std::sort(files_.begin(), files_.end());
  EXPECT_EQ(files_, expected);
  EXPECT_TRUE(KOVGetCheckReports().empty());
}

TEST_P(SampleAssemblyExport, PassesTheValidator) {
  if (!ValidatorAvailable()) GTEST_SKIP() << "the glTF validator is not installed";
  ExpectValidGltf(directory_.File(GetParam().fileName));
}

TEST_P(SampleAssemblyExport, PlacesEveryPartInMetresWithYUp) {
  const tinygltf::Model& m = model_;
  ASSERT_EQ(m.scenes.size(), 1u);
  ASSERT_EQ(m.nodes.size(), 7u);  // six included occurrences and the root
  EXPECT_EQ(m.scenes[0].nodes, std::vector<int>{6});
  EXPECT_EQ(m.nodes[6].children, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(m.nodes[6].matrix, (std::vector<double>{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}));

  // Host millimetres, Z up: x stays, the height becomes y, and y becomes -z.
  const Box expected[] = {
      {{-0.02, -0.005, -0.08}, {0.38, 0, 0.04}},         // plate
      {{0, 0, -0.03}, {0.04, 0.01, -0.01}},              // bracket at x = 0
      {{0.1, 0, -0.05}, {0.12, 0.01, -0.01}},            // bracket turned about Z, at x = 120
      {{0.24, 0, -0.03}, {0.28, 0.01, -0.01}},           // bracket under the override colour
      {{0.054, 0, -0.066}, {0.066, 0.03, -0.054}},       // upright shaft
      {{0.194, 0.014, -0.1}, {0.206, 0.026, -0.07}},     // lying shaft
  };
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    const Box box = sceneBox(m, m.nodes[n]);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(box.low[c], expected[n].low[c], 1e-6);
      EXPECT_NEAR(box.high[c], expected[n].high[c], 1e-6);
    }
  }
  // The first bracket only moves, by 10 millimetres.
  EXPECT_EQ(m.nodes[1].matrix, (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 10 * 0.001, 0, 1}));
}

TEST_P(SampleAssemblyExport, SharesMeshesAndWritesEachGeometryOnce) {
  const tinygltf::Model& m = model_;
  // Brackets 1 and 2 share a mesh; bracket 3 has its own colours over the same
  // accessors; the shafts share theirs.
  ASSERT_EQ(m.meshes.size(), 4u);
  EXPECT_EQ(m.nodes[1].mesh, m.nodes[2].mesh);
  EXPECT_NE(m.nodes[3].mesh, m.nodes[1].mesh);
  EXPECT_EQ(m.nodes[4].mesh, m.nodes[5].mesh);
  const auto& plain = m.meshes[m.nodes[1].mesh].primitives;
  const auto& overridden = m.meshes[m.nodes[3].mesh].primitives;
  ASSERT_EQ(plain.size(), 3u);
  ASSERT_EQ(overridden.size(), 3u);
  std::set<int> overrideMaterials;
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_EQ(overridden[p].indices, plain[p].indices);
    EXPECT_EQ(overridden[p].attributes, plain[p].attributes);
    overrideMaterials.insert(overridden[p].material);
  }
  ASSERT_EQ(overrideMaterials.size(), 1u);
  const std::vector<double>& color = m.materials.at(*overrideMaterials.begin()).pbrMetallicRoughness.baseColorFactor;
  EXPECT_NEAR(color[0], SrgbToLinear(0x20 / 255.0f), 1e-6);
  EXPECT_NEAR(color[2], SrgbToLinear(0xE0 / 255.0f), 1e-6);
  // Plate 2 + 2 triangles over 8 vertices, bracket 12 over 24, shaft caps 28
  // over 32 and side 32 over 32: indices, positions, normals, and the side's coordinates.
  EXPECT_EQ(m.accessors.size(), 3u * 2 + 3u * 3 + 3u + 4u);
  const std::size_t bytes = 4 * (3 * (4 + 12 + 60) + 6 * (8 + 24 + 32 + 32) + 2 * 32);
  EXPECT_EQ(m.buffers.at(0).data.size(), bytes);
}

TEST_P(SampleAssemblyExport, NormalsAreUnitAndAgreeWithTheWinding) {
  for (const tinygltf::Mesh& mesh : model_.meshes)
    for (const tinygltf::Primitive& primitive : mesh.primitives) EXPECT_EQ(badTriangles(model_, primitive), 0);
  // The shaft's side carries the coordinates of its cylindrical projection.
  const tinygltf::Mesh& shaft = model_.meshes[model_.nodes[4].mesh];
  ASSERT_EQ(shaft.primitives.size(), 2u);
  EXPECT_EQ(shaft.primitives[0].attributes.count("TEXCOORD_0"), 0u);
  ASSERT_EQ(shaft.primitives[1].attributes.count("TEXCOORD_0"), 1u);
  const std::vector<float> uv = AccessorValues<float>(model_, shaft.primitives[1].attributes.at("TEXCOORD_0"));
  const std::vector<float> p = AccessorValues<float>(model_, shaft.primitives[1].attributes.at("POSITION"));
  for (std::size_t v = 0; v < uv.size() / 2; ++v) {
    const float x = p[3 * v] * 1000, y = p[3 * v + 1] * 1000;
    EXPECT_NEAR(uv[2 * v], std::sqrt(x * x + y * y) * std::atan2(x, y), 1e-3) << v;
    EXPECT_NEAR(uv[2 * v + 1], p[3 * v + 2] * 1000, 1e-3) << v;
  }
}

INSTANTIATE_TEST_SUITE_P(OutputForms, SampleAssemblyExport, testing::ValuesIn(kForms));

// Two instances of one geometry under different override colours: each shows
// its own colour, and the geometry's bytes are written once.
TEST(OverrideColours, TwoInstancesKeepTheirOwnColoursOverOneCopyOfTheBytes) {
  HostRef<KOVVizVertexBuffer> vb(KOVVizVertexBuffer::Create({0, 0, 0, 10, 0, 0, 0, 10, 0}, {}));
  orbtest::SurfacicRepBuilder part;
  part.SharedBuffer(vb.get()).Face(KOVPackedBlockContent{.triangles = {0, 1, 2}});
  HostRef<KOV3DBagRep> root(KOV3DBagRep::CreateRep());
  const uint32_t overrides[] = {0xFF0000FFu, 0x00FF00FFu};
  for (uint32_t rgba : overrides) {
    HostRef<KOV3DBagRep> bag(KOV3DBagRep::CreateRep());
    bag->AddChild(part.Rep());
    bag->SetOverrideColor(rgba);
    root->AddChild(bag.get());
  }
  TempDirectory directory;
  exportScene(*root.get(), kForms[2], directory);
  const tinygltf::Model m = LoadWrittenModel(directory.File("assembly.glb"), true);

  ASSERT_EQ(m.meshes.size(), 2u);
  ASSERT_EQ(m.nodes.size(), 3u);
  const tinygltf::Primitive& red = m.meshes[m.nodes[0].mesh].primitives.at(0);
  const tinygltf::Primitive& green = m.meshes[m.nodes[1].mesh].primitives.at(0);
  EXPECT_EQ(red.attributes, green.attributes);
  EXPECT_EQ(red.indices, green.indices);
  EXPECT_EQ(m.buffers.at(0).data.size(), 4u * (3 + 9 + 9));
  EXPECT_EQ(m.materials.at(red.material).pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1, 0, 0, 1}));
  EXPECT_EQ(m.materials.at(green.material).pbrMetallicRoughness.baseColorFactor, (std::vector<double>{0, 1, 0, 1}));
}

}  // namespace
