/*
 * Computes per-node features while the scene is walked, and copies pointers to them into a leaf
 * record on request. Each handler derives a node's feature from the parent node's feature and the
 * node's own rep, so parents must be handled before their children. Post-process objects later
 * look the features up by id and set a mask bit for each one found. Handlers and post-processes
 * are reference counted and delete themselves when the count reaches zero.
 */
#include "OrbSGHandlers.h"

#include "KOV3DBagRep.h"
#include "KOVMaterialApplication.h"
#include "OrbSGSubscribers.h"

OrbSGOccurrenceFeatureGenericHandler::~OrbSGOccurrenceFeatureGenericHandler() = default;

unsigned long OrbSGOccurrenceFeatureGenericHandler::Release() {
  // The count is kept in a local because the member no longer exists after the delete.
  const unsigned long left = --refCount_;
  if (left == 0) delete this;
  return left;
}

// Creation and update share _CreateFeature, so a derived handler has to override only that. An
// update builds a fresh feature that replaces the one with the same id.
void OrbSGOccurrenceFeatureGenericHandler::NotifyChildCreation(OrbSGOccurrenceNode& node) { _CreateFeature(node); }
void OrbSGOccurrenceFeatureGenericHandler::NotifyNodeDestruction(OrbSGOccurrenceNode&) {}
void OrbSGOccurrenceFeatureGenericHandler::UpdateFeature(OrbSGOccurrenceNode& node) { _CreateFeature(node); }
void OrbSGOccurrenceFeatureGenericHandler::EraseFeature(OrbSGOccurrenceNode&) {}
std::size_t OrbSGOccurrenceFeatureGenericHandler::GetFeatureSize() const { return 0; }
std::size_t OrbSGOccurrenceFeatureGenericHandler::GetHandlerSize() const { return sizeof(*this); }
OrbSGOccurrenceFeature* OrbSGOccurrenceFeatureGenericHandler::_CreateFeature(OrbSGOccurrenceNode&) { return nullptr; }

namespace {
template <class Feature>
Feature* parentFeature(const OrbSGOccurrenceNode& node, uint32_t id) {
  // Null for a root node or when the parent lacks the feature. The cast is unchecked: Feature must
  // be the type stored under id.
  return node.parent ? static_cast<Feature*>(node.parent->features.GetFeature(id)) : nullptr;
}

template <class Feature>
Feature* addFeature(OrbSGOccurrenceNode& node, uint32_t presence) {
  // The presence bit and the feature are set together, so a handler that has nothing to store must
  // return before calling this.
  node.presence |= presence;
  return static_cast<Feature*>(node.features.AddFeature(std::make_unique<Feature>()));
}
}  // namespace

OrbSGOccurrenceFeature* OrbSGAsyncMatrixHandler::_CreateFeature(OrbSGOccurrenceNode& node) {
  // A bag's matrix places its children: the occurrence of a node is the product
  // of the matrices of the bags above it, innermost first.
  KOV4x4Matrix matrix;
  // For bag A holding bag B holding a leaf, with M the default matrix: A's node gets M, B's gets A
  // * M, and the leaf's gets B * (A * M). A bag's own matrix is therefore missing from its own
  // node and appears only in its children.
  if (const auto* parent = parentFeature<OrbSGMatrixFeature>(node, OrbSGMatrixFeatureId)) {
    matrix = pool_.GetMatrix(parent->matrixIndex);
    // The cast relies on the observer's walk, which creates child nodes only below bags.
    const auto* bag = static_cast<const KOV3DBagRep*>(node.parent->rep);
    matrix = bag->GetMatrix() * matrix;
  }
  // Each node adds its own pool entry, even when the matrix equals the parent's; the feature holds
  // just the index.
  auto* feature = addFeature<OrbSGMatrixFeature>(node, OrbSGHasMatrix);
  feature->matrixIndex = pool_.AddMatrix(matrix);
  return feature;
}

OrbSGMaterialHandler::OrbSGMaterialHandler(OrbSGMaterialUpdateSubscriber& subscriber, KOVDecalTree&,
                                           OrbSGDecalUpdateSubscriber* decalSubscriber)
    : OrbSGOccurrenceFeatureGenericHandler(OrbSGMaterialHandlerIndex),
      subscriber_(&subscriber),
      decalSubscriber_(decalSubscriber) {
  // Both subscribers are referenced for the handler's lifetime; the decal subscriber is optional,
  // hence the null checks here and in the destructor.
  subscriber_->AddRef();
  if (decalSubscriber_) decalSubscriber_->AddRef();
}

OrbSGMaterialHandler::~OrbSGMaterialHandler() {
  if (decalSubscriber_) decalSubscriber_->Release();
  subscriber_->Release();
}

OrbSGOccurrenceFeature* OrbSGMaterialHandler::_CreateFeature(OrbSGOccurrenceNode& node) {
  auto* parent = parentFeature<OrbSGMaterialFeature>(node, OrbSGMaterialFeatureId);
  auto* feature = addFeature<OrbSGMaterialFeature>(node, OrbSGHasMaterial);
  // Links to the parent's feature instead of copying its id, so the parent node must outlive this
  // one. Without an application of its own, the node keeps the default materialId.
  feature->parent = parent;
  if (const KOVMaterialApplication* application = node.rep->GetMaterialApplication())
    feature->materialId =
        subscriber_->RegisterMaterialApplication(KOVMaterialApplicationOperations::GetImpl(application));
  return feature;
}

OrbSGOccurrenceFeature* OrbSGAttributesHandler::_CreateFeature(OrbSGOccurrenceNode& node) {
  const auto* parent = parentFeature<OrbSGAttributesFeature>(node, OrbSGAttributesFeatureId);
  auto* feature = addFeature<OrbSGAttributesFeature>(node, OrbSGHasAttributes);
  // Starting from a copy of the parent makes attributes inherited: a node below an excluded one
  // carries the excluded bit too, and nothing here clears it again.
  if (parent) *feature = *parent;
  if (node.rep->IsExcluded()) feature->attributes |= OrbSGExcludedAttribute;
  // The outermost override colour wins. If a bag is red and its child blue, the child inherits red
  // with the flag already set, and blue is ignored.
  if (!(feature->flags & OrbSGOverrideColorFlag) && node.rep->HasOverrideColor()) {
    feature->flags |= OrbSGOverrideColorFlag;
    feature->overrideColor = node.rep->GetOverrideColor();
  }
  return feature;
}

OrbSGOccurrenceFeature* OrbSGTextureMatrixHandler::_CreateFeature(OrbSGOccurrenceNode& node) {
  const KOV4x4Matrix* own = node.rep->GetTextureMatrix();
  const auto* parent = parentFeature<OrbSGTextureMatrixFeature>(node, OrbSGTextureMatrixFeatureId);
  // With neither an own nor an inherited matrix, the node gets no feature and no presence bit.
  if (!own && !parent) return nullptr;
  // The node's own matrix replaces the inherited one; the two are not multiplied.
  node.textureMatrix = own ? *own : *parent->matrix;
  auto* feature = addFeature<OrbSGTextureMatrixFeature>(node, OrbSGHasTextureMatrix);
  // The feature points into the node, so the node must not be moved or copied while the feature is
  // in use.
  feature->matrix = &node.textureMatrix;
  return feature;
}

OrbSGGeometryHandler::OrbSGGeometryHandler(OrbSGMaterialUpdateSubscriber& subscriber)
    : OrbSGOccurrenceFeatureGenericHandler(OrbSGGeometryHandlerIndex), subscriber_(&subscriber) {
  subscriber_->AddRef();
}

OrbSGGeometryHandler::~OrbSGGeometryHandler() { subscriber_->Release(); }

unsigned long OrbSGPostProcessHandler::Release() {
  const unsigned long left = --refCount_;
  if (left == 0) delete this;
  return left;
}

namespace {
// Holds a reference to the matrix handler because the reported feature carries only an index into
// that handler's pool.
class MatrixPostProcess : public OrbSGPostProcessHandler {
public:
  explicit MatrixPostProcess(OrbSGAsyncMatrixHandler& handler) : handler_(&handler) { handler_->AddRef(); }
  ~MatrixPostProcess() override { handler_->Release(); }
  void Process(const OrbSGOccurrenceNode& leaf, OrbSGLeafFeatures& record) override {
    record.matrix = static_cast<OrbSGMatrixFeature*>(leaf.features.GetFeature(OrbSGMatrixFeatureId));
    // A missing feature leaves a null pointer and does not clear the bit, so the record should
    // come in with an empty mask.
    if (record.matrix) record.mask |= OrbSGMatrixBit;
  }

private:
  OrbSGAsyncMatrixHandler* handler_;
};

class AttributesPostProcess : public OrbSGPostProcessHandler {
public:
  void Process(const OrbSGOccurrenceNode& leaf, OrbSGLeafFeatures& record) override {
    // The record borrows the pointer; the feature stays owned by the leaf and is gone once the
    // leaf is destroyed.
    record.attributes = static_cast<OrbSGAttributesFeature*>(leaf.features.GetFeature(OrbSGAttributesFeatureId));
    if (record.attributes) record.mask |= OrbSGAttributesBit;
  }
};

// Keeps the subscriber referenced, since the materialId in the reported feature has a meaning only
// through that subscriber's table.
class MaterialPostProcess : public OrbSGPostProcessHandler {
public:
  explicit MaterialPostProcess(OrbSGMaterialUpdateSubscriber& subscriber) : subscriber_(&subscriber) {
    subscriber_->AddRef();
  }
  ~MaterialPostProcess() override { subscriber_->Release(); }
  void Process(const OrbSGOccurrenceNode& leaf, OrbSGLeafFeatures& record) override {
    record.material = static_cast<OrbSGMaterialFeature*>(leaf.features.GetFeature(OrbSGMaterialFeatureId));
    if (record.material) record.mask |= OrbSGMaterialBit;
  }

private:
  OrbSGMaterialUpdateSubscriber* subscriber_;
};
}  // namespace

OrbSGAttributesHandler* CreateAsyncAttributesHandler() { return new OrbSGAttributesHandler(); }
OrbSGAsyncMatrixHandler* CreateAsyncMatrixHandler() { return new OrbSGAsyncMatrixHandler(); }

OrbSGMaterialHandler* CreateAsyncMaterialHandler(OrbSGMaterialUpdateSubscriber& subscriber, KOVDecalTree& decals,
                                                 OrbSGDecalUpdateSubscriber* decalSubscriber) {
  return new OrbSGMaterialHandler(subscriber, decals, decalSubscriber);
}

OrbSGPostProcessHandler* CreateAsyncMatrixPostProcess(OrbSGAsyncMatrixHandler& matrixHandler) {
  return new MatrixPostProcess(matrixHandler);
}

OrbSGPostProcessHandler* CreateAsyncAttributesPostProcess() { return new AttributesPostProcess(); }

OrbSGPostProcessHandler* CreateAsyncMaterialPostProcess(OrbSGMaterialUpdateSubscriber& subscriber, KOVDecalTree&,
                                                        OrbSGDecalUpdateSubscriber*) {
  return new MaterialPostProcess(subscriber);
}
