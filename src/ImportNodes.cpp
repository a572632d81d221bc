#include <algorithm>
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

KOV4x4Matrix scaleFactor(const std::vector<double>& scale) {
  KOV4x4Matrix s;
  for (int i = 0; i < 3; ++i) s.SetCoefficient(i, i, scale[i]);
  return s;
}

KOV4x4Matrix rotationFactor(const std::vector<double>& rotation) {
  float x = static_cast<float>(rotation[0]), y = static_cast<float>(rotation[1]), z = static_cast<float>(rotation[2]),
        w = static_cast<float>(rotation[3]);
  if (std::fabs(w) > 1) {
    // A quaternion a little longer than unit length would give acosf a value
    // outside its domain.
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    x /= length, y /= length, z /= length;
    w = std::clamp(w / length, -1.0f, 1.0f);
  }
  const float angle = -2 * acosf(w);
  const double s = std::sqrt(1.0 - static_cast<double>(w * w));
  KOVMathVectorf axis(x, y, z);
  if (s >= 0.001) axis = KOVMathVectorf(static_cast<float>(x / s), static_cast<float>(y / s), static_cast<float>(z / s));
  return KOV4x4Matrix(axis * angle, KOVMathPointf(0, 0, 0));
}

KOV4x4Matrix translationFactor(const std::vector<double>& translation) {
  return KOV4x4Matrix(KOVMathVectorf(static_cast<float>(translation[0]), static_cast<float>(translation[1]),
                                     static_cast<float>(translation[2])));
}
}  // namespace

KOV4x4Matrix ComputeNodeMatrix(const tinygltf::Node& node) {
  KOV4x4Matrix m;
  if (node.matrix.size() == 16) {
    m.SetElements(node.matrix.data());
    return m;
  }
  if (node.scale.size() == 3) m = m * scaleFactor(node.scale);
  if (node.rotation.size() == 4) m = m * rotationFactor(node.rotation);
  if (node.translation.size() == 3) m = m * translationFactor(node.translation);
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
