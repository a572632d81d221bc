#pragma once
#include <cstdint>
#include <string>

#include "SurfacicProxy.h"

class KOVOrbTextureCoordinateSet;

// One texture-coordinate set of a vertex buffer. Its name is copied at
// construction: a later renaming of the host set is not seen.
class TexCoordSetProxy final : public SurfacicProxy {
public:
  explicit TexCoordSetProxy(KOVOrbTextureCoordinateSet* set = nullptr);

  KOVOrbTextureCoordinateSet* get() const { return set_; }
  // A set with at least one vertex, 2 or 3 values per vertex and a coordinate array.
  bool isValid() const override;
  virtual uint64_t getNumVertices() const;
  virtual uint64_t getDimension() const;
  // getDimension() values per vertex.
  virtual const float* getCoordinates() const;
  virtual const std::string& getName() const { return name_; }

private:
  KOVOrbTextureCoordinateSet* set_;
  std::string name_;
};
