#pragma once
// PNG files written by the tests, of 8 or 16 bits a sample (stb_image_write,
// inside the module, writes 8 bits only and is not exported).
#include <cstdint>
#include <string>
#include <vector>

namespace orbtest {

// A PNG of width x height pixels with components samples each (1 grey, 2 grey
// and alpha, 3 RGB, 4 RGBA) of bits (8 or 16) bits, given row by row, samples
// interleaved.
std::vector<unsigned char> Png(int width, int height, int components, int bits, const std::vector<uint16_t>& samples);
inline std::vector<unsigned char> Png16(int width, int height, int components, const std::vector<uint16_t>& samples) {
  return Png(width, height, components, 16, samples);
}
// An 8-bit PNG as a data URI.
std::string PngDataUri(int width, int height, int components, const std::vector<uint16_t>& samples);

}  // namespace orbtest
