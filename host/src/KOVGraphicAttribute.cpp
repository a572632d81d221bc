/*
 * Builds graphic attributes from a code, held in the top byte of word 0, and a second word.
 */
#include "KOVGraphicAttribute.h"

namespace {
KOVGraphicAttribute withCode(uint8_t code, uint32_t second) {
  KOVGraphicAttribute a;
  // Only the top byte changes; the low 24 bits keep their default value.
  a.words[0] = (a.words[0] & 0x00ffffffu) | (uint32_t(code) << 24);
  a.words[1] = second;
  return a;
}
}  // namespace

KOVGraphicAttribute KOVMakeColorAttribute(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  // Bytes 4..7 in the order alpha, blue, green, red.
  return withCode(KOVColorExplicit, uint32_t(alpha) | uint32_t(blue) << 8 | uint32_t(green) << 16 | uint32_t(red) << 24);
}

KOVGraphicAttribute KOVMakeCodedAttribute(uint8_t code) { return withCode(code, KOVGraphicAttribute().words[1]); }
