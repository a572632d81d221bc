#pragma once
// What the import needs to know of a document's JSON text before tinygltf
// parses it: whether it nests too deep, and which files it names, so that the
// file callbacks read exactly those and no more of them than declared.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A file named by a buffer's or an image's URI, as written in the document
// (JSON escapes resolved, percent-escapes kept).
struct NamedFile {
  std::string uri;
  // A buffer's declared byteLength; none for an image (or a length that is
  // not a JSON unsigned integer, which tinygltf refuses itself).
  std::optional<uint64_t> byteLength;
};

struct DocumentOutline {
  bool tooDeep = false;
  // In the order tinygltf reads them: the buffers' files, then the images'.
  // Data URIs and images in buffer views read no file and are left out.
  std::vector<NamedFile> files;
};

// One pass over the text. Stops at the first value nested deeper than
// nestingLimit (tooDeep; the files are then incomplete). Text that is not JSON
// gives whatever files were seen; tinygltf refuses such a document itself.
DocumentOutline OutlineDocument(const unsigned char* text, std::size_t size, int nestingLimit);
