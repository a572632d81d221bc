/*
 * Forks a child that runs the given body with its standard error sent into a pipe, while the
 * parent gathers that text until end of file or the deadline. If the deadline comes first the
 * child is killed; it is reaped in either case. The outcome counts as finished only when the pipe
 * closed in time and the child exited normally.
 */
#include "ChildRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace orbtest {

namespace {
[[noreturn]] void runChild(const std::function<int()>& body, int errorPipe, std::optional<std::size_t> addressSpace) {
  dup2(errorPipe, STDERR_FILENO);
  close(errorPipe);
  if (addressSpace) {
    const rlimit limit{*addressSpace, *addressSpace};
    setrlimit(RLIMIT_AS, &limit);
  }
  int code = kChildThrew;
  try {
    code = body();
  } catch (...) {
    // Not for the parent's test framework to catch: this is another process.
  }
  std::fflush(stderr);
  // _exit skips the exit handlers and static destructors inherited from the parent, hence the
  // explicit flush before it.
  _exit(code);
}

// Reads the child's standard error until it closes it or the deadline passes;
// true when it closed it in time.
bool drain(int fd, std::string& output, std::chrono::steady_clock::time_point deadline) {
  char chunk[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, and the time left is worked out anew.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) return true;
    output.append(chunk, static_cast<std::size_t>(got));
  }
}
}  // namespace

ChildOutcome RunInChild(const std::function<int()>& body, std::chrono::seconds timeLimit,
                        std::optional<std::size_t> addressSpace) {
  ChildOutcome outcome;
  int fds[2];
  if (pipe(fds) != 0) return outcome;
  // Text still buffered here would be copied into the child and could be written twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    runChild(body, fds[1], addressSpace);
  }
  // While the parent held this write end open, read would never see end of file.
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    return outcome;
  }
  const bool closed = drain(fds[0], outcome.output, std::chrono::steady_clock::now() + timeLimit);
  close(fds[0]);
  if (!closed) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  outcome.finished = closed && WIFEXITED(status);
  if (outcome.finished) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

ChildOutcome RunInChildWithinAGigabyte(const std::function<int()>& body, std::chrono::seconds timeLimit) {
  constexpr std::size_t kGigabyte = std::size_t(1) << 30;
  return RunInChild(body, timeLimit, AddressSpaceCanBeBounded() ? std::optional(kGigabyte) : std::nullopt);
}

bool AddressSpaceCanBeBounded() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

}  // namespace orbtest
