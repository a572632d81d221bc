/*
 * Prints import messages to stderr: errors at any verbosity, warnings from level 1 and progress
 * from level 2, so the initial level hides progress only.
 */
#include "ImportMessages.h"

#include <cstdarg>
#include <cstdio>

int ImportVerbosity = 1;

namespace {
// The caller starts and ends the argument list, which can be printed only once.
void printAtLevel(int level, const char* format, va_list arguments) {
  if (ImportVerbosity >= level) std::vfprintf(stderr, format, arguments);
}
}  // namespace

void ImportError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
}

void ImportWarning(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  printAtLevel(1, format, arguments);
  va_end(arguments);
}

void ImportProgress(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  printAtLevel(2, format, arguments);
  va_end(arguments);
}
