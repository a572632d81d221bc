#pragma once
// Builds host surfacic reps for tests, face by face, from block contents or
// from primitives written by hand.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "KOVGraphicAttribute.h"
#include "KOVMaterialApplication.h"
#include "KOVSurfacicRep.h"
#include "KOVVizPrimitive.h"
#include "KOVVizVertexBuffer.h"

namespace orbtest {

// Holds one reference to a host object and releases it when destroyed.
template <class T>
class HostRef {
public:
  explicit HostRef(T* object = nullptr) : object_(object) {}
  HostRef(HostRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  HostRef& operator=(HostRef&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~HostRef() {
    if (object_) object_->Release();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }

private:
  T* object_;
};

// A buffer of numVertices vertices, vertex i at (i, 2i, 3i); with normals, all (0, 0, 1).
HostRef<KOVVizVertexBuffer> MakeVertexBuffer(unsigned numVertices, bool withNormals = true);

// A surfacic rep under construction; the builder keeps one reference to it.
class SurfacicRepBuilder {
public:
  SurfacicRepBuilder();

  SurfacicRepBuilder& SharedBuffer(KOVVizVertexBuffer* buffer);
  // A face slot whose face has the given block, its own buffer (may be null) and attribute.
  SurfacicRepBuilder& Face(const KOVPackedBlockContent& block, KOVVizVertexBuffer* ownBuffer = nullptr,
                           std::optional<KOVGraphicAttribute> attribute = {});
  // The same over a given primitive; a null primitive gives a face without one.
  SurfacicRepBuilder& Face(std::unique_ptr<KOVVizPrimitive> primitive, KOVVizVertexBuffer* ownBuffer = nullptr,
                           std::optional<KOVGraphicAttribute> attribute = {});
  SurfacicRepBuilder& EmptySlot();
  // The material application of the last slot.
  SurfacicRepBuilder& Application(const KOVMaterialApplication& application);

  KOVSurfacicRep* Rep() const { return rep_.get(); }

private:
  HostRef<KOVSurfacicRep> rep_;
};

}  // namespace orbtest
