#include <algorithm>
#include <array>
#include <cmath>

#include "ImportContext.h"
#include "ImportMessages.h"
#include "KOV3DBagRep.h"
#include "KOVPixelImage.h"

namespace {
// glTF gives no node two parents, so a node appears at most once per scene.
// Documents that share children anyway get some room beyond that, but never
// so much that shared subtrees can multiply the hierarchy without end.
constexpr std::size_t kSharedNodeAppearances = std::size_t(1) << 16;
constexpr std::size_t kMaxExtraNodeAppearances = std::size_t(1) << 20;
// Host reps release (and hosts walk) their children recursively, so the
// hierarchy handed over must not be deeper than a call stack can follow.
constexpr std::size_t kMaxNodeDepth = 1024;

std::size_t nodeAppearanceBound(const tinygltf::Model& model) {
  const std::size_t nodes = model.nodes.size(), scenes = std::max<std::size_t>(model.scenes.size(), 1);
  const std::size_t cap = nodes + kMaxExtraNodeAppearances;
  std::size_t bound = 0;
  if (__builtin_mul_overflow(nodes, scenes, &bound) ||
      __builtin_add_overflow(bound, kSharedNodeAppearances, &bound))
    return cap;
  return std::min(bound, cap);
}

// The unit quaternion (x, y, z, w) of a rotation; a non-unit one is
// normalised, and one without a direction (zero, infinite or NaN) turns nothing.
std::array<double, 4> unitQuaternion(const std::vector<double>& q) {
  const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (!(length > 0) || !std::isfinite(length)) return {0, 0, 0, 1};
  return {q[0] / length, q[1] / length, q[2] / length, q[3] / length};
}
}  // namespace

// Built in double throughout: georeferenced models place nodes hundreds of
// kilometres out, and small rotations must not vanish.
KOV4x4Matrix ComputeNodeMatrix(const tinygltf::Node& node) {
  KOV4x4Matrix m;
  if (node.matrix.size() == 16) {
    m.SetElements(node.matrix.data());
    return m;
  }
  const std::array<double, 4> unturned = {0, 0, 0, 1};
  const auto [x, y, z, w] = node.rotation.size() == 4 ? unitQuaternion(node.rotation) : unturned;
  // The rotation's columns: the images of the X, Y and Z axes.
  const double turn[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                             {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                             {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
  // Column-major, as glTF writes a matrix: each rotated axis scaled, then the translation.
  double e[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  for (int axis = 0; axis < 3; ++axis) {
    const double scale = node.scale.size() == 3 ? node.scale[axis] : 1;
    for (int row = 0; row < 3; ++row) e[4 * axis + row] = turn[axis][row] * scale;
    e[12 + axis] = node.translation.size() == 3 ? node.translation[axis] : 0;
  }
  m.SetElements(e);
  return m;
}

void ImportContext::ConvertNodeHierarchy(const tinygltf::Model& model) {
  nodeOnPath_.assign(model.nodes.size(), false);
  nodeAppearancesLeft_ = nodeAppearanceBound(model);
  for (const tinygltf::Scene& scene : model.scenes)
    for (int nodeIndex : scene.nodes) {
      ImportProgress("  Converting Node Hierarchy from root node %d\n", nodeIndex);
      ConvertNode(root, nodeIndex, model);
    }
}

bool ImportContext::MayEnterNode(int nodeIndex, std::size_t depth) {
  if (nodeIndex < 0 || static_cast<std::size_t>(nodeIndex) >= nodeOnPath_.size()) {
    ImportWarning("OrbGltfReader Warning: Node %d does not exist; skipped\n", nodeIndex);
    return false;
  }
  if (nodeOnPath_[nodeIndex]) {
    ImportWarning("OrbGltfReader Warning: Node %d is its own ancestor; skipped\n", nodeIndex);
    return false;
  }
  if (depth >= kMaxNodeDepth) {
    ImportWarning("OrbGltfReader Warning: Node %d lies deeper than %zu levels; skipped\n", nodeIndex, kMaxNodeDepth);
    return false;
  }
  if (nodeAppearancesLeft_ == 0) return false;
  if (--nodeAppearancesLeft_ == 0)
    ImportWarning("OrbGltfReader Warning: Too many node appearances; the rest of the hierarchy is skipped\n");
  return true;
}

KOV3DBagRep* ImportContext::CreateNodeRep(int nodeIndex, const tinygltf::Model& model) {
  const tinygltf::Node& node = model.nodes[nodeIndex];
  KOV3DBagRep* rep = KOV3DBagRep::CreateRep();
  ImportProgress("    Processiong node %d\n", nodeIndex);
  rep->SetMatrix(ComputeNodeMatrix(node));
  if (node.mesh >= 0 && static_cast<std::size_t>(node.mesh) < meshReps.size())
    rep->AddChild(meshReps[node.mesh]);
  else if (node.mesh >= 0)
    ImportWarning("OrbGltfReader Warning: Node %d names mesh %d, which does not exist\n", nodeIndex, node.mesh);
  return rep;
}

// Depth first with a stack of its own. A node is attached to its parent once its subtree is
// complete, and its parent then holds the only reference to it.
void ImportContext::ConvertNode(KOV3DBagRep* parent, int nodeIndex, const tinygltf::Model& model) {
  struct Appearance {
    int node;
    KOV3DBagRep* rep;
    std::size_t nextChild;
  };
  std::vector<Appearance> path;
  const auto enter = [&](int index) {
    if (!MayEnterNode(index, path.size())) return;
    nodeOnPath_[index] = true;
    path.push_back({index, CreateNodeRep(index, model), 0});
  };
  enter(nodeIndex);
  while (!path.empty()) {
    Appearance& top = path.back();
    const std::vector<int>& children = model.nodes[top.node].children;
    if (top.nextChild < children.size()) {
      enter(children[top.nextChild++]);
      continue;
    }
    const Appearance done = top;
    path.pop_back();
    nodeOnPath_[done.node] = false;
    if (KOV3DBagRep* holder = path.empty() ? parent : path.back().rep) holder->AddChild(done.rep);
    done.rep->Release();
  }
}

void ImportContext::ReleaseAll() {
  for (KOV3DBagRep* rep : meshReps) rep->Release();
  meshReps.clear();
  materialApplications.clear();
  for (KOVPixelImage* image : images)
    if (image) image->Release();
  images.clear();
  for (const auto& [key, image] : singleChannelImages) image->Release();
  singleChannelImages.clear();
  textures.clear();
}
