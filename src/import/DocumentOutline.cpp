#include "DocumentOutline.h"

#include <cstring>
#include <string_view>

#include <tiny_gltf.h>

namespace {
enum class Key : unsigned char { Other, Buffers, Images, Uri, ByteLength, BufferView };

struct Frame {
  bool object = false;
  bool expectKey = false;  // objects: the next string is a member's name
  Key key = Key::Other;    // objects: the member whose value comes next
  Key role = Key::Other;   // Buffers or Images: the top-level array of them, or one entry of it
};

// One buffer or image object while it is read.
struct Entry {
  std::optional<std::string> uri;
  std::optional<uint64_t> byteLength;
  bool inBufferView = false;
};

unsigned hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 16;
}

// Four hex digits at text, or none.
std::optional<uint32_t> codeUnit(std::string_view text) {
  if (text.size() < 4) return std::nullopt;
  uint32_t unit = 0;
  for (int i = 0; i < 4; ++i) {
    const unsigned digit = hexValue(static_cast<unsigned char>(text[i]));
    if (digit > 15) return std::nullopt;
    unit = unit << 4 | digit;
  }
  return unit;
}

void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The string a JSON string's body (between its quotes) stands for. Broken
// escapes are kept as written: the JSON parser refuses such a document.
std::string unescaped(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 == body.size()) {
      out += body[i];
      continue;
    }
    const char escape = body[++i];
    switch (escape) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        std::optional<uint32_t> code = codeUnit(body.substr(i + 1));
        if (!code) {
          out += "\\u";
          break;
        }
        i += 4;
        if (*code >= 0xD800 && *code < 0xDC00 && body.substr(i + 1, 2) == "\\u") {
          const std::optional<uint32_t> low = codeUnit(body.substr(i + 3));
          if (low && *low >= 0xDC00 && *low < 0xE000) {
            code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
            i += 6;
          }
        }
        appendUtf8(out, *code);
        break;
      }
      default: out += escape;  // '"', '\\', '/'
    }
  }
  return out;
}

Key keyOf(std::string_view body) {
  const std::string name = body.find('\\') == std::string_view::npos ? std::string(body) : unescaped(body);
  if (name == "buffers") return Key::Buffers;
  if (name == "images") return Key::Images;
  if (name == "uri") return Key::Uri;
  if (name == "byteLength") return Key::ByteLength;
  if (name == "bufferView") return Key::BufferView;
  return Key::Other;
}

// A JSON number that the parser keeps as an unsigned integer: digits only,
// within 64 bits.
std::optional<uint64_t> unsignedValue(std::string_view token) {
  if (token.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Data URIs are long: the decision is taken on their head, unescaped only
// when it holds an escape.
bool isDataUri(std::string_view body) {
  constexpr std::size_t kHead = 64;
  const std::string_view head = body.substr(0, kHead);
  if (head.find('\\') == std::string_view::npos) return tinygltf::IsDataURI(std::string(head));
  return tinygltf::IsDataURI(unescaped(body));
}

class Outliner {
public:
  Outliner(const unsigned char* text, std::size_t size, int limit)
      : text_(reinterpret_cast<const char*>(text), size), limit_(limit) {}

  DocumentOutline Run() {
    for (std::size_t i = 0; i < text_.size() && !outline_.tooDeep; ++i) {
      const char c = text_[i];
      switch (c) {
        case '{':
        case '[': open(c == '{'); break;
        case '}':
        case ']': close(); break;
        case ':':
          if (!stack_.empty()) stack_.back().expectKey = false;
          break;
        case ',':
          if (!stack_.empty() && stack_.back().object) stack_.back().expectKey = true;
          break;
        case '"': i = string(i); break;
        case ' ':
        case '\t':
        case '\n':
        case '\r': break;
        default: i = scalar(i);
      }
    }
    outline_.files = std::move(bufferFiles_);
    outline_.files.insert(outline_.files.end(), imageFiles_.begin(), imageFiles_.end());
    return std::move(outline_);
  }

private:
  Key roleOfNew(bool object) const {
    if (stack_.size() == 1 && !object && stack_[0].object &&
        (stack_[0].key == Key::Buffers || stack_[0].key == Key::Images))
      return stack_[0].key;
    if (stack_.size() == 2 && object && !stack_[1].object) return stack_[1].role;
    return Key::Other;
  }

  void open(bool object) {
    if (static_cast<int>(stack_.size()) >= limit_) {
      outline_.tooDeep = true;
      return;
    }
    const Key member = entryMember();
    if (member == Key::Uri) entry_.uri.reset();
    valueRead(member);
    const Key role = roleOfNew(object);
    if (role != Key::Other && !object) filesOf(role).clear();  // a later member of the same name wins
    if (role != Key::Other && object) entry_ = Entry{};
    stack_.push_back(Frame{object, object, Key::Other, role});
  }

  void close() {
    if (stack_.empty()) return;
    const Frame frame = stack_.back();
    stack_.pop_back();
    if (stack_.size() == 2 && frame.object && frame.role != Key::Other) finishEntry(frame.role);
  }

  std::vector<NamedFile>& filesOf(Key role) { return role == Key::Buffers ? bufferFiles_ : imageFiles_; }

  void finishEntry(Key role) {
    if (!entry_.uri || (role == Key::Images && entry_.inBufferView)) return;
    // A .glb buffer without a URI is its BIN chunk; a .gltf one fails the load.
    if (role == Key::Buffers && entry_.uri->empty()) return;
    filesOf(role).push_back(NamedFile{std::move(*entry_.uri), role == Key::Buffers ? entry_.byteLength : std::nullopt});
  }

  // The member of an entry whose value is now read, if any.
  Key entryMember() const {
    if (stack_.size() != 3 || !stack_.back().object || stack_.back().role == Key::Other) return Key::Other;
    return stack_.back().key;
  }

  // Reads the string that opens at i; returns the index of its closing quote.
  std::size_t string(std::size_t i) {
    std::size_t end = i + 1;
    for (;;) {
      end = text_.find_first_of("\"\\", end);
      if (end == std::string_view::npos) return text_.size();
      if (text_[end] == '"') break;
      end += 2;
    }
    const std::string_view body = text_.substr(i + 1, end - i - 1);
    if (!stack_.empty() && stack_.back().object && stack_.back().expectKey) {
      stack_.back().key = keyOf(body);
      return end;
    }
    const Key member = entryMember();
    if (member == Key::Uri) entry_.uri = isDataUri(body) ? std::nullopt : std::optional(unescaped(body));
    valueRead(member);
    return end;
  }

  // Reads the number, true, false or null that starts at i; returns its last index.
  std::size_t scalar(std::size_t i) {
    std::size_t end = text_.find_first_of("{}[]:,\" \t\n\r", i);
    if (end == std::string_view::npos) end = text_.size();
    const Key member = entryMember();
    if (member == Key::ByteLength) entry_.byteLength = unsignedValue(text_.substr(i, end - i));
    if (member == Key::Uri) entry_.uri.reset();
    valueRead(member);
    return end - 1;
  }

  void valueRead(Key member) {
    if (member == Key::BufferView) entry_.inBufferView = true;
  }

  std::string_view text_;
  int limit_;
  std::vector<Frame> stack_;
  Entry entry_;
  std::vector<NamedFile> bufferFiles_, imageFiles_;
  DocumentOutline outline_;
};
}  // namespace

DocumentOutline OutlineDocument(const unsigned char* text, std::size_t size, int nestingLimit) {
  return Outliner(text, size, nestingLimit).Run();
}
