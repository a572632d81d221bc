/*
 * Records failed checks. The three failure functions differ only in the kind they pass to one
 * shared routine, which prints to stderr while the echo flag is on and then appends to a single
 * list that lasts until it is cleared.
 */
#include "KOVCheck.h"

#include <cstdio>

namespace {
// Built on first use, so a check that fails during another file's static initialisation still
// finds a constructed list.
std::vector<KOVCheckReport>& reports() {
  static std::vector<KOVCheckReport> all;
  return all;
}
bool echo = true;

void report(const char* kind, const char* condition, const char* sourceFile, int line, const char* message) {
  // Null text becomes an empty string, which keeps null out of the %s arguments below.
  KOVCheckReport r{kind, condition ? condition : "", sourceFile ? sourceFile : "", line, message ? message : ""};
  if (echo)
    std::fprintf(stderr, "Check %s failed: %s (%s:%d)%s%s\n", kind, r.condition.c_str(), r.sourceFile.c_str(), line,
                 r.message.empty() ? "" : " ", r.message.c_str());
  reports().push_back(std::move(r));
}
}  // namespace

void Check_TRUE_Failed__(const char* condition, const char* sourceFile, int line, const char* message) {
  report("TRUE", condition, sourceFile, line, message);
}
void Check_Pointer_Failed__(const char* pointer, const char* sourceFile, int line, const char* message) {
  report("Pointer", pointer, sourceFile, line, message);
}
void CheckFailure__(const char* text, const char* sourceFile, int line, const char* message) {
  report("Failure", text, sourceFile, line, message);
}

const std::vector<KOVCheckReport>& KOVGetCheckReports() { return reports(); }
void KOVClearCheckReports() { reports().clear(); }
void KOVSetCheckEcho(bool on) { echo = on; }
