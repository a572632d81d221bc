#include "KOVVizPrimitive.h"

#include <cstring>

namespace {
unsigned indexWidth(uint32_t flags) {
  if (flags & KOVBlockIndex32) return 4;
  if (flags & KOVBlockIndex16) return 2;
  if (flags & KOVBlockIndex8) return 1;
  return 4;
}

class BlockWriter {
public:
  explicit BlockWriter(unsigned width) : width_(width) {}
  void word(uint32_t w) { raw(&w, 4); }
  void floats(const float* f, int n) { raw(f, 4 * n); }
  void indices(const std::vector<uint32_t>& list) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + list.size() * width_);
    uint8_t* out = bytes_.data() + at;
    for (uint32_t i : list) {
      std::memcpy(out, &i, width_);  // little-endian: the low bytes come first
      out += width_;
    }
  }
  void lengths(const std::vector<std::vector<uint32_t>>& lists) {
    for (const auto& l : lists) word(static_cast<uint32_t>(l.size()));
  }
  void allIndices(const std::vector<std::vector<uint32_t>>& lists) {
    for (const auto& l : lists) indices(l);
  }
  std::size_t size() const { return bytes_.size(); }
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
}  // namespace

std::vector<uint8_t> KOVVizPrimitive::BuildPackedBlock(const KOVPackedBlockContent& c) {
  const uint32_t f = c.flags;
  const bool list = f & KOVBlockList, strips = f & KOVBlockStrips, fans = f & KOVBlockFans;
  BlockWriter w(indexWidth(f));
  w.word(f);
  if (f & KOVBlockLongHeader) {
    w.word(0);
    w.word(0);
  }
  if (f & KOVBlockNormal) w.floats(c.normal, 3);
  const auto numTriangles = static_cast<uint32_t>(c.triangles.size() / 3);
  if (list) w.word(numTriangles);
  std::size_t fanOffsetAt = 0;
  if (strips && fans) {
    w.word(static_cast<uint32_t>(c.strips.size()));
    w.word(static_cast<uint32_t>(c.fans.size()));
    fanOffsetAt = w.size();
    w.word(0);
    w.lengths(c.strips);
    w.lengths(c.fans);
  } else if (strips) {
    w.word(static_cast<uint32_t>(c.strips.size()));
    w.lengths(c.strips);
  } else if (fans) {
    w.word(static_cast<uint32_t>(c.fans.size()));
    w.lengths(c.fans);
  }
  if (list) w.indices(c.triangles);
  if (strips) w.allIndices(c.strips);
  if (fans) {
    if (strips) w.patchWord(fanOffsetAt, static_cast<uint32_t>(w.size()));
    w.allIndices(c.fans);
  }
  return w.take();
}

KOVVizPrimitive::KOVVizPrimitive(const KOVPackedBlockContent& content) { Assign(BuildPackedBlock(content)); }

KOVVizPrimitive::KOVVizPrimitive(std::vector<uint8_t> bytes) { Assign(bytes); }

void KOVVizPrimitive::Assign(const std::vector<uint8_t>& bytes) {
  size_ = bytes.size();
  words_.assign((size_ + 3) / 4, 0);
  if (size_) std::memcpy(words_.data(), bytes.data(), size_);
}
