/*
 * Copies text into a caller's buffer, cut to size - 1 bytes and always terminated.
 */
#include "KOVUnicodeString.h"

#include <cstring>

int KOVUnicodeString::ConvertToChar(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  const std::size_t n = std::min(text_.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text_.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
