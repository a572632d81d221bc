#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "SurfacicProxy.h"
#include "TexCoordSetProxy.h"

class KOVVizVertexBuffer;

// A vertex buffer with its usable texture-coordinate sets. A missing vertex or
// normal array counts as no vertices or no normals.
class VertexBufferProxy final : public SurfacicProxy {
public:
  VertexBufferProxy() = default;  // wraps nothing; not valid
  // Lists the valid sets in the order in which findTexCoordSet searches them:
  // the set that the legacy name reaches, the one that the default name
  // reaches, then the numbered sets. A set reached more than once is listed
  // more than once.
  explicit VertexBufferProxy(KOVVizVertexBuffer* vb);

  KOVVizVertexBuffer* get() const { return vb_; }
  // A buffer of at least 3 vertices.
  bool isValid() const override;
  virtual uint64_t getNumVertices() const;
  // x, y, z per vertex.
  virtual const float* getVertices() const;
  virtual uint64_t getNumNormals() const;
  // x, y, z per normal.
  virtual const float* getNormals() const;
  // The first valid set whose name has exactly these bytes (case matters), or null.
  virtual const TexCoordSetProxy* findTexCoordSet(std::string_view name) const;

private:
  void appendIfValid(KOVOrbTextureCoordinateSet* set);

  KOVVizVertexBuffer* vb_ = nullptr;
  std::vector<TexCoordSetProxy> texCoordSets_;
};
