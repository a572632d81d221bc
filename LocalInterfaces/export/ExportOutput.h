#pragma once
// Where the written files go. While ExportToMemoryFlag is set, the three writer
// steps put each file's bytes into ExportedFileMap, keyed by the path that the
// writer gives them (narrow, UTF-8), instead of writing the file. Image files
// always go to disk. Both are process-wide: exports must not overlap.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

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

// The three writer steps; each returns false when its file cannot be opened or
// fully written. The memory branch cannot fail.
// The external buffer file.
bool SerializeGltfBufferData(const std::vector<unsigned char>& data, const std::string& binFilename);
// A .glb container, which writeGlb streams (expectedSize bytes or about).
bool WriteBinaryGltfFile(const std::string& output, const std::function<void(std::ostream&)>& writeGlb,
                         std::size_t expectedSize);
// Takes back a file of a write that failed afterwards.
void DiscardWrittenFile(const std::string& output);
// A .gltf text; a newline is appended.
bool WriteGltfFile(const std::string& output, const std::string& content);
