#pragma once
// Runs independent tasks side by side on a pool of threads that lives only for
// one call: as many threads as the machine has, never more than there are
// tasks, and none at all for a single task.
#include <cstddef>
#include <functional>

// Calls task(i) once for every i in [0, count) and returns when all have
// returned. The first exception a task throws is rethrown here, after every
// thread has stopped; the tasks not yet started are then skipped.
void RunOnBoundedPool(std::size_t count, const std::function<void(std::size_t)>& task);
