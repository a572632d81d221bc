/*
 * Translates one occurrence of a surface rep into primitives and materials on its mesh node.
 * TranslateOccurrence gathers the occurrence's features, then TranslateGeometry sorts the faces
 * into groups by the application that wins for each, or by face colour where there is none. The
 * groups' hash selects buffers in the document's geometryCache, which are built only on a miss, so
 * occurrences with equal groups share them. Primitives are registered before setMaterials gives
 * them materials, because both refer to a primitive by its position in the cached list.
 */
#include "SurfacicTranslator.h"

#include "ExportDocument.h"
#include "ExportHash.h"
#include "FaceProxy.h"
#include "KOV3x3Matrix.h"
#include "KOVCheck.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "MaterialApplicationProxy.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialApplicationInfo.h"
#include "OrbSGHandlers.h"
#include "OrbSGObserver.h"
#include "OrbSGSubscribers.h"
#include "RepProxy.h"

void ReportTranslatorCheck(const char* condition, int line) {
  Check_TRUE_Failed__(condition, "src/SurfacicTranslator", line);
}

namespace {
// Stands in for the face colour in the key of a group with an application, so that faces of
// different colours still share one group.
constexpr uint32_t kApplicationColor = 0xFF000000u;
constexpr uint32_t kLowestPriority = 0xFFFFFFFFu;
constexpr int kOverrideMode = 2;

bool has(uint32_t word, uint32_t bits) { return (word & bits) != 0; }

// The feature that the leaf record carries under bit, else the one in the
// node's own container when its presence word says so.
template <class Feature>
Feature* occurrenceFeature(Feature* recorded, const OrbSGLeafFeatures& record, uint32_t bit,
                           const OrbSGOccurrenceNode& node, uint32_t presence, uint32_t id) {
  // The leaf record has the last word once its mask has the bit: its pointer is returned even if
  // null, and the node is not asked.
  if (has(record.mask, bit)) return recorded;
  if (has(node.presence, presence)) return static_cast<Feature*>(node.features.GetFeature(id));
  return nullptr;
}

OrbMaterialApplication* inheritedApplicationOf(const OrbSGObserver& observer, const OrbSGOccurrenceNode& node,
                                               const OrbSGLeafFeatures& record) {
  const auto* handler = static_cast<const OrbSGMaterialHandler*>(observer.GetFeatureHandler(OrbSGMaterialHandlerIndex));
  const OrbSGMaterialFeature* feature = occurrenceFeature(record.material, record, OrbSGMaterialBit, node,
                                                          OrbSGHasMaterial, OrbSGMaterialFeatureId);
  while (feature && feature->materialId == 0) feature = feature->parent;
  // The walk up the parents ended at the nearest feature with an id other than 0, or at null, so
  // the subscriber is not asked about id 0.
  if (!handler || !feature || !handler->GetMaterialSubscriber()) return nullptr;
  return handler->GetMaterialSubscriber()->GetMaterialApplication(feature->materialId);
}

// The occurrence's texture matrix as a transform of texture coordinates: its
// U and V axes and its origin, without their z components.
KOV3x3Matrix uvTransformOf(const OrbSGOccurrenceNode& node) {
  KOV3x3Matrix transform;
  if (!has(node.presence, OrbSGHasTextureMatrix)) return transform;
  const auto* feature =
      static_cast<const OrbSGTextureMatrixFeature*>(node.features.GetFeature(OrbSGTextureMatrixFeatureId));
  if (!feature || !feature->matrix) return transform;
  KOVMathDirectionf u, v, w;
  KOVMathPointf origin(0, 0, 0);
  feature->matrix->GetComponents(u, v, w, origin);
  // For u (2, 0, 0), v (0, 1, 0) and origin (0.5, 0, 3) this passes {2, 0}, {0, 1} and {0.5, 0}; w
  // is read only because GetComponents gives it.
  transform.SetComponents({u.x, u.y}, {v.x, v.y}, {origin.x, origin.y});
  return transform;
}

void setMaterials(const PrimitiveApplicationMap& primitives, const OrbSGOccurrenceNode& node,
                  ExportDocument& document, ExportMeshNode& meshNode) {
  if (primitives.empty()) return;
  const KOV3x3Matrix uvTransform = uvTransformOf(node);
  for (const auto& [k, application] : primitives) {
    if (!application) {
      ReportTranslatorCheck("appl", 107);
      continue;
    }
    // Reported but not skipped: GetMaterialIndex then gives -1, and that is passed on to the
    // primitive.
    if (!application->GetGraphicMaterial()) ReportTranslatorCheck("appl->GetGraphicMaterial()", 108);
    const int material =
        document.materialTranslator.GetMaterialIndex(OrbMaterialApplicationInfo(application, &uvTransform));
    meshNode.SetPrimitiveMaterial(k, material);
  }
}

void setTransform(const OrbSGObserver& observer, const OrbSGLeafFeatures& record, ExportMeshNode& meshNode) {
  auto* handler = static_cast<OrbSGAsyncMatrixHandler*>(observer.GetFeatureHandler(OrbSGMatrixHandlerIndex));
  if (!handler || !record.matrix) return;
  OrbMatrixPool& pool = handler->GetMatrixPool();
  // An index beyond the pool leaves the node's transform as it was, as does a missing handler or
  // matrix. Unlike the material and the attributes, the matrix is taken from the leaf record
  // alone.
  if (record.matrix->matrixIndex >= pool.GetSize()) return;
  double m[16] = {};
  pool.GetMatrix(record.matrix->matrixIndex).GetElements(m);
  meshNode.SetTransform(m);
}

// The override colour comes red first from its highest byte; a packed colour
// has red in its lowest.
uint32_t packedOverrideColor(uint32_t rgba) {
  // Reverses the four bytes: 0x11223344 becomes 0x44332211.
  return (rgba >> 24) | ((rgba >> 8) & 0xFF00u) | ((rgba << 8) & 0xFF0000u) | (rgba << 24);
}

const MaterialApplicationProxy* chooseApplication(const MaterialApplicationProxy& inherited,
                                                  const MaterialApplicationProxy* own) {
  const bool ownValid = own && own->isValid();
  if (!inherited.isValid()) return ownValid ? own : nullptr;
  if (!ownValid) return &inherited;
  const uint32_t inheritedPriority = inherited.getPriority(), ownPriority = own->getPriority();
  // The lower number wins: 5 inherited against 10 of the face's own chooses the inherited one.
  if (inheritedPriority < ownPriority) return &inherited;
  if (ownPriority < inheritedPriority) return own;
  // On a tie the face's own application wins, except when both have the lowest priority and only
  // the inherited one is in override mode.
  const bool inheritedOverrides = inheritedPriority == kLowestPriority && own->getInheritanceMode() != kOverrideMode &&
                                  inherited.getInheritanceMode() == kOverrideMode;
  return inheritedOverrides ? &inherited : own;
}

// A buffer the cache may hold: positions, a normal for each and the coordinates of every set.
bool isComplete(const GeometryBuffer& buffer) {
  // For 4 vertices and 2 sets that means 12 position values, 12 normal values and 4 * 2 * 2 = 16
  // coordinates. generateTexCoords relies on these sizes, so it runs only on buffers that pass.
  return !buffer.positions.empty() && buffer.normals.size() == buffer.positions.size() &&
         buffer.texCoords.size() == buffer.positions.size() / 3 * buffer.numUVSets * 2;
}

// Bakes the projection that application maps onto UV slot 1, if any, into set 0,
// which every application group has (GroupFaces).
void generateTexCoords(OrbMaterialApplication& application, GeometryBuffer& buffer) {
  const OrbMappingOperatorInfo mapping =
      application.GetMapping(application.GetMappingOnUVSlot(OrbMaterialEnum::UVSlot1));
  // A mapping type of 0 means there is nothing to project, and without a set texCoords has no room
  // for the result.
  if (mapping.mappingType == 0 || buffer.numUVSets == 0) return;
  const std::size_t numVertices = buffer.positions.size() / 3;
  SurfacicTranslator::GenerateTexCoords(mapping, buffer.positions.data(), static_cast<int>(numVertices),
                                        buffer.normals.data(), static_cast<int>(buffer.normals.size() / 3),
                                        buffer.texCoords.data());
}
}  // namespace

void FaceGroup::AddFace(const FaceProxy* face) {
  if (!face) {
    ReportTranslatorCheck("face", 155);
    return;
  }
  const uint64_t faceTriangles = face->getNumTriangles();
  if (faceTriangles == 0) ReportTranslatorCheck("face->getNumTriangles() > 0", 156);
  numTriangles += faceTriangles;
  // The pointer leads into the RepProxy, which therefore has to outlive the groups.
  faces.push_back(face);
  hash = HashCombine(hash, Fnv1aHash(face->get()));
}

void SurfacicTranslator::TranslateOccurrence(OrbSGObserver* observer, OrbSGOccurrenceNode* node, uint32_t flags,
                                             KOVSurfacicRep* rep, ExportDocument& document,
                                             ExportMeshNode& meshNode) {
  const RepProxy repProxy(rep);
  if (!repProxy.isValid()) return;

  OrbSGLeafFeatures record;
  observer->GetOccurrenceFeatures(node, flags, record);
  const uint32_t bits = flags | record.mask;

  const OrbSGAttributesFeature* attributes =
      has(bits, OrbSGAttributesBit) ? occurrenceFeature(record.attributes, record, OrbSGAttributesBit, *node,
                                                        OrbSGHasAttributes, OrbSGAttributesFeatureId)
                                    : nullptr;
  // Set before the geometry, which reads it from the node. Without the material bit the earlier
  // value stays, so a change of attributes alone still sees the inherited application.
  if (has(bits, OrbSGMaterialBit)) meshNode.inheritedApplication = inheritedApplicationOf(*observer, *node, record);

  // Either bit calls for new primitives: the application affects the grouping, and the attributes
  // may override the colours.
  if (has(bits, OrbSGMaterialBit | OrbSGAttributesBit)) {
    const PrimitiveApplicationMap primitives = TranslateGeometry(
        repProxy, MaterialApplicationProxy(meshNode.inheritedApplication), meshNode, document, attributes);
    setMaterials(primitives, *node, document, meshNode);
    if (attributes) meshNode.included = !has(attributes->attributes, OrbSGExcludedAttribute);
  }
  if (has(bits, OrbSGMatrixBit)) setTransform(*observer, record, meshNode);
}

PrimitiveApplicationMap SurfacicTranslator::TranslateGeometry(const RepProxy& rep,
                                                              const MaterialApplicationProxy& inherited,
                                                              ExportMeshNode& meshNode, ExportDocument& document,
                                                              const OrbSGAttributesFeature* attributes) {
  const FaceGroupMap groups = GroupFaces(rep, inherited);
  const uint64_t hash = ComputeGeometryHash(groups);
  const bool overridden = attributes && has(attributes->flags, OrbSGOverrideColorFlag);
  const uint32_t overrideColor = overridden ? packedOverrideColor(attributes->overrideColor) : 0;
  // The override touches only the primitive's colour and not the hash, so overridden and plain
  // occurrences can share buffers.
  auto colorOf = [&](const FaceGroupKey& key) { return overridden ? overrideColor : key.color; };

  PrimitiveApplicationMap primitives;
  auto found = document.geometryCache.find(hash);
  if (found == document.geometryCache.end()) {
    std::vector<GeometryBuffer> kept;
    for (const auto& [key, group] : groups) {
      GeometryBuffer buffer = BuildGeometryBuffer(group);
      if (!isComplete(buffer)) continue;
      if (key.application) generateTexCoords(*key.application, buffer);
      // The key travels with the buffer because a skipped group shifts the positions: k counts
      // kept buffers, not groups.
      buffer.groupKey = key;
      kept.push_back(std::move(buffer));
    }
    // Stored even when no group passed, so that an empty result is not built again.
    found = document.geometryCache.emplace(hash, std::move(kept)).first;
  }
  // The cached buffers name the groups that made them, so that every occurrence
  // registers the same primitives, each with its own colour.
  const std::vector<GeometryBuffer>& buffers = found->second;
  for (std::size_t k = 0; k < buffers.size(); ++k) {
    meshNode.AddPrimitive(static_cast<int32_t>(k), colorOf(buffers[k].groupKey));
    // Colour groups get no entry, so setMaterials leaves them alone.
    if (buffers[k].groupKey.application) primitives[k] = buffers[k].groupKey.application;
  }
  meshNode.geometryHash = hash;
  return primitives;
}

FaceGroupMap SurfacicTranslator::GroupFaces(const RepProxy& rep, const MaterialApplicationProxy& inherited) {
  const std::string externalSet = static_cast<const char*>(KOVOrbTextureCoordinateSet::s_ExternalTCSet0);
  FaceGroupMap groups;
  for (uint64_t i = 0; i < rep.getNumFaces(); ++i) {
    const FaceProxy* face = rep.getFace(i);
    if (!face) {
      ReportTranslatorCheck("face", 168);
      continue;
    }
    const MaterialApplicationProxy* own = rep.getApplication(i);
    if (!own) ReportTranslatorCheck("faceAppl", 170);

    const MaterialApplicationProxy* chosen = chooseApplication(inherited, own);
    const FaceGroupKey key = chosen ? FaceGroupKey{kApplicationColor, chosen->get()}
                                    : FaceGroupKey{rep.getFaceColor(i), nullptr};
    FaceGroup& group = groups[key];
    group.AddFace(face);
    if (chosen) group.uvSet0Name = chosen->getUVSetName(0);
    const VertexBufferProxy* vb = face->getVertexBuffer();
    if (vb && vb->isValid()) {
      const TexCoordSetProxy* set = vb->findTexCoordSet(externalSet);
      // One face with the external set is enough to give the whole group a second set.
      if (set && set->isValid()) group.uvSet1Name = externalSet;
    }
  }
  // A material may name a texture although its application maps no set: such
  // a primitive still needs texture coordinates, so it takes the faces' own
  // default set (zeros where a face has none), unless the external set serves.
  const std::string defaultSet = static_cast<const char*>(KOVOrbTextureCoordinateSet::s_DefaultTCSet);
  // Runs after the loop because uvSet1Name is settled only when all faces have been seen. Colour
  // groups keep an empty uvSet0Name.
  for (auto& [key, group] : groups)
    if (key.application && group.uvSet0Name.empty() && group.uvSet1Name.empty()) group.uvSet0Name = defaultSet;
  return groups;
}

uint64_t SurfacicTranslator::ComputeGeometryHash(const FaceGroupMap& groups) {
  uint64_t seed = 0;
  for (const auto& [key, group] : groups) {
    seed = HashCombine(seed, Fnv1aHash(group.hash));
    // The application or colour belongs in the hash because the cached buffers store their group's
    // key and may hold coordinates projected for that application; the same faces under another
    // application need buffers of their own.
    seed = HashCombine(seed, key.application ? Fnv1aHash(key.application) : Fnv1aHash(key.color));
  }
  return seed;
}
