#pragma once
// The hash functions behind every cache key of the export: 64-bit FNV-1a over
// the little-endian bytes of one value, and a combiner for building keys from
// several hashes. Keys live only in memory; none reaches a written file.
//
// Pointers, hashes and ids are hashed as 8 bytes; a packed colour as its 4
// bytes, so it does not hash like the same number widened to 64 bits.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ExportHashDetail {
constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kPrime = 0x100000001b3ull;

template <int Bytes, class Unsigned>
constexpr uint64_t Fnv1aBytes(Unsigned value) {
  uint64_t h = kOffsetBasis;
  for (int i = 0; i < Bytes; ++i) h = (h ^ ((value >> (8 * i)) & 0xffu)) * kPrime;
  return h;
}
}  // namespace ExportHashDetail

constexpr uint64_t Fnv1aHash(uint64_t value) { return ExportHashDetail::Fnv1aBytes<8>(value); }
constexpr uint64_t Fnv1aHash(uint32_t value) { return ExportHashDetail::Fnv1aBytes<4>(value); }
inline uint64_t Fnv1aHash(const void* address) { return Fnv1aHash(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address))); }

constexpr uint64_t HashCombine(uint64_t seed, uint64_t h) {
  return seed ^ (h + 0x9e3779b97f4a7c15ull + (seed << 12) + (seed >> 4));
}

// A hash of a byte run that is large (packed images): FNV-1a over its 8-byte
// words, native order, then over the bytes of the last partial word.
inline uint64_t HashBytes(const unsigned char* bytes, std::size_t size) {
  uint64_t h = ExportHashDetail::kOffsetBasis;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * ExportHashDetail::kPrime;
  }
  for (; i < size; ++i) h = (h ^ bytes[i]) * ExportHashDetail::kPrime;
  return h;
}
