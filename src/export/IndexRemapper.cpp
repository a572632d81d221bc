#include "IndexRemapper.h"

#include <algorithm>

#include "IndexBlock.h"
#include "SurfacicTranslator.h"

void IndexRemapper::AddVertexSource(const void* source, uint64_t vertexCount) {
  if (vertexSources_.try_emplace(source, VertexSource{numVertices_, vertexCount}).second) numVertices_ += vertexCount;
}

void IndexRemapper::Reset() {
  if (!(numTriangles_ > 0 && numVertices_ > 0)) ReportTranslatorCheck("numTriangles_ > 0 && numVertices_ > 0", 204);
  // Every slot gets at most one new index, and every corner at most one: the
  // smaller bound is room enough and spares a large table of unused entries.
  newToOldIndices_.assign(std::min(3 * numTriangles_, numVertices_), OldIndex{});
  oldToNewIndices_.assign(numVertices_, -1);
  numNewIndices_ = 0;
  currentGP_ = nullptr;
  currentOffset_ = 0;
  currentCount_ = 0;
}

namespace {
// Reports stay out of the remapping loops, which run once per corner.
[[gnu::cold, gnu::noinline]] void reportRemapCheck(const char* condition, int line) {
  ReportTranslatorCheck(condition, line);
}
}  // namespace

bool IndexRemapper::SetCurrentFace(const FaceProxy* face, const void* source) {
  currentGP_ = nullptr;
  currentOffset_ = currentCount_ = 0;
  const auto found = vertexSources_.find(source);
  if (found == vertexSources_.end()) return false;
  // Every vertex of the source is a slot, so no corner below the source's count
  // needs a slot check of its own.
  if (found->second.baseOffset + found->second.vertexCount > oldToNewIndices_.size()) {
    reportRemapCheck("originalIndexWithOffset < oldToNewIndices_.size()", 215);
    return false;
  }
  currentGP_ = face;
  currentOffset_ = found->second.baseOffset;
  currentCount_ = found->second.vertexCount;
  return true;
}

template <bool FloatOffset, bool Checked>
inline void IndexRemapper::RemapTriangle(uint32_t a, uint32_t b, uint32_t c, TriangleCursor& cursor) {
  if (Checked && !currentGP_) [[unlikely]] {
    reportRemapCheck("currentGP_", 212);
    return;
  }
  const uint32_t corners[3] = {FloatOffset ? a / 3 : a, FloatOffset ? b / 3 : b, FloatOffset ? c / 3 : c};
  if (corners[0] >= currentCount_ || corners[1] >= currentCount_ || corners[2] >= currentCount_) [[unlikely]] {
    reportRemapCheck("originalIndex < vb->getNumVertices()", 294);
    return;
  }
  if (Checked && cursor.end - cursor.next < 3) [[unlikely]] {
    reportRemapCheck("cursor.next + 3 <= cursor.end", 221);
    return;
  }
  // The counter stays local while the maps are written, which it cannot alias.
  int32_t* const slots = oldToNewIndices_.data() + currentOffset_;
  int32_t numNewIndices = numNewIndices_;
  for (int k = 0; k < 3; ++k) {
    int32_t& newIndex = slots[corners[k]];
    if (newIndex < 0) {
      if (static_cast<uint64_t>(numNewIndices) >= newToOldIndices_.size()) [[unlikely]] {
        reportRemapCheck("0 <= newIndex && newIndex < newToOldIndices_.size()", 219);
        numNewIndices_ = numNewIndices;
        return;
      }
      newIndex = numNewIndices++;
      newToOldIndices_[newIndex] = {corners[k], currentGP_};
    }
    cursor.next[k] = static_cast<uint32_t>(newIndex);
  }
  numNewIndices_ = numNewIndices;
  cursor.next += 3;
}

namespace {
// Positions of a triangle's corners within its strip or fan.
struct Corners {
  uint32_t a, b, c;
};

// Remaps the triangles of count runs of indices, run k taking the next
// lengths[k] indices; a run of L indices has L - 2 triangles, and cornersOf (j)
// places triangle j within its run.
template <bool FloatOffset, bool Checked, class Index, class CornersOf>
TriangleCursor remapRuns(const Index* indices, uint32_t count, const uint32_t* lengths, TriangleCursor cursor,
                         IndexRemapper& remapper, CornersOf cornersOf) {
  if (!indices || !lengths) return cursor;
  for (uint32_t k = 0; k < count; indices += lengths[k++]) {
    for (uint32_t j = 0; j + 2 < lengths[k]; ++j) {
      const Corners at = cornersOf(j);
      remapper.RemapTriangle<FloatOffset, Checked>(indices[at.a], indices[at.b], indices[at.c], cursor);
    }
  }
  return cursor;
}

// Odd triangles swap their last two corners so that every triangle of a strip
// keeps the facing of the first.
template <class Index, bool FloatOffset, bool Checked>
TriangleCursor RemapStrips(const Index* indices, uint32_t numStrips, const uint32_t* lengths, TriangleCursor cursor,
                           IndexRemapper& remapper) {
  return remapRuns<FloatOffset, Checked>(indices, numStrips, lengths, cursor, remapper, [](uint32_t j) {
    const uint32_t odd = j & 1u;
    return Corners{j, j + 1 + odd, j + 2 - odd};
  });
}

template <class Index, bool FloatOffset, bool Checked>
TriangleCursor RemapFans(const Index* indices, uint32_t numFans, const uint32_t* lengths, TriangleCursor cursor,
                         IndexRemapper& remapper) {
  return remapRuns<FloatOffset, Checked>(indices, numFans, lengths, cursor, remapper,
                                [](uint32_t j) { return Corners{0, j + 1, j + 2}; });
}

template <class Index, bool FloatOffset, bool Checked>
TriangleCursor remapBlockTriangles(const IndexBlock& block, TriangleCursor cursor, IndexRemapper& remapper) {
  if (const auto* list = static_cast<const Index*>(block.triangleIndices)) {
    for (uint64_t t = 0; t < block.numTriangles; ++t)
      remapper.RemapTriangle<FloatOffset, Checked>(list[3 * t], list[3 * t + 1], list[3 * t + 2], cursor);
  }
  cursor = RemapStrips<Index, FloatOffset, Checked>(static_cast<const Index*>(block.stripIndices), block.numStrips,
                                                    block.stripLengths, cursor, remapper);
  return RemapFans<Index, FloatOffset, Checked>(static_cast<const Index*>(block.fanIndices), block.numFans,
                                                block.fanLengths, cursor, remapper);
}

// With a current face and room for every triangle of the block, no triangle
// needs those checks of its own.
template <class Index, bool FloatOffset>
TriangleCursor remapBlock(const IndexBlock& block, TriangleCursor cursor, IndexRemapper& remapper) {
  if (remapper.HasCurrentFace() && static_cast<uint64_t>(cursor.end - cursor.next) / 3 >= block.getNumTriangles())
    return remapBlockTriangles<Index, FloatOffset, false>(block, cursor, remapper);
  return remapBlockTriangles<Index, FloatOffset, true>(block, cursor, remapper);
}
}  // namespace

template <class Index>
TriangleCursor RemapIndexBlock(const IndexBlock& block, bool vertexIndexMode, TriangleCursor cursor,
                               IndexRemapper& remapper) {
  return vertexIndexMode ? remapBlock<Index, false>(block, cursor, remapper)
                         : remapBlock<Index, true>(block, cursor, remapper);
}

template TriangleCursor RemapIndexBlock<uint8_t>(const IndexBlock&, bool, TriangleCursor, IndexRemapper&);
template TriangleCursor RemapIndexBlock<uint16_t>(const IndexBlock&, bool, TriangleCursor, IndexRemapper&);
template TriangleCursor RemapIndexBlock<uint32_t>(const IndexBlock&, bool, TriangleCursor, IndexRemapper&);
