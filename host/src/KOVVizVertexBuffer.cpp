/*
 * Holds vertex positions and normals together with any number of texture coordinate sets. The
 * buffer keeps a counted reference to each set, and sets are found either by the order they were
 * added or by name.
 */
#include "KOVVizVertexBuffer.h"

#include "KOVOrbTextureCoordinateSet.h"

KOV_IMPLEMENT_CLASS(KOVVizVertexBuffer, KOVBaseUnknown)
KOV_IMPLEMENT_CLASS(KOVOrbTextureCoordinateSet, KOVBaseUnknown)

const KOVUnicodeString KOVOrbTextureCoordinateSet::s_LegacyUVSet("LegacyUV");
const KOVUnicodeString KOVOrbTextureCoordinateSet::s_DefaultTCSet("DefaultTC");
const KOVUnicodeString KOVOrbTextureCoordinateSet::s_ExternalTCSet0("ExternalTC0");

KOVOrbTextureCoordinateSet::KOVOrbTextureCoordinateSet(const KOVUnicodeString& name, unsigned int dimension,
                                                       std::vector<float> coordinates)
    : name_(name), dimension_(dimension), coordinates_(std::move(coordinates)) {}

KOVOrbTextureCoordinateSet* KOVOrbTextureCoordinateSet::Create(const KOVUnicodeString& name, unsigned int dimension,
                                                               std::vector<float> coordinates) {
  return new KOVOrbTextureCoordinateSet(name, dimension, std::move(coordinates));
}

unsigned int KOVOrbTextureCoordinateSet::GetNumberOfVertices() const {
  // Counts whole vertices only, so 7 floats of dimension 2 make 3; dimension 0 gives 0 instead of
  // dividing by it.
  return dimension_ ? static_cast<unsigned int>(coordinates_.size() / dimension_) : 0;
}

KOVVizVertexBuffer::KOVVizVertexBuffer(std::vector<float> vertices, std::vector<float> normals)
    : vertices_(std::move(vertices)), normals_(std::move(normals)) {}

KOVVizVertexBuffer* KOVVizVertexBuffer::Create(std::vector<float> vertices, std::vector<float> normals) {
  return new KOVVizVertexBuffer(std::move(vertices), std::move(normals));
}

KOVVizVertexBuffer::~KOVVizVertexBuffer() {
  for (KOVOrbTextureCoordinateSet* set : sets_) set->Release();
}

void KOVVizVertexBuffer::AddTextureCoordinateSet(KOVOrbTextureCoordinateSet* set) {
  if (!set) return;
  // The caller keeps its own reference and still has to release it.
  set->AddRef();
  // The position here is the index for GetTextureCoordinateSet; names are not compared, so the
  // same name can occur twice.
  sets_.push_back(set);
}

// Returns the set without adding a reference, so a caller that outlives the buffer needs its own
// AddRef.
KOVOrbTextureCoordinateSet* KOVVizVertexBuffer::GetTextureCoordinateSet(unsigned int index) const {
  return index < sets_.size() ? sets_[index] : nullptr;
}

KOVOrbTextureCoordinateSet* KOVVizVertexBuffer::FindTextureCoordinateSet(const KOVUnicodeString& name) const {
  // Searches in the order of adding, so the first of several sets with one name is found.
  for (KOVOrbTextureCoordinateSet* set : sets_)
    if (set->GetName() == name) return set;
  return nullptr;
}
