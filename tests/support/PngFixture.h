#pragma once
// PNG files written by the tests, in the bit depths the module's encoder does
// not write (stb_image_write writes 8 bits only).
#include <cstdint>
#include <vector>

namespace fixture {

// A PNG of width x height pixels with components samples each (1 grey, 2 grey
// and alpha, 3 RGB, 4 RGBA) of 16 bits, given row by row, samples interleaved.
std::vector<unsigned char> Png16(int width, int height, int components, const std::vector<uint16_t>& samples);

}  // namespace fixture
