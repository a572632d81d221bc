#pragma once
// Trellis: the connectivity of one face as a packed primitive block.
//
// The block is a sequence of little-endian 32-bit words and indices:
//   flags word: 0x01 triangle list, 0x02 strips, 0x04 fans, 0x08 one face normal,
//               0x10 8-bit / 0x20 16-bit / 0x80 32-bit indices (0x80 wins, then
//               0x20; none means 32-bit), 0x40 indices are vertex indices (else
//               float offsets, 3 x vertex index), 0x200 12-byte header;
//   [8 header bytes with 0x200] [3 floats face normal with 0x08], then by content
//   list only:     numTriangles, indices
//   strips only:   [numTriangles] numStrips, lengths, [list indices], strip indices
//   fans only:     [numTriangles] numFans, lengths, [list indices], fan indices
//   strips + fans: [numTriangles] numStrips numFans fanIndexOffset, strip lengths,
//                  fan lengths, [list indices], strip indices; the fan indices
//                  start fanIndexOffset bytes from the flags word.
// Nothing is padded. The primitive knows the size of its block.
#include <cstddef>
#include <cstdint>
#include <vector>

enum KOVPackedBlockFlag : uint32_t {
  KOVBlockList = 0x01, KOVBlockStrips = 0x02, KOVBlockFans = 0x04, KOVBlockNormal = 0x08,
  KOVBlockIndex8 = 0x10, KOVBlockIndex16 = 0x20, KOVBlockVertexIndices = 0x40, KOVBlockIndex32 = 0x80,
  KOVBlockLongHeader = 0x200
};

// What a block holds; the builder lays it out by the flags. Indices are written
// in the width the flags name (truncated to it). The list, strip, fan and normal
// sections are written exactly when their flag is set, even when empty. The
// members have initializers so that designated initializers may leave them out.
struct KOVPackedBlockContent {
  uint32_t flags = KOVBlockList | KOVBlockVertexIndices | KOVBlockIndex32;
  std::vector<uint32_t> triangles{};  // 3 per triangle
  std::vector<std::vector<uint32_t>> strips{};
  std::vector<std::vector<uint32_t>> fans{};
  float normal[3] = {0, 0, 1};
};

// The same content over arrays that the caller keeps: the strips lie one after
// another in one array, strip k taking the next stripLengths[k] indices; the
// fans likewise.
struct KOVPackedBlockArrays {
  uint32_t flags = KOVBlockList | KOVBlockVertexIndices | KOVBlockIndex32;
  const uint32_t* triangles = nullptr;  // 3 per triangle
  std::size_t numTriangleIndices = 0;
  const uint32_t* strips = nullptr;
  const uint32_t* stripLengths = nullptr;
  uint32_t numStrips = 0;
  const uint32_t* fans = nullptr;
  const uint32_t* fanLengths = nullptr;
  uint32_t numFans = 0;
  float normal[3] = {0, 0, 1};
};

class KOVVizPrimitive {
public:
  explicit KOVVizPrimitive(const KOVPackedBlockContent& content);
  // A primitive over bytes that are taken as they are (for blocks written by hand).
  explicit KOVVizPrimitive(std::vector<uint8_t> bytes);

  const void* GetPackedBlock() const { return bytes_.empty() ? nullptr : bytes_.data(); }
  std::size_t GetPackedBlockSize() const { return bytes_.size(); }

  static std::vector<uint8_t> BuildPackedBlock(const KOVPackedBlockContent& content);
  static std::vector<uint8_t> BuildPackedBlock(const KOVPackedBlockArrays& arrays);

private:
  // Allocated storage is aligned for any fundamental type, so the block can be
  // read as words.
  std::vector<uint8_t> bytes_;
};
