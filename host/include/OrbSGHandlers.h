#pragma once
// Trellis: feature handlers and post-processes of the scene-graph observer.
//
// While OrbSGObserver walks the registered rep, each handler computes its
// feature for every occurrence node from the node's rep and its parent node
// (NotifyChildCreation). For a leaf, the post-processes put the features into
// the leaf record that GetOccurrenceFeatures returns. Handlers and
// post-processes are reference counted: the creator holds one reference.
#include <cstddef>
#include <cstdint>

#include "OrbMatrixPool.h"
#include "OrbSGFeatures.h"

class OrbSGObserver;
class OrbSGMaterialUpdateSubscriber;
class OrbSGDecalUpdateSubscriber;
class KOVDecalTree;

// Handler indices for OrbSGObserver::GetFeatureHandler.
enum OrbSGHandlerIndex : int {
  OrbSGMatrixHandlerIndex = 0, OrbSGMaterialHandlerIndex = 1, OrbSGAttributesHandlerIndex = 2,
  OrbSGGeometryHandlerIndex = 3, OrbSGRenderPropHandlerIndex = 4, OrbSGTextureMatrixHandlerIndex = 5
};

class OrbSGOccurrenceFeatureGenericHandler {
public:
  virtual ~OrbSGOccurrenceFeatureGenericHandler();
  virtual void NotifyChildCreation(OrbSGOccurrenceNode& node);
  virtual void NotifyNodeDestruction(OrbSGOccurrenceNode& node);
  virtual void UpdateFeature(OrbSGOccurrenceNode& node);
  virtual void EraseFeature(OrbSGOccurrenceNode& node);
  virtual std::size_t GetFeatureSize() const;
  virtual std::size_t GetHandlerSize() const;
  virtual OrbSGOccurrenceFeature* _CreateFeature(OrbSGOccurrenceNode& node);

  unsigned long AddRef() { return ++refCount_; }
  unsigned long Release();
  int GetHandlerIndex() const { return index_; }

protected:
  explicit OrbSGOccurrenceFeatureGenericHandler(int index) : index_(index) {}

private:
  int index_;
  unsigned long refCount_ = 1;
};

// Composes the matrices of the bag reps from the root to each node.
class OrbSGAsyncMatrixHandler : public OrbSGOccurrenceFeatureGenericHandler {
public:
  OrbSGAsyncMatrixHandler() : OrbSGOccurrenceFeatureGenericHandler(OrbSGMatrixHandlerIndex) {}
  OrbSGOccurrenceFeature* _CreateFeature(OrbSGOccurrenceNode& node) override;
  std::size_t GetFeatureSize() const override { return sizeof(OrbSGMatrixFeature); }
  OrbMatrixPool& GetMatrixPool() { return pool_; }

private:
  OrbMatrixPool pool_;
};

// Gives every node a material feature chained to its parent's.
class OrbSGMaterialHandler : public OrbSGOccurrenceFeatureGenericHandler {
public:
  OrbSGMaterialHandler(OrbSGMaterialUpdateSubscriber& subscriber, KOVDecalTree& decals,
                       OrbSGDecalUpdateSubscriber* decalSubscriber);
  ~OrbSGMaterialHandler() override;
  OrbSGOccurrenceFeature* _CreateFeature(OrbSGOccurrenceNode& node) override;
  std::size_t GetFeatureSize() const override { return sizeof(OrbSGMaterialFeature); }
  OrbSGMaterialUpdateSubscriber* GetMaterialSubscriber() const { return subscriber_; }

private:
  OrbSGMaterialUpdateSubscriber* subscriber_;
  OrbSGDecalUpdateSubscriber* decalSubscriber_;
};

// Inherits exclusion (any excluded ancestor) and the override colour (the
// outermost one wins, as an assembly's colour covers its parts).
class OrbSGAttributesHandler : public OrbSGOccurrenceFeatureGenericHandler {
public:
  OrbSGAttributesHandler() : OrbSGOccurrenceFeatureGenericHandler(OrbSGAttributesHandlerIndex) {}
  OrbSGOccurrenceFeature* _CreateFeature(OrbSGOccurrenceNode& node) override;
  std::size_t GetFeatureSize() const override { return sizeof(OrbSGAttributesFeature); }
};

// The innermost texture matrix of the path.
class OrbSGTextureMatrixHandler : public OrbSGOccurrenceFeatureGenericHandler {
public:
  OrbSGTextureMatrixHandler() : OrbSGOccurrenceFeatureGenericHandler(OrbSGTextureMatrixHandlerIndex) {}
  OrbSGOccurrenceFeature* _CreateFeature(OrbSGOccurrenceNode& node) override;
  std::size_t GetFeatureSize() const override { return sizeof(OrbSGTextureMatrixFeature); }
};

class OrbSGGeometryHandler : public OrbSGOccurrenceFeatureGenericHandler {
public:
  explicit OrbSGGeometryHandler(OrbSGMaterialUpdateSubscriber& subscriber);
  ~OrbSGGeometryHandler() override;

private:
  OrbSGMaterialUpdateSubscriber* subscriber_;
};

class OrbSGRenderPropHandler : public OrbSGOccurrenceFeatureGenericHandler {
public:
  OrbSGRenderPropHandler() : OrbSGOccurrenceFeatureGenericHandler(OrbSGRenderPropHandlerIndex) {}
};

// Puts one feature of a leaf into its leaf record.
class OrbSGPostProcessHandler {
public:
  virtual ~OrbSGPostProcessHandler() = default;
  virtual void Process(const OrbSGOccurrenceNode& leaf, OrbSGLeafFeatures& record) = 0;

  unsigned long AddRef() { return ++refCount_; }
  unsigned long Release();

private:
  unsigned long refCount_ = 1;
};

OrbSGAttributesHandler* CreateAsyncAttributesHandler();
OrbSGAsyncMatrixHandler* CreateAsyncMatrixHandler();
OrbSGMaterialHandler* CreateAsyncMaterialHandler(OrbSGMaterialUpdateSubscriber& subscriber, KOVDecalTree& decals,
                                                 OrbSGDecalUpdateSubscriber* decalSubscriber);
OrbSGPostProcessHandler* CreateAsyncMatrixPostProcess(OrbSGAsyncMatrixHandler& matrixHandler);
OrbSGPostProcessHandler* CreateAsyncAttributesPostProcess();
OrbSGPostProcessHandler* CreateAsyncMaterialPostProcess(OrbSGMaterialUpdateSubscriber& subscriber,
                                                        KOVDecalTree& decals,
                                                        OrbSGDecalUpdateSubscriber* decalSubscriber);
