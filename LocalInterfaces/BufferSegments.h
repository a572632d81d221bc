#pragma once
// The bytes of the document's one buffer where they already lie, in the arrays
// of the cached geometry buffers: the pieces in buffer order, without padding.
// The writer streams them into the .bin file or the .glb's BIN chunk, so that
// the buffer is never concatenated; the pieces stay valid as long as the
// geometry cache does.
#include <cstddef>
#include <iosfwd>
#include <vector>

class BufferSegments {
public:
  void Append(const void* bytes, std::size_t count);
  std::size_t Size() const { return size_; }
  // Every piece, in order.
  void WriteTo(std::ostream& stream) const;
  // The whole buffer in one piece, where one is needed: a data URI, an
  // in-memory file.
  std::vector<unsigned char> Joined() const;

private:
  struct Piece {
    const char* bytes;
    std::size_t count;
  };
  std::vector<Piece> pieces_;
  std::size_t size_ = 0;
};
