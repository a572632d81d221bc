#pragma once
// Trellis: a named set of texture coordinates, dimension values per vertex.
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

class KOVOrbTextureCoordinateSet : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVOrbTextureCoordinateSet)
public:
  // Names the host gives to its well-known sets.
  static const KOVUnicodeString s_LegacyUVSet;
  static const KOVUnicodeString s_DefaultTCSet;
  static const KOVUnicodeString s_ExternalTCSet0;

  // One reference for the caller; coordinates are copied (dimension values per vertex).
  static KOVOrbTextureCoordinateSet* Create(const KOVUnicodeString& name, unsigned int dimension,
                                            std::vector<float> coordinates);

  unsigned int GetNumberOfVertices() const;
  unsigned int GetDimension() const { return dimension_; }
  const float* GetCoordinates() const { return coordinates_.empty() ? nullptr : coordinates_.data(); }
  const KOVUnicodeString& GetName() const { return name_; }
  void SetName(const KOVUnicodeString& name) { name_ = name; }

private:
  KOVOrbTextureCoordinateSet(const KOVUnicodeString& name, unsigned int dimension, std::vector<float> coordinates);
  KOVUnicodeString name_;
  unsigned int dimension_;
  std::vector<float> coordinates_;
};
