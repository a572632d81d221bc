/*
 * Scratch folders on two levels: one folder per process, made on first need, and uniquely named
 * directories inside it. ScratchPath serves the running test from a directory held by a GoogleTest
 * listener, which drops it when the test ends.
 */
#include "TempDirectory.h"

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace orbtest {
namespace {

std::filesystem::path MakeUniqueFolder(const std::filesystem::path& parent, const std::string& prefix) {
  // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
  // name of the folder made.
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory under " + parent.string());
  return pattern;
}

void RemoveFolder(const std::filesystem::path& path) {
  // The overload with an error code does not throw on a file system error, which matters because
  // destructors call this.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// Only the process that made the folder removes it: a forked child that
// exits must not take its parent's files.
class ProcessFolder {
public:
  ProcessFolder() : path(MakeUniqueFolder(std::filesystem::temp_directory_path(), "orbgltf-tests-")), owner(getpid()) {}
  ~ProcessFolder() {
    if (getpid() == owner) RemoveFolder(path);
  }
  const std::filesystem::path path;
  const pid_t owner;
};

const std::filesystem::path& ProcessFolderPath() {
  // Made by the first call and destroyed at normal process exit.
  static const ProcessFolder folder;
  return folder.path;
}

// The running test's scratch folder, made on first use and dropped at the
// test's end.
class TestScratch : public testing::EmptyTestEventListener {
public:
  static TestScratch& Instance() {
    // The initializer runs once, so the listener is appended once however many paths are asked
    // for.
    static TestScratch* const instance = [] {
      auto* listener = new TestScratch;  // the listener list owns it
      testing::UnitTest::GetInstance()->listeners().Append(listener);
      return listener;
    }();
    return *instance;
  }

  const std::filesystem::path& Folder() {
    if (!folder_) folder_ = std::make_unique<TempDirectory>();
    return folder_->path();
  }

  // Paths handed out by ScratchPath are gone after this; the next test that asks gets a new
  // directory.
  void OnTestEnd(const testing::TestInfo&) override { folder_.reset(); }

private:
  std::unique_ptr<TempDirectory> folder_;
};

}  // namespace

TempDirectory::TempDirectory() : path_(MakeUniqueFolder(ProcessFolderPath(), "")) {}

TempDirectory::~TempDirectory() { RemoveFolder(path_); }

std::string TempDirectory::File(const std::string& name) const { return (path_ / name).string(); }

std::vector<std::string> TempDirectory::FileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ScratchPath(const std::string& name) { return (TestScratch::Instance().Folder() / name).string(); }

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace orbtest
