#pragma once
// Runs a piece of a test in a child process, so that a hang or a memory blow-up
// fails the test instead of stalling or swamping the run: the child is killed
// after a time limit, and may run under a bound on its address space.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace orbtest {

// The exit code of a child whose body threw.
constexpr int kChildThrew = 125;

struct ChildOutcome {
  bool finished = false;  // exited on its own within the time limit
  int exitCode = -1;      // when it exited; the body's return value
  std::string output;     // what it wrote to standard error
};

// Runs body in a forked child with standard error captured. With
// addressSpace, the child's RLIMIT_AS is set to that many bytes first.
ChildOutcome RunInChild(const std::function<int()>& body, std::chrono::seconds timeLimit,
                        std::optional<std::size_t> addressSpace = std::nullopt);

// RunInChild with the child's address space bounded to a GiB, where it can be.
ChildOutcome RunInChildWithinAGigabyte(const std::function<int()>& body, std::chrono::seconds timeLimit);

// False under AddressSanitizer, whose shadow memory needs more address space
// than any useful bound.
bool AddressSpaceCanBeBounded();

}  // namespace orbtest
