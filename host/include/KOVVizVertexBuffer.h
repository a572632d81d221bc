#pragma once
// Trellis: vertex positions and normals (3 floats each) with texture-coordinate
// sets. Each set is held by one reference; sets are numbered in the order added
// and can also be found by name.
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

class KOVOrbTextureCoordinateSet;

class KOVVizVertexBuffer : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVVizVertexBuffer)
public:
  // One reference for the caller; the arrays are copied.
  static KOVVizVertexBuffer* Create(std::vector<float> vertices, std::vector<float> normals);
  ~KOVVizVertexBuffer() override;

  unsigned int GetNumberOfVertices() const { return static_cast<unsigned int>(vertices_.size() / 3); }
  unsigned int GetNumberOfNormals() const { return static_cast<unsigned int>(normals_.size() / 3); }
  const float* GetVertices() const { return vertices_.empty() ? nullptr : vertices_.data(); }
  const float* GetNormals() const { return normals_.empty() ? nullptr : normals_.data(); }

  // Takes a reference of its own to the set.
  void AddTextureCoordinateSet(KOVOrbTextureCoordinateSet* set);
  unsigned int GetNumberOfTextureCoordinateSets() const { return static_cast<unsigned int>(sets_.size()); }
  KOVOrbTextureCoordinateSet* GetTextureCoordinateSet(unsigned int index) const;
  KOVOrbTextureCoordinateSet* FindTextureCoordinateSet(const KOVUnicodeString& name) const;

private:
  KOVVizVertexBuffer(std::vector<float> vertices, std::vector<float> normals);
  std::vector<float> vertices_;
  std::vector<float> normals_;
  std::vector<KOVOrbTextureCoordinateSet*> sets_;
};
