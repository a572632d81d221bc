#pragma once
// Trellis: the features that the scene-graph observer computes for each
// occurrence, and the occurrence node that carries them.
//
// Feature bits (notification flags, post-process bits, leaf-record mask):
//   1 matrix, 2 material, 4 attributes.
// Feature ids in a node's container: 1 matrix, 2 material, 4 attributes,
// 256 texture matrix. Presence word of a node: 0x100 matrix, 0x200 material,
// 0x400 attributes, 0x10000 texture matrix in the node's own container.
#include <cstdint>
#include <memory>
#include <vector>

#include "KOV4x4Matrix.h"

class KOVRep;

enum OrbSGFeatureBit : uint32_t { OrbSGMatrixBit = 1, OrbSGMaterialBit = 2, OrbSGAttributesBit = 4 };
enum OrbSGFeatureId : uint32_t {
  OrbSGMatrixFeatureId = 1, OrbSGMaterialFeatureId = 2, OrbSGAttributesFeatureId = 4, OrbSGTextureMatrixFeatureId = 256
};
enum OrbSGPresence : uint32_t {
  OrbSGHasMatrix = 0x100, OrbSGHasMaterial = 0x200, OrbSGHasAttributes = 0x400, OrbSGHasTextureMatrix = 0x10000
};
// Attribute feature words.
enum OrbSGAttributeFlag : uint32_t { OrbSGOverrideColorFlag = 0x80000 };
enum OrbSGAttributeWord : uint32_t { OrbSGExcludedAttribute = 0x8 };

struct OrbSGOccurrenceFeature {
  explicit OrbSGOccurrenceFeature(uint32_t id) : featureId(id) {}
  virtual ~OrbSGOccurrenceFeature() = default;
  uint32_t featureId;
};

struct OrbSGMatrixFeature : OrbSGOccurrenceFeature {
  OrbSGMatrixFeature() : OrbSGOccurrenceFeature(OrbSGMatrixFeatureId) {}
  uint32_t matrixIndex = 0;  // into the matrix handler's pool: the matrix from the root to the node
};

struct OrbSGMaterialFeature : OrbSGOccurrenceFeature {
  OrbSGMaterialFeature() : OrbSGOccurrenceFeature(OrbSGMaterialFeatureId) {}
  uint32_t materialId = 0;                // 0: the node's rep names no material
  OrbSGMaterialFeature* parent = nullptr;  // the feature of the parent node
};

struct OrbSGAttributesFeature : OrbSGOccurrenceFeature {
  OrbSGAttributesFeature() : OrbSGOccurrenceFeature(OrbSGAttributesFeatureId) {}
  uint32_t flags = 0;          // OrbSGOverrideColorFlag when overrideColor holds
  uint32_t attributes = 0;     // OrbSGExcludedAttribute when the occurrence is excluded
  uint32_t overrideColor = 0;  // red in the highest byte ... alpha in the lowest
};

struct OrbSGTextureMatrixFeature : OrbSGOccurrenceFeature {
  OrbSGTextureMatrixFeature() : OrbSGOccurrenceFeature(OrbSGTextureMatrixFeatureId) {}
  KOV4x4Matrix* matrix = nullptr;
};

class OrbSGFeaturesContainer {
public:
  OrbSGOccurrenceFeature* GetFeature(uint32_t featureId) const;
  // Takes the feature; a feature with the same id is replaced.
  OrbSGOccurrenceFeature* AddFeature(std::unique_ptr<OrbSGOccurrenceFeature> feature);

private:
  std::vector<std::unique_ptr<OrbSGOccurrenceFeature>> features_;
};

// One occurrence: a rep reached along one path from the registered rep.
struct OrbSGOccurrenceNode {
  KOVRep* rep = nullptr;
  OrbSGOccurrenceNode* parent = nullptr;
  OrbSGFeaturesContainer features;
  uint32_t presence = 0;
  KOV4x4Matrix textureMatrix;  // storage of the texture-matrix feature
};

// What OrbSGObserver::GetOccurrenceFeatures fills for a leaf.
struct OrbSGLeafFeatures {
  OrbSGMatrixFeature* matrix = nullptr;
  OrbSGMaterialFeature* material = nullptr;
  OrbSGAttributesFeature* attributes = nullptr;
  uint32_t mask = 0;
};
