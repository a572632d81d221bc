#pragma once
// The tests' scratch folders. All of one process live under a temporary
// folder of its own, removed when the process ends, so that concurrent runs
// never share a path and nothing is left behind.
#include <filesystem>
#include <string>
#include <vector>

namespace orbtest {

// A fresh directory for one test's output, removed with everything in it when
// the object goes.
class TempDirectory {
public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / name, as a narrow string.
  std::string File(const std::string& name) const;
  // The names of the files in the directory, sorted.
  std::vector<std::string> FileNames() const;

private:
  std::filesystem::path path_;
};

// A path in the running test's own scratch folder, created on demand and
// removed when the test ends.
std::string ScratchPath(const std::string& name);

// The whole content of a file; empty when it cannot be read.
std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path);

}  // namespace orbtest
