/*
 * Keeps a list of pointers to byte ranges owned elsewhere and writes or joins them in the order
 * appended; those bytes must stay alive and unchanged until then.
 */
#include "BufferSegments.h"

#include <ostream>

void BufferSegments::Append(const void* bytes, std::size_t count) {
  if (count == 0) return;
  pieces_.push_back({static_cast<const char*>(bytes), count});
  size_ += count;
}

void BufferSegments::WriteTo(std::ostream& stream) const {
  for (const Piece& piece : pieces_) stream.write(piece.bytes, static_cast<std::streamsize>(piece.count));
}

std::vector<unsigned char> BufferSegments::Joined() const {
  std::vector<unsigned char> joined;
  joined.reserve(size_);
  for (const Piece& piece : pieces_) joined.insert(joined.end(), piece.bytes, piece.bytes + piece.count);
  return joined;
}
