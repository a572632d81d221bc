#pragma once
// The decoded view of a face's packed primitive block (its layout is described
// in KOVVizPrimitive.h): pointers into the host's block with the counts and the
// index width. Nothing is copied or owned; the view stays valid as long as the
// host face is unchanged.
//
// How to read it:
// - the plain list, when triangleIndices is set and numTriangles is not 0:
//   3 x numTriangles indices, one triple per triangle;
// - the strips, when stripIndices and stripLengths are both set: strip k takes
//   the next stripLengths[k] indices and gives stripLengths[k] - 2 triangles
//   (none for 2 or fewer); the fans likewise;
// - every index has the width that indexWidth names and every array is aligned
//   to its element width, so the arrays can be read as uint8_t, uint16_t or
//   uint32_t;
// - a block that DecodeIndexBlock accepted lies wholly inside the host's block,
//   so every array it names can be read in full.
#include <cstddef>
#include <cstdint>

enum IndexWidthCode : uint32_t { IndexWidth8 = 0, IndexWidth16 = 1, IndexWidth32 = 2 };

struct IndexBlock {
  const void* triangleIndices = nullptr;
  uint32_t numTriangles = 0;
  const void* stripIndices = nullptr;
  uint32_t numStrips = 0;
  const uint32_t* stripLengths = nullptr;
  const void* fanIndices = nullptr;
  uint32_t numFans = 0;
  const uint32_t* fanLengths = nullptr;
  uint32_t indexWidth = IndexWidth32;
  mutable int64_t totalTriangles = -1;  // getNumTriangles once it has run

  // Triangles of the list, the strips and the fans together.
  uint64_t getNumTriangles() const;
};

// Decodes the size bytes of a packed block. Gives false, and leaves block empty,
// when the block is not word-aligned, when a count, length or offset in it
// reaches past its size, or when its fan indices are not aligned to their width.
bool DecodeIndexBlock(const void* bytes, std::size_t size, IndexBlock& block);
