#pragma once
#include <cstdint>
#include <vector>

#include "FaceProxy.h"
#include "MaterialApplicationProxy.h"
#include "SurfacicProxy.h"
#include "VertexBufferProxy.h"

class KOVSurfacicRep;

// A surfacic rep: its usable faces, the material application of every face
// slot and its shared vertex buffer. Faces are addressed by their kept-face
// index, their position among the usable faces, which can be smaller than their
// host face slot; getFaceColor and getApplication answer for that slot. The
// addresses that getFace gives stay valid for the life of the proxy.
class RepProxy final : public SurfacicProxy {
public:
  explicit RepProxy(KOVSurfacicRep* rep);
  RepProxy(const RepProxy&) = delete;
  RepProxy& operator=(const RepProxy&) = delete;

  KOVSurfacicRep* get() const { return rep_; }
  // A rep with at least one usable face.
  bool isValid() const override;
  virtual uint64_t getNumFaces() const { return faces_.size(); }
  virtual const FaceProxy* getFace(uint64_t i) const;
  // The shared buffer; not valid when the rep has no usable one.
  virtual const VertexBufferProxy* getVertexBuffer() const { return &vertexBuffer_; }
  // Packed colour, red in the lowest byte; white when the host has none to give.
  virtual uint32_t getFaceColor(uint64_t i) const;
  // Never null for a kept face; its application may be null (not valid).
  virtual const MaterialApplicationProxy* getApplication(uint64_t i) const;

private:
  void collectFaces();
  void collectApplications();

  KOVSurfacicRep* rep_;
  std::vector<FaceProxy> faces_;
  std::vector<MaterialApplicationProxy> appls_;
  VertexBufferProxy vertexBuffer_;
  std::vector<int> faceSlots_;  // host face slot of each entry of faces_
};
