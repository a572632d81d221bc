#pragma once
// Maps the host indices of the faces of one group onto one compact vertex
// array, handing out new indices in order of first use, and remembers for each
// new index where its vertex lies. Vertices are found through a flat array
// indexed by vertex slot (a vertex source's base offset plus the vertex index),
// so a remap is two array accesses and nothing grows while remapping.
//
// A vertex source is a host vertex buffer, shared by the faces that use it, or
// the host face primitive of a face with a single normal, whose vertices are
// then its own. Its vertex count is that of the face's vertex buffer.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class FaceProxy;
struct IndexBlock;

// Where the triangle list is written: next moves on three entries a triangle
// and never passes end.
struct TriangleCursor {
  uint32_t* next;
  uint32_t* end;
};

class IndexRemapper {
public:
  struct OldIndex {
    uint32_t vertexIndex = 0;         // in the vertex buffer of face
    const FaceProxy* face = nullptr;  // the face that first used the vertex
  };

  explicit IndexRemapper(uint64_t numTriangles) : numTriangles_(numTriangles) {}

  // Gives source a base offset on first sight; a known source is left unchanged.
  void AddVertexSource(const void* source, uint64_t vertexCount);
  // Sizes both index maps for the sources added so far and clears the counters.
  void Reset();
  // Makes face the current face, reading its indices within source. False, and
  // no face current, when source was never added or does not fit the slots
  // sized by Reset (reported).
  bool SetCurrentFace(const FaceProxy* face, const void* source);

  // Remaps the corners a, b, c (vertex indices, or float offsets when
  // FloatOffset) and writes their new indices at the cursor. A triangle with a
  // corner beyond its source's vertices is reported and dropped before any of
  // its corners is numbered. Checked false leaves out the checks of the current
  // face and of the cursor's room, for a caller that made them for a whole block.
  template <bool FloatOffset, bool Checked = true>
  void RemapTriangle(uint32_t a, uint32_t b, uint32_t c, TriangleCursor& cursor);

  bool HasCurrentFace() const { return currentGP_ != nullptr; }

  int32_t GetNumNewIndices() const { return numNewIndices_; }
  // Entry n tells where the vertex of new index n lies; valid below GetNumNewIndices.
  const std::vector<OldIndex>& GetNewToOldIndices() const { return newToOldIndices_; }

private:
  struct VertexSource {
    uint64_t baseOffset;
    uint64_t vertexCount;
  };

  std::vector<OldIndex> newToOldIndices_;
  std::vector<int32_t> oldToNewIndices_;
  int32_t numNewIndices_ = 0;
  uint64_t numTriangles_;
  uint64_t numVertices_ = 0;
  std::map<const void*, VertexSource> vertexSources_;
  const FaceProxy* currentGP_ = nullptr;
  uint64_t currentOffset_ = 0;
  uint64_t currentCount_ = 0;
};

// Remaps one face's connectivity for Index = uint8_t, uint16_t or uint32_t: the
// plain list, then the strips (strip k takes the next stripLengths[k] indices;
// its odd triangles swap their last two corners), then the fans (fan k takes the
// next fanLengths[k] indices around its first one). vertexIndexMode false reads
// the indices as float offsets. Returns the cursor after the triangles written.
template <class Index>
TriangleCursor RemapIndexBlock(const IndexBlock& block, bool vertexIndexMode, TriangleCursor cursor,
                               IndexRemapper& remapper);

// Appends the named set's (u, v) of every new index, in new-index order: 2 x
// the number of new indices floats. A vertex that the set lacks, or whose
// buffer has no valid set of that name, gets (0, 0); a third component is
// dropped.
void GatherTexCoords(const std::string& setName, const IndexRemapper& remapper, std::vector<float>& output);
