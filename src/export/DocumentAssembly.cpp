// The glTF document assembly: mesh nodes become meshes, accessors, buffer views,
// one buffer, nodes under a Z-up to Y-up root, and one scene.
#include "DocumentAssembly.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "ExporterCore.h"
#include "GltfWriter.h"
#include "KOVCheck.h"

bool isIdentityMatrix(const double m[16]) {
  for (int i = 0; i < 16; ++i)
    if (m[i] != (i % 5 == 0 ? 1.0 : 0.0)) return false;
  return true;
}

namespace {
// Columns whose lengths are 1 within this bound make a matrix that validators
// accept as it stands, so it is written unchanged.
constexpr double kUnitLength = 1e-6;
// Normalised columns count as orthogonal within this bound: the rounding of
// float matrices, with room for files written with six significant digits.
constexpr double kOrthogonal = 1e-5;

// The linear part of a node matrix as a rotation times a scale: column c of
// the matrix is rotation[c] * scale[c], rotation[c] being the image of axis c.
struct ScaledRotation {
  double rotation[3][3];
  double scale[3];
};

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A mirror as a negative scale on the axis whose image points most nearly
// against it, so that a plain mirror is written without a turn.
void MirrorToNegativeScale(ScaledRotation& split) {
  double (&u)[3][3] = split.rotation;
  const double cross[3] = {u[0][1] * u[1][2] - u[0][2] * u[1][1], u[0][2] * u[1][0] - u[0][0] * u[1][2],
                           u[0][0] * u[1][1] - u[0][1] * u[1][0]};
  if (Dot(cross, u[2]) >= 0) return;
  int mirrored = 0;
  for (int c = 1; c < 3; ++c)
    if (u[c][c] < u[mirrored][mirrored]) mirrored = c;
  for (double& value : u[mirrored]) value = -value;
  split.scale[mirrored] = -split.scale[mirrored];
}

// The split of m's linear part when m is a translation * rotation * scale
// whose columns are not all of unit length; none for a projective matrix, a
// shear or a degenerate axis.
std::optional<ScaledRotation> SplitScaledRotation(const double m[16]) {
  if (m[3] != 0 || m[7] != 0 || m[11] != 0 || m[15] != 1) return std::nullopt;
  ScaledRotation split;
  bool unitColumns = true;
  for (int c = 0; c < 3; ++c) {
    double* column = split.rotation[c];
    for (int r = 0; r < 3; ++r) column[r] = m[4 * c + r];
    const double length = std::sqrt(Dot(column, column));
    if (!std::isfinite(length) || length == 0) return std::nullopt;
    unitColumns = unitColumns && std::fabs(length - 1) <= kUnitLength;
    for (int r = 0; r < 3; ++r) column[r] /= length;
    split.scale[c] = length;
  }
  if (unitColumns) return std::nullopt;
  const double (&u)[3][3] = split.rotation;
  if (std::fabs(Dot(u[0], u[1])) > kOrthogonal || std::fabs(Dot(u[0], u[2])) > kOrthogonal ||
      std::fabs(Dot(u[1], u[2])) > kOrthogonal)
    return std::nullopt;
  MirrorToNegativeScale(split);
  return split;
}

// The unit quaternion (x, y, z, w) of rotation u, computed from its largest
// component so that nothing is divided by a small number.
std::vector<double> QuaternionOf(const double (&u)[3][3]) {
  const auto at = [&u](int row, int column) { return u[column][row]; };
  const double trace = at(0, 0) + at(1, 1) + at(2, 2);
  int i = 0;
  for (int k = 1; k < 3; ++k)
    if (at(k, k) > at(i, i)) i = k;
  std::vector<double> q(4);
  if (trace >= at(i, i)) {
    const double s = 2 * std::sqrt(1 + trace);
    q[3] = s / 4;
    for (int k = 0; k < 3; ++k) {
      const int j = (k + 1) % 3, l = (k + 2) % 3;
      q[k] = (at(l, j) - at(j, l)) / s;
    }
  } else {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    const double s = 2 * std::sqrt(1 + at(i, i) - at(j, j) - at(k, k));
    q[i] = s / 4;
    q[3] = (at(k, j) - at(j, k)) / s;
    q[j] = (at(j, i) + at(i, j)) / s;
    q[k] = (at(k, i) + at(i, k)) / s;
  }
  const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (double& value : q) value /= length;
  return q;
}
}  // namespace

void SetNodeTransform(const double m[16], tinygltf::Node& node) {
  if (isIdentityMatrix(m)) return;
  const std::optional<ScaledRotation> split = SplitScaledRotation(m);
  if (!split) {
    node.matrix.assign(m, m + 16);
    return;
  }
  node.translation.assign(m + 12, m + 15);
  node.rotation = QuaternionOf(split->rotation);
  node.scale.assign(split->scale, split->scale + 3);
}

namespace {
using GeometryCache = std::unordered_map<uint64_t, std::vector<GeometryBuffer>>;

// Sends host (x, y, z) to glTF (x, z, -y).
const std::vector<double> kZUpToYUp = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};

// A mesh is shared by the nodes whose primitives draw the same buffers with the
// same materials: the (buffer, material) pairs in primitive order.
using MeshSignature = std::vector<std::pair<int32_t, int32_t>>;

// What one geometry hash has written: per cached buffer, the primitive over its
// accessors (without material), written once; and its meshes by signature.
struct GeometryMeshes {
  std::vector<std::optional<tinygltf::Primitive>> primitives;
  std::map<MeshSignature, int> meshes;
};

MeshSignature SignatureOf(const ExportMeshNode& meshNode) {
  MeshSignature signature;
  signature.reserve(meshNode.primitives.size());
  for (const PrimitiveRecord& record : meshNode.primitives) signature.emplace_back(record.geometryIndex, record.material);
  return signature;
}

void SetPositionBounds(const std::vector<float>& positions, std::size_t count, tinygltf::Accessor& accessor) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  float low[3] = {kLargest, kLargest, kLargest};
  float high[3] = {-kLargest, -kLargest, -kLargest};
  for (std::size_t v = 0; v < count; ++v)
    for (int c = 0; c < 3; ++c) {
      const float value = positions[3 * v + c];
      low[c] = std::min(low[c], value);
      high[c] = std::max(high[c], value);
    }
  accessor.minValues.assign(low, low + 3);
  accessor.maxValues.assign(high, high + 3);
}

class Assembly {
public:
  Assembly(tinygltf::Model& model, const GeometryCache& cache, BufferSegments& buffer)
      : model_(model), cache_(cache), buffer_(buffer) {
    root_.matrix = kZUpToYUp;
  }

  void AddNode(const ExportMeshNode& meshNode) {
    if (!meshNode.included) return;
    GeometryMeshes& written = written_[meshNode.geometryHash];
    const MeshSignature signature = SignatureOf(meshNode);
    const auto shared = written.meshes.find(signature);
    const int mesh = shared != written.meshes.end() ? shared->second : AddMesh(meshNode, written);
    if (mesh < 0) return;
    written.meshes.emplace(signature, mesh);
    tinygltf::Node node;
    node.mesh = mesh;
    SetNodeTransform(meshNode.matrix, node);
    root_.children.push_back(static_cast<int>(model_.nodes.size()));
    model_.nodes.push_back(std::move(node));
  }

  // False when no node was written.
  bool Finish() {
    if (root_.children.empty()) return false;
    model_.nodes.push_back(std::move(root_));
    model_.buffers.emplace_back();
    return true;
  }

private:
  // The new mesh's index, or -1 when the node has no primitive to draw.
  int AddMesh(const ExportMeshNode& meshNode, GeometryMeshes& written) {
    const auto cached = cache_.find(meshNode.geometryHash);
    const std::size_t available = cached == cache_.end() ? 0 : cached->second.size();
    written.primitives.resize(available);
    tinygltf::Mesh mesh;
    for (const PrimitiveRecord& record : meshNode.primitives) {
      if (record.geometryIndex < 0 || static_cast<std::size_t>(record.geometryIndex) >= available) {
        Check_TRUE_Failed__("record.geometryIndex names a cached buffer", __FILE__, __LINE__);
        continue;
      }
      std::optional<tinygltf::Primitive>& primitive = written.primitives[record.geometryIndex];
      if (!primitive) primitive = WriteArrays(cached->second[record.geometryIndex]);
      mesh.primitives.push_back(*primitive);
      if (record.material >= 0) mesh.primitives.back().material = record.material;
    }
    if (mesh.primitives.empty()) return -1;
    model_.meshes.push_back(std::move(mesh));
    return static_cast<int>(model_.meshes.size()) - 1;
  }

  tinygltf::Primitive WriteArrays(const GeometryBuffer& g) {
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    if (!g.indices.empty())
      primitive.indices = WriteArray(g.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                     g.indices.size(), nullptr);
    if (g.positions.empty()) return primitive;
    primitive.attributes["POSITION"] =
        WriteArray(g.positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, g.positions.size() / 3, &g.positions);
    primitive.attributes["NORMAL"] =
        WriteArray(g.normals, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, g.normals.size() / 3, nullptr);
    // With two sets the view covers both blocks, while the accessor reads set 0.
    if (!g.texCoords.empty() && g.numUVSets > 0)
      primitive.attributes["TEXCOORD_0"] = WriteArray(g.texCoords, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                                                      g.texCoords.size() / (2 * g.numUVSets), nullptr);
    return primitive;
  }

  // Appends one accessor and its view over the array's bytes, at the end of the
  // buffer without padding (the bytes stay in the array); returns the
  // accessor's index.
  template <class Element>
  int WriteArray(const std::vector<Element>& array, int componentType, int type, std::size_t count,
                 const std::vector<float>* boundedPositions) {
    static_assert(sizeof(Element) == 4);
    const std::size_t byteLength = 4 * array.size();
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer_.Size();
    view.byteLength = byteLength;
    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(model_.bufferViews.size());
    accessor.byteOffset = 0;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    if (boundedPositions) SetPositionBounds(*boundedPositions, count, accessor);
    const int index = static_cast<int>(model_.accessors.size());
    model_.accessors.push_back(std::move(accessor));
    model_.bufferViews.push_back(std::move(view));
    buffer_.Append(array.data(), byteLength);
    return index;
  }

  tinygltf::Model& model_;
  const GeometryCache& cache_;
  BufferSegments& buffer_;
  tinygltf::Node root_;
  std::unordered_map<uint64_t, GeometryMeshes> written_;
};

// The material extensions in byte-wise order, then the texture transform,
// which is listed whether or not a transform was written.
std::vector<std::string> ExtensionsUsed(const tinygltf::Model& model) {
  std::set<std::string> names;
  for (const tinygltf::Material& material : model.materials)
    for (const auto& extension : material.extensions) names.insert(extension.first);
  std::vector<std::string> used(names.begin(), names.end());
  used.emplace_back("KHR_texture_transform");
  return used;
}
}  // namespace

bool ExporterCore::WriteGltf(const char* path) {
  if (!document.model) return false;
  tinygltf::Model& model = *document.model;
  Assembly assembly(model, document.geometryCache, document.buffer);
  for (const auto& meshNode : document.GetMeshNodes()) assembly.AddNode(*meshNode);
  if (!assembly.Finish()) return false;

  model.images = std::move(document.textureTranslator.images);
  NameImageFiles(model.images, path);
  model.asset.version = "2.0";
  model.asset.generator = "OrbGltfExport";
  tinygltf::Scene scene;
  scene.nodes.push_back(static_cast<int>(model.nodes.size()) - 1);
  model.scenes.push_back(std::move(scene));
  model.defaultScene = 0;
  model.extensionsUsed = ExtensionsUsed(model);
  return WriteGltfDocument(model, document.buffer, path, settings.embedImages, settings.embedBuffers, settings.writeBinary);
}
