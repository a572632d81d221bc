#pragma once
// What the export benchmarks share: a scratch folder for the written files and
// a way to keep the export's standard-output lines out of the timing table.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace bench {

// Created at first use, removed with its content at exit.
inline const std::filesystem::path& ScratchDirectory() {
  static const struct Directory {
    Directory()
        : path(std::filesystem::temp_directory_path() / ("orb-export-bench-" + std::to_string(::getpid()))) {
      std::filesystem::create_directories(path);
    }
    ~Directory() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
  } directory;
  return directory.path;
}

// run's result, with standard output going to /dev/null while it runs (an
// export prints lines that would otherwise come once per iteration).
template <class Run>
auto WithoutStandardOutput(Run run) {
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  ::close(null);
  const auto result = run();
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  return result;
}

}  // namespace bench
