#pragma once
// Gantry: assertion reports. Each call reports one broken invariant on standard
// error and returns; the caller goes on. Reports are also kept in memory so that
// a caller (a test) can read what was reported.
#include <string>
#include <vector>

void Check_TRUE_Failed__(const char* condition, const char* sourceFile, int line, const char* message = nullptr);
void Check_Pointer_Failed__(const char* pointer, const char* sourceFile, int line, const char* message = nullptr);
void CheckFailure__(const char* text, const char* sourceFile, int line, const char* message = nullptr);

struct KOVCheckReport {
  std::string kind;  // "TRUE", "Pointer" or "Failure"
  std::string condition;
  std::string sourceFile;
  int line = 0;
  std::string message;
};

const std::vector<KOVCheckReport>& KOVGetCheckReports();
void KOVClearCheckReports();
// Turns the standard-error echo of reports on or off (on by default).
void KOVSetCheckEcho(bool echo);
