/*
 * Builds PNG files in memory from raw samples, without compressing them. Png lays out the header
 * and the rows, storedZlib wraps the rows in a zlib stream, and appendChunk frames each part with
 * its length and checksum.
 */
#include "PngFixture.h"

#include "GltfFixture.h"

#include <algorithm>

namespace orbtest {
namespace {
// Most significant byte first: 258 in four bytes becomes 0, 0, 1, 2. With fewer bytes the high
// part is dropped.
void appendBigEndian(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

uint32_t crc32(const unsigned char* bytes, std::size_t size) {
  uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    // The subtraction gives all ones when the low bit is set and 0 otherwise, so the polynomial is
    // mixed in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint32_t adler32(const std::vector<unsigned char>& bytes) {
  uint32_t a = 1, b = 0;
  for (unsigned char byte : bytes) {
    // Reducing at every step keeps both sums far below the 32-bit limit.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<unsigned char> storedZlib(const std::vector<unsigned char>& data) {
  std::vector<unsigned char> out = {0x78, 0x01};
  std::size_t at = 0;
  // The body runs once even for empty data, as the stream needs a final block. A block's length
  // has 16 bits, so 70000 bytes become 65535 with flag 0 and 4465 with flag 1.
  do {
    const std::size_t length = std::min<std::size_t>(data.size() - at, 65535);
    out.push_back(at + length == data.size() ? 1 : 0);
    out.push_back(static_cast<unsigned char>(length));
    out.push_back(static_cast<unsigned char>(length >> 8));
    // The length is repeated as its complement: 5 is written as 05 00 FA FF.
    out.push_back(static_cast<unsigned char>(~length));
    out.push_back(static_cast<unsigned char>(~length >> 8));
    out.insert(out.end(), data.begin() + at, data.begin() + at + length);
    at += length;
  } while (at < data.size());
  appendBigEndian(out, adler32(data), 4);
  return out;
}

void appendChunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  appendBigEndian(png, static_cast<uint32_t>(data.size()), 4);
  // Taken after the length, because the CRC covers only the type and the data.
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  appendBigEndian(png, crc32(png.data() + start, png.size() - start), 4);
}
}  // namespace

std::vector<unsigned char> Png(int width, int height, int components, int bits, const std::vector<uint16_t>& samples) {
  // Indexed by the number of components, from 1 to 4; entry 0 is a filler.
  static const unsigned char colourTypes[] = {0, 0, 4, 2, 6};
  std::vector<unsigned char> header;
  appendBigEndian(header, width, 4);
  appendBigEndian(header, height, 4);
  header.insert(header.end(), {static_cast<unsigned char>(bits), colourTypes[components], 0, 0, 0});
  std::vector<unsigned char> rows;
  const std::size_t rowSamples = static_cast<std::size_t>(width) * components;
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);  // no filter
    // One byte per sample at 8 bits, two at 16. samples must hold width * height * components
    // entries.
    for (std::size_t i = 0; i < rowSamples; ++i) appendBigEndian(rows, samples[y * rowSamples + i], bits / 8);
  }
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", storedZlib(rows));
  appendChunk(png, "IEND", {});
  return png;
}

std::string PngDataUri(int width, int height, int components, const std::vector<uint16_t>& samples) {
  return "data:image/png;base64," + Base64(Png(width, height, components, 8, samples));
}

}  // namespace orbtest
