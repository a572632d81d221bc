#pragma once
// An output stream buffer over an open file descriptor, which it owns. Small
// writes are gathered; large ones go to the file in one piece, without a copy.
// A failed write (a full disk, a file-size limit) is remembered: Close reports
// it, and nothing more is written.
#include <cstddef>
#include <streambuf>
#include <vector>

class FileSink : public std::streambuf {
public:
  explicit FileSink(int fd);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  // Writes what is gathered and closes the file; true when every byte reached it.
  bool Close();

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int_type overflow(int_type c) override;
  int sync() override;

private:
  bool WriteAll(const char* bytes, std::size_t count);
  bool Flush();

  int fd_;
  bool failed_ = false;
  std::vector<char> buffer_;
};
