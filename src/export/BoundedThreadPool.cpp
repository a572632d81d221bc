#include "BoundedThreadPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {
// Each thread takes the next task until none is left or one has failed.
class TaskQueue {
public:
  TaskQueue(std::size_t count, const std::function<void(std::size_t)>& task) : count_(count), task_(task) {}

  void Work() {
    for (std::size_t i = next_++; i < count_ && !failed_; i = next_++) {
      try {
        task_(i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!error_) error_ = std::current_exception();
        failed_ = true;
      }
    }
  }

  void RethrowFailure() const {
    if (error_) std::rethrow_exception(error_);
  }

private:
  const std::size_t count_;
  const std::function<void(std::size_t)>& task_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> failed_{false};
  std::mutex mutex_;
  std::exception_ptr error_;
};
}  // namespace

void RunOnBoundedPool(std::size_t count, const std::function<void(std::size_t)>& task) {
  TaskQueue queue(count, task);
  const std::size_t threads = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::jthread> helpers;
  // The calling thread is one of the pool; a thread that cannot start leaves
  // its share to the others.
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back([&queue] { queue.Work(); });
    } catch (const std::system_error&) {
      break;
    }
  }
  queue.Work();
  helpers.clear();
  queue.RethrowFailure();
}
