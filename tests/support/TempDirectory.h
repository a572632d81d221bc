#pragma once
// A fresh directory for one test's output, removed with everything in it when
// the object goes.
#include <filesystem>
#include <string>
#include <vector>

namespace orbtest {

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

// The whole content of a file; empty when it cannot be read.
std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path);

}  // namespace orbtest
