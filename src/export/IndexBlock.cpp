/*
 * Decodes a packed index block into pointers to its triangle list, strips and fans, and counts the
 * triangles they hold. The decoder reads the flags, then the counts, run lengths and indices in
 * stored order through a bounds-checked reader whose first failure sticks. No indices are copied:
 * the result points into the caller's bytes, which must outlive it.
 */
#include "IndexBlock.h"

#include <cstring>

#include "KOVVizPrimitive.h"

namespace {
// Lengths 5, 2 and 3 give 3 + 0 + 1 = 4 triangles; the guard keeps lengths below 2 from wrapping
// around in the unsigned subtraction.
uint64_t addRunTriangles(const uint32_t* lengths, uint32_t count) {
  uint64_t triangles = 0;
  for (uint32_t k = 0; k < count; ++k)
    if (lengths[k] > 2) triangles += lengths[k] - 2;
  return triangles;
}

struct Width {
  uint32_t code;
  uint32_t bytes;
};

// The widest flag wins when several are set, and 32 bits is assumed when none is.
Width widthOf(uint32_t flags) {
  if (flags & KOVBlockIndex32) return {IndexWidth32, 4};
  if (flags & KOVBlockIndex16) return {IndexWidth16, 2};
  if (flags & KOVBlockIndex8) return {IndexWidth8, 1};
  return {IndexWidth32, 4};
}

// Walks a block front to back; every read is checked against the block's size
// first, in 64-bit arithmetic that 32-bit counts cannot overflow.
class BlockReader {
public:
  BlockReader(const uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  bool ok() const { return ok_; }
  void skip(uint64_t n) { take(n, 1); }

  uint32_t word() {
    const uint8_t* at = take(1, 4);
    uint32_t w = 0;
    if (at) std::memcpy(&w, at, 4);
    return w;
  }

  // The next count elements of width bytes each, or null (and not ok) when they do not fit.
  const uint8_t* take(uint64_t count, uint64_t width) {
    // Dividing the remaining bytes avoids overflow in count * width: with 10 bytes left and width
    // 4, at most 2 elements fit.
    if (!ok_ || count > (size_ - at_) / width) {
      ok_ = false;
      return nullptr;
    }
    const uint8_t* p = bytes_ + at_;
    at_ += count * width;
    return p;
  }

  const uint32_t* lengths(uint32_t count) { return reinterpret_cast<const uint32_t*>(take(count, 4)); }

  // The indices of count runs with the given lengths.
  const uint8_t* runs(const uint32_t* lengths, uint32_t count, uint32_t width) {
    if (!ok_) return nullptr;
    const uint64_t room = (size_ - at_) / width;
    uint64_t indices = 0;
    // Stops once the sum exceeds the room, which is enough for take to refuse it.
    for (uint32_t k = 0; k < count && indices <= room; ++k) indices += lengths[k];
    return take(indices, width);
  }

  // Moves to an offset from the block start that must be aligned to width.
  void seek(uint64_t offset, uint32_t width) {
    if (offset > size_ || offset % width != 0) ok_ = false;
    else at_ = offset;
  }

private:
  const uint8_t* bytes_;
  uint64_t size_;
  uint64_t at_ = 0;
  bool ok_ = true;
};
}  // namespace

uint64_t IndexBlock::getNumTriangles() const {
  // -1 means not counted yet; the total is kept after the first call, so later changes to the
  // counts would go unnoticed.
  if (totalTriangles != -1) return static_cast<uint64_t>(totalTriangles);
  uint64_t total = triangleIndices ? numTriangles : 0;
  if (stripIndices && stripLengths) total += addRunTriangles(stripLengths, numStrips);
  if (fanIndices && fanLengths) total += addRunTriangles(fanLengths, numFans);
  totalTriangles = static_cast<int64_t>(total);
  return total;
}

bool DecodeIndexBlock(const void* bytes, std::size_t size, IndexBlock& block) {
  block = IndexBlock();
  // Run lengths are read in place as uint32_t; everything before them is a multiple of 4 bytes, so
  // an aligned start keeps them aligned.
  if (reinterpret_cast<uintptr_t>(bytes) % alignof(uint32_t) != 0) return false;
  BlockReader in(static_cast<const uint8_t*>(bytes), size);
  const uint32_t flags = in.word();
  if (flags & KOVBlockLongHeader) in.skip(8);
  if (flags & KOVBlockNormal) in.skip(12);
  const bool list = flags & KOVBlockList, strips = flags & KOVBlockStrips, fans = flags & KOVBlockFans;
  // A block without primitives is valid and leaves the result empty.
  if (!in.ok() || !(list || strips || fans)) return in.ok();

  IndexBlock decoded;
  const Width width = widthOf(flags);
  decoded.indexWidth = width.code;
  if (list) decoded.numTriangles = in.word();
  if (strips) decoded.numStrips = in.word();
  if (fans) decoded.numFans = in.word();
  const uint64_t fanIndexOffset = strips && fans ? in.word() : 0;
  if (strips) decoded.stripLengths = in.lengths(decoded.numStrips);
  if (fans) decoded.fanLengths = in.lengths(decoded.numFans);
  if (list) decoded.triangleIndices = in.take(3ull * decoded.numTriangles, width.bytes);
  if (strips) decoded.stripIndices = in.runs(decoded.stripLengths, decoded.numStrips, width.bytes);
  if (strips && fans) in.seek(fanIndexOffset, width.bytes);
  if (fans) decoded.fanIndices = in.runs(decoded.fanLengths, decoded.numFans, width.bytes);
  // One check covers all reads above, and the caller's block stays empty on failure.
  if (!in.ok()) return false;
  block = decoded;
  return true;
}
