#pragma once
// Where the written files go. While ExportToMemoryFlag is set, the buffer and
// document steps put each file's bytes into ExportedFileMap, keyed by the path
// that the writer gives them (narrow, UTF-8), instead of writing the file. Image
// files always go to disk. Both are process-wide: the module's entries take
// turns (ModuleLock.h).
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class BufferSegments;
class KOVUnicodeString;

extern bool ExportToMemoryFlag;
extern std::map<std::string, std::vector<unsigned char>> ExportedFileMap;

// Sets ExportToMemoryFlag and empties ExportedFileMap for one in-memory export;
// the flag is cleared again when the scope ends, also by an exception.
class InMemoryExportScope {
public:
  InMemoryExportScope();
  ~InMemoryExportScope();
  InMemoryExportScope(const InMemoryExportScope&) = delete;
  InMemoryExportScope& operator=(const InMemoryExportScope&) = delete;
};

// Replaces the content of files with the entries of ExportedFileMap, whose
// bytes are moved out (each entry keeps its path with no bytes).
void HandOverExportedFiles(std::map<KOVUnicodeString, std::vector<unsigned char>>& files);

// The files of one export. The writer steps put each file under a temporary
// name in its target's folder (in memory: into ExportedFileMap); Commit renames
// them into place in the order they were written, so that an earlier export of
// the same name stays as it was until the whole export has succeeded. Whatever
// is not committed is removed when the object goes: the temporary files, and
// the map entries of this export.
class ExportFiles {
public:
  ExportFiles() = default;
  ~ExportFiles();
  ExportFiles(const ExportFiles&) = delete;
  ExportFiles& operator=(const ExportFiles&) = delete;

  // False when a file cannot be renamed into place (those before it are).
  bool Commit();

  // A descriptor open for writing on a fresh temporary file beside target, or
  // -1: no file can be created there, or target exists and is no regular file.
  int CreateTemporary(const std::string& target);
  // The in-memory entry of path, emptied.
  std::vector<unsigned char>& Entry(const std::string& path);

private:
  struct Pending {
    std::string temporary, target;
  };
  std::vector<Pending> pending_;
  std::vector<std::string> entries_;
};

// The writer steps; each returns false when its file cannot be created or fully
// written. The memory branches cannot fail.
// The external buffer file.
bool SerializeGltfBufferData(const BufferSegments& data, const std::string& binFilename, ExportFiles& files);
// A .glb container, which writeGlb streams (expectedSize bytes or about).
bool WriteBinaryGltfFile(const std::string& output, const std::function<void(std::ostream&)>& writeGlb,
                         std::size_t expectedSize, ExportFiles& files);
// A .gltf text; a newline is appended.
bool WriteGltfFile(const std::string& output, const std::string& content, ExportFiles& files);
// An encoded image; always a file, also in memory.
bool WriteImageFile(const std::string& path, const std::vector<unsigned char>& bytes, ExportFiles& files);
