/*
 * Serves tinygltf's file callbacks from a plan made when the object is built, one entry for each
 * file the document names, in the order given. A request is matched by the path tinygltf is
 * expected to ask for, while the file opened is the one from PercentDecoded. The existence query
 * does the deciding: it takes the entry, records a refusal where one applies, and leaves the
 * accepted entry in current_ for the read that must follow. The document itself is the one path
 * that can be read without such a query.
 */
#include "ImportFileAccess.h"

#include "PercentDecoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>

namespace {
// What tinygltf makes of a URI before it asks for the file: form decoding,
// where '+' is a space and a broken escape a zero byte.
std::string formDecoded(const std::string& uri) {
  std::string out;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '+') {
      out += ' ';
    } else if (uri[i] == '%' && uri.size() > i + 2) {
      // Each digit pair makes one byte: "%20" gives 2 << 4 | 0 = 32, a space. A lone "%2" at the
      // end fails the length test and is kept as written.
      out += static_cast<char>(std::max(HexDigit(uri[i + 1]), 0) << 4 | std::max(HexDigit(uri[i + 2]), 0));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool hasFileScheme(const std::string& uri) {
  if (uri.size() < 5) return false;
  std::string scheme = uri.substr(0, 5);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "file:";
}

// Why a URI is not read, or nothing when it names a relative path.
std::string refusalOf(const std::string& uri, const std::string& decoded) {
  // The scheme is tested on the raw URI, the rest on the decoded one, so an escaped leading slash
  // is caught as well. A zero byte would end the path early at c_str(), and a different file would
  // be opened than the one named.
  if (hasFileScheme(uri) || decoded.starts_with('/') || decoded.find('\0') != std::string::npos)
    return "URI '" + uri + "' is not a relative path in the model's folder; it is not read";
  return {};
}

enum class Kind { Missing, Regular, Other };

Kind kindOf(const std::string& path, uint64_t& size) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return Kind::Missing;
  size = static_cast<uint64_t>(status.st_size);
  return S_ISREG(status.st_mode) ? Kind::Regular : Kind::Other;
}

// The decoder takes an image's size as an int.
constexpr uint64_t kLargestImageFile = INT_MAX;

bool readAll(int fd, std::vector<unsigned char>& out) {
  std::size_t done = 0;
  while (done < out.size()) {
    // One pread may return fewer bytes than asked, so the loop continues at the offset reached so
    // far. The final resize drops the unread tail if the file ended early.
    const ssize_t got = pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
    if (got < 0) return false;
    if (got == 0) break;  // the file shrank meanwhile
    done += static_cast<std::size_t>(got);
  }
  out.resize(done);
  return true;
}
}  // namespace

bool ReadRegularFile(std::vector<unsigned char>& out, std::string& err, const std::string& path,
                     std::optional<uint64_t> limit) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer. The type is then checked
  // with fstat on the open descriptor, so the check holds for the very file that is read, even if
  // the path changes meanwhile.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    err += "File open error : " + path + "\n";
    return false;
  }
  struct stat status;
  bool read = false;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    err += "Not a regular file : " + path + "\n";
  } else {
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    // The limit caps the read but does not demand that many bytes: a 100-byte file with limit 60
    // yields 60 bytes, with limit 200 it yields 100, and neither is an error here.
    out.resize(static_cast<std::size_t>(limit ? std::min(size, *limit) : size));
    read = readAll(fd, out);
    if (!read) err += "File read error : " + path + "\n";
  }
  close(fd);
  return read;
}

std::string DocumentFolder(const std::string& documentPath) {
  const std::size_t slash = documentPath.rfind('/');
  return slash == std::string::npos ? std::string() : documentPath.substr(0, slash);
}

ImportFileAccess::ImportFileAccess(const std::string& documentPath, const std::vector<NamedFile>& files)
    : documentPath_(documentPath) {
  const std::string folder = DocumentFolder(documentPath);
  planned_.reserve(files.size());
  for (const NamedFile& file : files) {
    const std::string asked = formDecoded(file.uri), decoded = PercentDecoded(file.uri);
    planned_.push_back(Planned{joined(folder, asked), joined(".", asked), joined(folder, decoded), file.byteLength,
                               refusalOf(file.uri, decoded)});
  }
}

// The callbacks carry a raw pointer to this object, so it must stay alive and in place for as long
// as tinygltf may call them.
tinygltf::FsCallbacks ImportFileAccess::Callbacks() {
  return tinygltf::FsCallbacks{&ImportFileAccess::exists, &ImportFileAccess::expand, &ImportFileAccess::read,
                               &ImportFileAccess::write, this};
}

bool ImportFileAccess::exists(const std::string& path, void* self) {
  return static_cast<ImportFileAccess*>(self)->exists(path);
}

// The path is handed back unchanged because read compares it with the planned one; any rewriting
// here would make that match fail.
std::string ImportFileAccess::expand(const std::string& path, void*) { return path; }

bool ImportFileAccess::read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* self) {
  return static_cast<ImportFileAccess*>(self)->read(*out, *err, path);
}

bool ImportFileAccess::write(std::string* err, const std::string& path, const std::vector<unsigned char>&, void*) {
  *err += "The import writes no files : " + path + "\n";
  return false;
}

ImportFileAccess::Planned* ImportFileAccess::nextAsking(const std::string& path) {
  while (firstUntaken_ < planned_.size() && planned_[firstUntaken_].taken) ++firstUntaken_;
  // Entries can be taken out of order, so taken is tested for each one even past the leading run
  // skipped above. A file named twice has two entries, and successive queries take them in turn,
  // each with its own limit. The returned pointer stays valid only while planned_ does not grow.
  for (std::size_t i = firstUntaken_; i < planned_.size(); ++i)
    if (!planned_[i].taken && planned_[i].asked == path) return &planned_[i];
  return nullptr;
}

bool ImportFileAccess::exists(const std::string& path) {
  // A miss in the model's folder is final: the working directory is not tried.
  const bool fallback = missed_ && path == missed_->fallback;
  // The fallback test has to come before this reset, as it needs the last miss. It matters for a
  // document at "./m.gltf": the asked and fallback paths are then equal, and the second query
  // would otherwise take the entry of a later file with the same name.
  missed_ = current_ = nullptr;
  Planned* file = fallback ? nullptr : nextAsking(path);
  if (!file) return false;
  // The entry is used up even if the file is refused or missing, so the next query for that name
  // moves on. It also counts as a miss until every check below has passed.
  file->taken = true;
  missed_ = file;
  if (!file->refusal.empty()) {
    refusals_.push_back(file->refusal);
    return false;
  }
  uint64_t size = 0;
  const Kind kind = kindOf(file->path, size);
  if (kind == Kind::Other) refusals_.push_back("Not a regular file : " + file->path + "; it is not read");
  if (kind != Kind::Regular) return false;
  // Only entries without a byte limit are tested, since the read cuts the others to theirs. A file
  // of exactly 2147483647 bytes still passes.
  if (!file->limit && size > kLargestImageFile) {
    refusals_.push_back("Image file " + file->path + " is larger than the decoder takes (" +
                        std::to_string(kLargestImageFile) + " bytes); it is not read");
    return false;
  }
  missed_ = nullptr;
  current_ = file;
  return true;
}

bool ImportFileAccess::read(std::vector<unsigned char>& out, std::string& err, const std::string& path) {
  Planned* file = current_;
  // Clearing this first means one successful query allows one read; a repeated read needs a new
  // query. Only planned files add to bytesRead_, the document does not.
  current_ = nullptr;
  if (file && path == file->asked) {
    const bool read = ReadRegularFile(out, err, file->path, file->limit);
    if (read) bytesRead_ += out.size();
    return read;
  }
  // tinygltf's own read of the document, when the import could not read it first.
  if (path == documentPath_) return ReadRegularFile(out, err, path);
  err += "Not a file of the document : " + path + "\n";
  return false;
}
