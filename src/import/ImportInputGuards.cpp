#include "ImportInputGuards.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
uint32_t littleEndian(const unsigned char* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint32_t bigEndian(const unsigned char* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

// A chunk is its length and type, its data, then a CRC.
constexpr std::size_t kPngSignature = 8, kPngChunkHeader = 8, kPngChunkFrame = 12;

// The offsets of the PNG's whole chunks that are empty IDAT chunks.
std::vector<std::size_t> emptyDataChunks(const unsigned char* bytes, std::size_t size) {
  static const unsigned char signature[kPngSignature] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::size_t> found;
  if (size < kPngSignature || std::memcmp(bytes, signature, kPngSignature) != 0) return found;
  // The decoder reads a chunk's data once it has its header, so an empty data
  // chunk counts even when the image ends before its CRC.
  for (std::size_t at = kPngSignature; at + kPngChunkHeader <= size;) {
    const uint64_t length = bigEndian(bytes + at);
    if (length == 0 && std::memcmp(bytes + at + 4, "IDAT", 4) == 0) found.push_back(at);
    if (length > size - at - kPngChunkHeader) break;
    at += kPngChunkFrame + length;
  }
  return found;
}
}  // namespace

bool GlbBinChunkOverruns(const unsigned char* bytes, std::size_t size) {
  constexpr uint64_t kHeader = 12, kChunkHeader = 8;
  if (size < kHeader + kChunkHeader || std::memcmp(bytes, "glTF", 4) != 0) return false;
  const uint64_t length = littleEndian(bytes + 8);
  const uint64_t binChunk = kHeader + kChunkHeader + littleEndian(bytes + kHeader);
  if (length > size || binChunk + kChunkHeader > length) return false;
  return binChunk + kChunkHeader + littleEndian(bytes + binChunk) > length;
}

std::optional<std::vector<unsigned char>> PngWithoutEmptyDataChunks(const unsigned char* bytes, std::size_t size) {
  const std::vector<std::size_t> empty = emptyDataChunks(bytes, size);
  if (empty.empty()) return std::nullopt;
  std::vector<unsigned char> kept;
  kept.reserve(size);
  std::size_t from = 0;
  for (std::size_t chunk : empty) {
    kept.insert(kept.end(), bytes + from, bytes + chunk);
    from = std::min(chunk + kPngChunkFrame, size);
  }
  kept.insert(kept.end(), bytes + from, bytes + size);
  return kept;
}

bool ImageExceedsPixelBound(int width, int height) {
  return width > kMaxImageSide || height > kMaxImageSide || uint64_t(width) * uint64_t(height) > kMaxImagePixels;
}

uint64_t DecodedImageBudget(uint64_t inputBytes) {
  if (inputBytes > (UINT64_MAX - kDecodedImageFloor) / kDecodedImageBytesPerInputByte) return UINT64_MAX;
  return kDecodedImageFloor + kDecodedImageBytesPerInputByte * inputBytes;
}
