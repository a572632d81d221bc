#pragma once
// The file-system callbacks that tinygltf gets for one import. A document's
// buffers and images come only from the files it names (DocumentOutline), in
// the model's own folder: tinygltf would also look in the working directory
// and take an absolute URI as it is, would block on opening a pipe, would
// read a file whole before comparing its size with the buffer's, and decodes
// a '+' in a URI as a space.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "DocumentOutline.h"

// Reads a regular file, or at most limit bytes of it. Opening does not wait
// on a pipe or a device: such files are refused with "Not a regular file".
bool ReadRegularFile(std::vector<unsigned char>& out, std::string& err, const std::string& path,
                     std::optional<uint64_t> limit = std::nullopt);

// The folder that a document's relative URIs start from ("" for the working
// directory).
std::string DocumentFolder(const std::string& documentPath);

class ImportFileAccess {
public:
  ImportFileAccess(const std::string& documentPath, const std::vector<NamedFile>& files);
  ImportFileAccess(const ImportFileAccess&) = delete;
  ImportFileAccess& operator=(const ImportFileAccess&) = delete;

  // Callbacks bound to this object, which must outlive tinygltf's load.
  tinygltf::FsCallbacks Callbacks();
  // Why named files were not read, a line each (without a newline).
  const std::vector<std::string>& Refusals() const { return refusals_; }
  // Bytes of the named files read so far.
  uint64_t BytesRead() const { return bytesRead_; }

private:
  // A file as tinygltf will ask for it, and what is read instead.
  struct Planned {
    std::string asked;     // the folder joined with tinygltf's decoding of the URI
    std::string fallback;  // tinygltf's second try, in the working directory
    std::string path;      // the folder joined with the URI's percent-decoding
    std::optional<uint64_t> limit;
    std::string refusal;   // why the URI is not read at all, if it is not
    bool taken = false;
  };

  static bool exists(const std::string& path, void* self);
  static std::string expand(const std::string& path, void* self);
  static bool read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* self);
  static bool write(std::string* err, const std::string& path, const std::vector<unsigned char>& bytes, void* self);

  bool exists(const std::string& path);
  bool read(std::vector<unsigned char>& out, std::string& err, const std::string& path);
  Planned* nextAsking(const std::string& path);

  std::string documentPath_;
  std::vector<Planned> planned_;
  std::size_t firstUntaken_ = 0;
  Planned* current_ = nullptr;  // found by the last existence check, read next
  Planned* missed_ = nullptr;   // refused by the last existence check
  std::vector<std::string> refusals_;
  uint64_t bytesRead_ = 0;
};
