#pragma once
// The working set of one import: what Open builds from a loaded model before
// it hands the root to the result. Every list is indexed like the model's
// array of the same kind.
#include <cstddef>
#include <vector>

#include <tiny_gltf.h>

#include "ImportMaterialApplication.h"
#include "KOV4x4Matrix.h"

class KOV3DBagRep;

class ImportContext {
public:
  ImportContext() = default;
  ImportContext(const ImportContext&) = delete;
  ImportContext& operator=(const ImportContext&) = delete;
  ~ImportContext() { ReleaseAll(); }

  // One bag rep per mesh, with a surfacic rep per triangle primitive.
  void ConvertMeshes(const tinygltf::Model& model);
  // The nodes of every scene, under root.
  void ConvertNodeHierarchy(const tinygltf::Model& model);
  // The bag rep of one node appearance with its subtree, attached to parent.
  void ConvertNode(KOV3DBagRep* parent, int nodeIndex, const tinygltf::Model& model);
  // Drops the context's references; root is left to its new owner.
  void ReleaseAll();

  KOV3DBagRep* root = nullptr;                                 // the creation reference, until the result takes it
  std::vector<KOV3DBagRep*> meshReps;                          // one reference to each
  std::vector<ImportMaterialApplication> materialApplications;  // sized once; elements are shared by address

private:
  void ConvertPrimitive(KOV3DBagRep* meshRep, int primitiveIndex, const tinygltf::Primitive& primitive,
                        const tinygltf::Model& model);
  KOV3DBagRep* CreateNodeRep(int nodeIndex, const tinygltf::Model& model);
  bool MayEnterNode(int nodeIndex, std::size_t depth);

  std::vector<bool> nodeOnPath_;        // nodes between the scene root and the node being converted
  std::size_t nodeAppearancesLeft_ = 0;  // bound on bag reps made for nodes
};

// The local transform of a node: its matrix, or scale, then rotation, then
// translation.
KOV4x4Matrix ComputeNodeMatrix(const tinygltf::Node& node);
