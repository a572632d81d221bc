/*
 * A stream buffer that gathers small writes for a file descriptor it owns. A failed write is
 * remembered and stops later ones. Call Close to flush the rest and learn of errors, since the
 * destructor closes the descriptor without flushing.
 */
#include "FileSink.h"

#include <cerrno>
#include <unistd.h>

namespace {
constexpr std::size_t kGathered = 1 << 16;
}

FileSink::FileSink(int fd) : fd_(fd), buffer_(kGathered) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

FileSink::~FileSink() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileSink::Close() {
  const bool flushed = Flush();
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  return flushed && closed;
}

bool FileSink::WriteAll(const char* bytes, std::size_t count) {
  while (!failed_ && count > 0) {
    const ssize_t written = ::write(fd_, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    // Zero counts as failure too, since retrying it could loop forever.
    if (written <= 0) {
      failed_ = true;
      break;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return !failed_;
}

bool FileSink::Flush() {
  const bool written = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

std::streamsize FileSink::xsputn(const char* s, std::streamsize n) {
  const auto count = static_cast<std::size_t>(n);
  // Bytes that do not fit go straight to the file, after the gathered ones so that their order
  // holds.
  if (count <= static_cast<std::size_t>(epptr() - pptr())) {
    traits_type::copy(pptr(), s, count);
    pbump(static_cast<int>(count));
    return n;
  }
  return Flush() && WriteAll(s, count) ? n : 0;
}

FileSink::int_type FileSink::overflow(int_type c) {
  if (!Flush()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int FileSink::sync() { return Flush() ? 0 : -1; }
