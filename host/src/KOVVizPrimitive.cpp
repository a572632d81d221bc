/*
 * Packs triangles, strips and fans into one byte block: header words first, then run lengths, then
 * indices of 1, 2 or 4 bytes. The input comes either as nested lists or as flat arrays; two small
 * adapters give both the same interface, so a single template writes the block and equal runs give
 * equal bytes. The flags decide which sections are present.
 */
#include "KOVVizPrimitive.h"

#include <cstring>

namespace {
// The widest flag wins if several are set, and no flag at all means 4 bytes.
unsigned indexWidth(uint32_t flags) {
  if (flags & KOVBlockIndex32) return 4;
  if (flags & KOVBlockIndex16) return 2;
  if (flags & KOVBlockIndex8) return 1;
  return 4;
}

// Strips or fans as one list per run.
struct NestedRuns {
  // Only a reference, so the lists must live until the block is built.
  const std::vector<std::vector<uint32_t>>& lists;

  std::size_t count() const { return lists.size(); }
  uint32_t length(std::size_t k) const { return static_cast<uint32_t>(lists[k].size()); }
  std::size_t totalIndices() const {
    std::size_t total = 0;
    for (const auto& l : lists) total += l.size();
    return total;
  }
  template <class Visit>
  void forEachSpan(Visit visit) const {
    for (const auto& l : lists) visit(l.data(), l.size());
  }
};

// Strips or fans whose runs lie one after another in one array.
struct FlatRuns {
  const uint32_t* indices;
  const uint32_t* lengths;
  uint32_t numRuns;

  // Without both arrays there are no runs, whatever numRuns says; the other methods rely on this
  // to avoid reading null.
  std::size_t count() const { return indices && lengths ? numRuns : 0; }
  uint32_t length(std::size_t k) const { return lengths[k]; }
  std::size_t totalIndices() const {
    std::size_t total = 0;
    for (std::size_t k = 0; k < count(); ++k) total += lengths[k];
    return total;
  }
  template <class Visit>
  void forEachSpan(Visit visit) const {
    // The runs already touch, so they go out as one span. The lengths must add up to no more than
    // the indices array holds.
    if (count()) visit(indices, totalIndices());
  }
};

// Appends to a growing byte buffer in the machine's own byte order, with one index width for the
// whole block.
class BlockWriter {
public:
  BlockWriter(unsigned width, std::size_t capacity) : width_(width) { bytes_.reserve(capacity); }
  void word(uint32_t w) { raw(&w, 4); }
  void floats(const float* f, int n) { raw(f, 4 * n); }
  void indices(const uint32_t* list, std::size_t count) {
    if (width_ == 4) {
      raw(list, 4 * count);
      return;
    }
    const std::size_t at = bytes_.size();
    // Grows once for the whole list and then fills in place. Each index must fit the width, as
    // only its low bytes are kept: 300 at width 1 would become 44.
    bytes_.resize(at + count * width_);
    uint8_t* out = bytes_.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
      std::memcpy(out, list + i, width_);  // little-endian: the low bytes come first
      out += width_;
    }
  }
  template <class Runs>
  void lengths(const Runs& runs) {
    for (std::size_t k = 0; k < runs.count(); ++k) word(runs.length(k));
  }
  template <class Runs>
  void allIndices(const Runs& runs) {
    runs.forEachSpan([this](const uint32_t* list, std::size_t count) { indices(list, count); });
  }
  std::size_t size() const { return bytes_.size(); }
  // Overwrites four bytes already written; at must be an offset taken from size() before that word
  // was added.
  void patchWord(std::size_t at, uint32_t w) { std::memcpy(bytes_.data() + at, &w, 4); }
  std::vector<uint8_t> take() { return std::move(bytes_); }

private:
  void raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  unsigned width_;
  std::vector<uint8_t> bytes_;
};

// The block is sized once: header words, lengths and every index.
template <class Runs>
std::size_t blockCapacity(uint32_t f, std::size_t numTriangleIndices, const Runs& strips, const Runs& fans) {
  const std::size_t runs = (f & KOVBlockStrips ? strips.count() : 0) + (f & KOVBlockFans ? fans.count() : 0);
  const std::size_t indices = (f & KOVBlockList ? numTriangleIndices : 0) +
                              (f & KOVBlockStrips ? strips.totalIndices() : 0) +
                              (f & KOVBlockFans ? fans.totalIndices() : 0);
  return 4 * (9 + runs) + indexWidth(f) * indices;
}

// A reader has to follow the same order: flags, two zero words for a long header, the normal, the
// triangle count, run counts and lengths, then triangle, strip and fan indices.
template <class Runs>
std::vector<uint8_t> buildBlock(uint32_t f, const uint32_t* triangles, std::size_t numTriangleIndices,
                                const Runs& strips, const Runs& fans, const float* normal) {
  const bool list = f & KOVBlockList, withStrips = f & KOVBlockStrips, withFans = f & KOVBlockFans;
  BlockWriter w(indexWidth(f), blockCapacity(f, numTriangleIndices, strips, fans));
  w.word(f);
  if (f & KOVBlockLongHeader) {
    w.word(0);
    w.word(0);
  }
  if (f & KOVBlockNormal) w.floats(normal, 3);
  // Counts triangles, not indices: 12 indices are written as 4.
  if (list) w.word(static_cast<uint32_t>(numTriangleIndices / 3));
  std::size_t fanOffsetAt = 0;
  if (withStrips && withFans) {
    w.word(static_cast<uint32_t>(strips.count()));
    w.word(static_cast<uint32_t>(fans.count()));
    // With both kinds present, the fan indices start after strips of varying length, so their
    // position is noted here and filled in once known.
    fanOffsetAt = w.size();
    w.word(0);
    w.lengths(strips);
    w.lengths(fans);
  } else if (withStrips) {
    w.word(static_cast<uint32_t>(strips.count()));
    w.lengths(strips);
  } else if (withFans) {
    w.word(static_cast<uint32_t>(fans.count()));
    w.lengths(fans);
  }
  if (list) w.indices(triangles, numTriangleIndices);
  if (withStrips) w.allIndices(strips);
  if (withFans) {
    // A byte offset from the start of the block. One strip of 4 and one fan of 5 with 16-bit
    // indices and no other sections: 16 bytes of flags, counts and offset, 8 of lengths and 8 of
    // strip indices put the fans at 32.
    if (withStrips) w.patchWord(fanOffsetAt, static_cast<uint32_t>(w.size()));
    w.allIndices(fans);
  }
  return w.take();
}
}  // namespace

std::vector<uint8_t> KOVVizPrimitive::BuildPackedBlock(const KOVPackedBlockContent& c) {
  return buildBlock(c.flags, c.triangles.data(), c.triangles.size(), NestedRuns{c.strips}, NestedRuns{c.fans},
                    c.normal);
}

std::vector<uint8_t> KOVVizPrimitive::BuildPackedBlock(const KOVPackedBlockArrays& a) {
  // A null triangle array counts as empty, whatever its stated size.
  return buildBlock(a.flags, a.triangles, a.triangles ? a.numTriangleIndices : 0,
                    FlatRuns{a.strips, a.stripLengths, a.numStrips}, FlatRuns{a.fans, a.fanLengths, a.numFans},
                    a.normal);
}

KOVVizPrimitive::KOVVizPrimitive(const KOVPackedBlockContent& content) : bytes_(BuildPackedBlock(content)) {}

// Takes a block that is already packed and stores it as given.
KOVVizPrimitive::KOVVizPrimitive(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
