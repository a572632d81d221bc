#pragma once
// The one lock that every entry of the module holds for its whole run: the
// in-memory export's flag and file map and the import's verbosity are
// process-wide, so calls from several threads take turns. A call made again on
// the thread that holds it (from a host callback) is not blocked.
#include <mutex>

std::recursive_mutex& ModuleEntryLock();
