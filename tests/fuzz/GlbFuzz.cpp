// libFuzzer target over .glb containers. Its mutator takes an input apart into
// the header, the JSON chunk and the BIN chunk, changes one of them and puts
// the container back together: mostly with sound framing, so that the JSON and
// the binary contents get explored, and sometimes with one header field off,
// cut short or mangled whole, so that the container checks do. An input that is
// no container is taken as the JSON text of one, so .gltf files seed it too.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "FuzzInput.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {
constexpr uint32_t kJsonChunk = 0x4E4F534A, kBinChunk = 0x004E4942;
constexpr size_t kHeader = 12, kChunkHeader = 8;

struct Container {
  uint32_t version = 2;
  std::vector<uint8_t> json, bin;
  bool hasBin = false;
};

uint32_t readWord(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, 4);
  return word;
}

void appendWord(std::vector<uint8_t>& out, uint32_t word) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&word);
  out.insert(out.end(), bytes, bytes + 4);
}

// Reads what the header and chunk lengths allow, clamped to the input.
Container split(const uint8_t* data, size_t size) {
  Container c;
  if (size < kHeader + kChunkHeader || std::memcmp(data, "glTF", 4) != 0) {
    c.json.assign(data, data + size);
    return c;
  }
  c.version = readWord(data + 4);
  size_t at = kHeader + kChunkHeader;
  const size_t jsonLength = std::min<size_t>(readWord(data + kHeader), size - at);
  c.json.assign(data + at, data + at + jsonLength);
  at += jsonLength;
  if (size - at >= kChunkHeader) {
    const size_t binLength = std::min<size_t>(readWord(data + at), size - at - kChunkHeader);
    at += kChunkHeader;
    c.bin.assign(data + at, data + at + binLength);
    c.hasBin = true;
  }
  return c;
}

void appendChunk(std::vector<uint8_t>& out, uint32_t type, const std::vector<uint8_t>& bytes, uint8_t pad) {
  const size_t padded = (bytes.size() + 3) / 4 * 4;
  appendWord(out, static_cast<uint32_t>(padded));
  appendWord(out, type);
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.resize(out.size() + padded - bytes.size(), pad);
}

std::vector<uint8_t> assemble(const Container& c) {
  std::vector<uint8_t> out = {'g', 'l', 'T', 'F'};
  appendWord(out, c.version);
  appendWord(out, 0);
  appendChunk(out, kJsonChunk, c.json, ' ');
  if (c.hasBin) appendChunk(out, kBinChunk, c.bin, 0);
  const auto length = static_cast<uint32_t>(out.size());
  std::memcpy(out.data() + 8, &length, 4);
  return out;
}

// Lets libFuzzer's own byte mutations change bytes, with room to grow.
void mutateBytes(std::vector<uint8_t>& bytes, size_t maxSize) {
  const size_t size = bytes.size();
  bytes.resize(std::max(maxSize, size + 1));
  bytes.resize(LLVMFuzzerMutate(bytes.data(), size, bytes.size()));
}

// A header field (the version, the total length, a chunk's length or type)
// set a little off, to an extreme, or to anything.
void corruptField(std::vector<uint8_t>& out, std::minstd_rand& random) {
  std::vector<size_t> fields = {4, 8, kHeader, kHeader + 4};
  const size_t binChunk = kHeader + kChunkHeader + readWord(out.data() + kHeader);
  if (binChunk + kChunkHeader <= out.size()) fields.insert(fields.end(), {binChunk, binChunk + 4});
  uint8_t* field = out.data() + fields[random() % fields.size()];
  // Chunk lengths are whole words: a header's worth off is the likely mistake.
  const uint32_t old = readWord(field), delta = random() % 2 ? 4 * (1 + random() % 2) : 1 + random() % 8;
  const uint32_t values[] = {old + delta, old - delta, 0, std::numeric_limits<uint32_t>::max(),
                             static_cast<uint32_t>(random())};
  const uint32_t value = values[random() % std::size(values)];
  std::memcpy(field, &value, 4);
}

// Sets the first byteLength of the JSON near the BIN chunk's size: where a
// buffer and its chunk disagree is where the container's checks matter.
void nudgeByteLength(Container& c, std::minstd_rand& random) {
  static const std::string key = "\"byteLength\":";
  const auto at = std::search(c.json.begin(), c.json.end(), key.begin(), key.end());
  if (at == c.json.end()) return;
  const auto first = at + static_cast<std::ptrdiff_t>(key.size());
  const auto last = std::find_if(first, c.json.end(), [](uint8_t b) { return b != ' ' && (b < '0' || b > '9'); });
  const long value = std::max(0L, static_cast<long>(c.bin.size()) + static_cast<long>(random() % 17) - 8);
  const std::string digits = std::to_string(value);
  c.json.insert(c.json.erase(first, last), digits.begin(), digits.end());
}

std::vector<uint8_t> mutate(Container c, size_t maxSize, std::minstd_rand& random) {
  const size_t budget = maxSize > kHeader + 2 * kChunkHeader ? maxSize - kHeader - 2 * kChunkHeader : 0;
  switch (random() % 12) {
    case 0: case 1: case 2: case 3: case 4: mutateBytes(c.json, budget - std::min(budget, c.bin.size())); break;
    case 5: case 6: mutateBytes(c.bin, budget - std::min(budget, c.json.size())); break;
    case 7: c.bin.resize(random() % (c.bin.size() + 64)); c.hasBin = true; break;
    case 8: c.hasBin = !c.hasBin; break;
    case 9: nudgeByteLength(c, random); break;
    default: break;
  }
  std::vector<uint8_t> out = assemble(c);
  switch (random() % 8) {
    case 0: case 1: corruptField(out, random); break;
    case 2: out.resize(random() % out.size()); break;
    case 3: mutateBytes(out, maxSize); break;
    default: break;
  }
  return out;
}
}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::minstd_rand random(seed);
  std::vector<uint8_t> out = mutate(split(data, size), maxSize, random);
  if (out.size() > maxSize) out.resize(maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::OpenInput(data, size, ".glb");
  return 0;
}
