/*
 * Sends the document and buffer bytes of an export to files on disk or, while ExportToMemoryFlag
 * is set, to entries of ExportedFileMap. ExportFiles holds both as provisional: files are written
 * under temporary names beside their targets, and Commit renames them into place and keeps the
 * entries. Without a Commit its destructor removes both, and earlier target files stay as they
 * were. The flag and the map are globals without a lock, so in-memory exports must not overlap.
 */
#include "ExportOutput.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "BufferSegments.h"
#include "ByteSink.h"
#include "FileSink.h"
#include "KOVUnicodeString.h"

bool ExportToMemoryFlag = false;
std::map<std::string, std::vector<unsigned char>> ExportedFileMap;

InMemoryExportScope::InMemoryExportScope() {
  ExportToMemoryFlag = true;
  ExportedFileMap.clear();
}

// Resets only the flag; the map keeps its bytes, so HandOverExportedFiles can still collect them
// after the scope ends.
InMemoryExportScope::~InMemoryExportScope() { ExportToMemoryFlag = false; }

void HandOverExportedFiles(std::map<KOVUnicodeString, std::vector<unsigned char>>& files) {
  files.clear();
  // Moves the bytes out; the map keeps the paths with empty vectors until the next scope clears
  // it.
  for (auto& [path, bytes] : ExportedFileMap) files[KOVUnicodeString(path.c_str())] = std::exchange(bytes, {});
}

namespace {
std::atomic<unsigned> temporaryCount{0};

bool IsOtherThanARegularFile(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

// Streams write into a fresh temporary file for target; true only when every
// byte reached it.
bool WriteFile(ExportFiles& files, const std::string& target, const std::function<void(std::ostream&)>& write) {
  const int fd = files.CreateTemporary(target);
  if (fd < 0) return false;
  FileSink sink(fd);
  std::ostream stream(&sink);
  write(stream);
  // Close has to come first: it flushes the gathered bytes, so a write error may show only there.
  return sink.Close() && !stream.fail();
}

bool WriteBytes(ExportFiles& files, const std::string& target, std::string_view bytes, std::string_view tail) {
  return WriteFile(files, target, [&](std::ostream& stream) {
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  });
}

std::string_view AsChars(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}  // namespace

ExportFiles::~ExportFiles() {
  for (const Pending& file : pending_) ::unlink(file.temporary.c_str());
  for (const std::string& path : entries_) ExportedFileMap.erase(path);
}

bool ExportFiles::Commit() {
  // Forgetting the entries is what keeps them, as the destructor erases those still listed.
  entries_.clear();
  while (!pending_.empty()) {
    const Pending& file = pending_.front();
    // On failure this file and the later ones stay pending for the destructor to remove, while
    // those already renamed stay in place.
    if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) return false;
    pending_.erase(pending_.begin());
  }
  return true;
}

int ExportFiles::CreateTemporary(const std::string& target) {
  if (IsOtherThanARegularFile(target)) return -1;
  // The temporary shares the target's folder so that rename stays within one file system:
  // out/a.gltf in process 42 may get out/.orbgltf-42-0.tmp.
  const std::size_t separator = target.find_last_of("/\\");
  const std::string folder = separator == std::string::npos ? std::string() : target.substr(0, separator + 1);
  const std::string prefix = folder + ".orbgltf-" + std::to_string(::getpid()) + "-";
  for (;;) {
    std::string temporary = prefix + std::to_string(temporaryCount++) + ".tmp";
    // O_EXCL refuses a name already in use, and the loop then tries the next number; other errors
    // end it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      pending_.push_back({std::move(temporary), target});
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
}

std::vector<unsigned char>& ExportFiles::Entry(const std::string& path) {
  entries_.push_back(path);
  std::vector<unsigned char>& bytes = ExportedFileMap[path];
  bytes.clear();
  return bytes;
}

bool SerializeGltfBufferData(const BufferSegments& data, const std::string& binFilename, ExportFiles& files) {
  if (ExportToMemoryFlag) {
    files.Entry(binFilename) = data.Joined();
    return true;
  }
  return WriteFile(files, binFilename, [&data](std::ostream& stream) { data.WriteTo(stream); });
}

bool WriteBinaryGltfFile(const std::string& output, const std::function<void(std::ostream&)>& writeGlb,
                         std::size_t expectedSize, ExportFiles& files) {
  if (ExportToMemoryFlag) {
    ByteSink<std::vector<unsigned char>> sink(files.Entry(output), expectedSize);
    std::ostream stream(&sink);
    writeGlb(stream);
    return true;
  }
  return WriteFile(files, output, writeGlb);
}

bool WriteGltfFile(const std::string& output, const std::string& content, ExportFiles& files) {
  if (ExportToMemoryFlag) {
    std::vector<unsigned char>& bytes = files.Entry(output);
    bytes.reserve(content.size() + 1);
    bytes.assign(content.begin(), content.end());
    bytes.push_back('\n');
    return true;
  }
  return WriteBytes(files, output, content, "\n");
}

bool WriteImageFile(const std::string& path, const std::vector<unsigned char>& bytes, ExportFiles& files) {
  return WriteBytes(files, path, AsChars(bytes), {});
}
