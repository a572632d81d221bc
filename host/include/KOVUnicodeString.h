#pragma once
// Ferrite: the host string, held as UTF-8.
#include <string>

class KOVUnicodeString {
public:
  KOVUnicodeString() = default;
  KOVUnicodeString(const char* text) : text_(text ? text : "") {}
  explicit KOVUnicodeString(std::string text) : text_(std::move(text)) {}

  const char* CastToCharPtr() const { return text_.c_str(); }
  operator const char*() const { return text_.c_str(); }
  // Copies at most size - 1 bytes and a terminating zero into buffer; returns the bytes copied.
  int ConvertToChar(char* buffer, int size) const;
  const std::string& str() const { return text_; }
  std::size_t GetLengthInByte() const { return text_.size(); }
  bool IsEmpty() const { return text_.empty(); }

  bool operator<(const KOVUnicodeString& other) const { return text_ < other.text_; }
  bool operator==(const KOVUnicodeString& other) const { return text_ == other.text_; }
  bool operator!=(const KOVUnicodeString& other) const { return text_ != other.text_; }

private:
  std::string text_;
};
