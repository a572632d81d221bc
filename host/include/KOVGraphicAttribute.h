#pragma once
// Trellis: the 8-byte graphic attribute of a face: two little-endian words.
// Byte 3 is the colour code (255: explicit colour); bytes 4..7 hold the explicit
// colour in the order alpha, blue, green, red. Bytes 0..2 carry display flags.
#include <cstdint>

struct KOVGraphicAttribute {
  uint32_t words[2] = {0xfd040400u, 0x000000ffu};
};
static_assert(sizeof(KOVGraphicAttribute) == 8, "a graphic attribute is two words");

// Colour codes of byte 3.
enum KOVColorCode : uint8_t {
  KOVColorCyan = 242, KOVColorMagenta = 243, KOVColorYellow = 244, KOVColorBlue = 245,
  KOVColorGreen = 246, KOVColorRed = 247, KOVColorBlack = 249, KOVColorExplicit = 255
};

// An attribute with the explicit colour red, green, blue, alpha (bytes 0..255).
KOVGraphicAttribute KOVMakeColorAttribute(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
// An attribute with one of the colour codes.
KOVGraphicAttribute KOVMakeCodedAttribute(uint8_t code);
