/*
 * Provides the single lock that the import and export entries share.
 */
#include "ModuleLock.h"

std::recursive_mutex& ModuleEntryLock() {
  static std::recursive_mutex lock;
  return lock;
}
