#pragma once
// An output stream buffer that appends everything written to it to one byte
// container. Large writes arrive in one piece; with room reserved for them up
// front they are copied once.
#include <cstddef>
#include <streambuf>

template <class Bytes>
class ByteSink : public std::streambuf {
public:
  ByteSink(Bytes& bytes, std::size_t expectedSize) : bytes_(bytes) { bytes_.reserve(bytes_.size() + expectedSize); }

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    bytes_.insert(bytes_.end(), s, s + n);
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) bytes_.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }

private:
  Bytes& bytes_;
};
