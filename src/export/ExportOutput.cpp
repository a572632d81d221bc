/*
 * Writes the exporter's files to disk or, while ExportToMemoryFlag is set, into a global map keyed
 * by output path. An InMemoryExportScope switches the memory mode on, and HandOverExportedFiles
 * then collects the results. Flag and map are shared by the whole process without a lock, so
 * in-memory exports must not overlap.
 */
#include "ExportOutput.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>

#include "ByteSink.h"
#include "KOVUnicodeString.h"

bool ExportToMemoryFlag = false;
std::map<std::string, std::vector<unsigned char>> ExportedFileMap;

InMemoryExportScope::InMemoryExportScope() {
  ExportToMemoryFlag = true;
  ExportedFileMap.clear();
}

// The files stay in the map, so they can still be handed over after the scope has ended.
InMemoryExportScope::~InMemoryExportScope() { ExportToMemoryFlag = false; }

void HandOverExportedFiles(std::map<KOVUnicodeString, std::vector<unsigned char>>& files) {
  files.clear();
  // The bytes are moved out rather than copied; the paths remain as keys with empty contents until
  // the next scope clears the map.
  for (auto& [path, bytes] : ExportedFileMap) files[KOVUnicodeString(path.c_str())] = std::exchange(bytes, {});
}

namespace {
// Paths are UTF-8 whatever the platform's file-name encoding.
std::filesystem::path FilePath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// True only when the file was opened and every byte reached it.
bool WriteToFile(const std::string& path, std::ios::openmode mode, std::string_view bytes, std::string_view tail) {
  std::ofstream file(FilePath(path), mode);
  if (!file.is_open()) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  // Closing flushes what is still buffered, so an error such as a full disk may show only after
  // this call.
  file.close();
  return !file.fail();
}

std::string_view AsChars(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}  // namespace

bool SerializeGltfBufferData(const std::vector<unsigned char>& data, const std::string& binFilename) {
  if (ExportToMemoryFlag) {
    ExportedFileMap[binFilename] = data;
    return true;
  }
  return WriteToFile(binFilename, std::ios::out | std::ios::binary, AsChars(data), {});
}

bool WriteBinaryGltfFile(const std::string& output, const std::function<void(std::ostream&)>& writeGlb,
                         std::size_t expectedSize) {
  if (ExportToMemoryFlag) {
    std::vector<unsigned char>& bytes = ExportedFileMap[output];
    bytes.clear();
    ByteSink<std::vector<unsigned char>> sink(bytes, expectedSize);
    std::ostream stream(&sink);
    writeGlb(stream);
    return true;
  }
  std::ofstream file(FilePath(output), std::ios::out | std::ios::binary);
  if (!file.is_open()) return false;
  writeGlb(file);
  file.close();
  return !file.fail();
}

// A file that does not exist is no error in either mode.
void DiscardWrittenFile(const std::string& output) {
  if (ExportToMemoryFlag) {
    ExportedFileMap.erase(output);
    return;
  }
  std::error_code ignored;
  std::filesystem::remove(FilePath(output), ignored);
}

bool WriteGltfFile(const std::string& output, const std::string& content) {
  if (ExportToMemoryFlag) {
    std::vector<unsigned char>& bytes = ExportedFileMap[output];
    // Room for the newline too, so that adding it does not reallocate.
    bytes.reserve(content.size() + 1);
    bytes.assign(content.begin(), content.end());
    bytes.push_back('\n');
    return true;
  }
  // Text mode: the newline is the platform's, as in any text file.
  return WriteToFile(output, std::ios::out, content, "\n");
}
