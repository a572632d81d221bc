#pragma once
// The host's assertion reports in tests.
#include <string>

#include "KOVCheck.h"

namespace orbtest {

// Silences and clears the reports while it lives; clears them again at the end.
class QuietCheckReports {
public:
  QuietCheckReports();
  ~QuietCheckReports();
  QuietCheckReports(const QuietCheckReports&) = delete;
  QuietCheckReports& operator=(const QuietCheckReports&) = delete;
};

// report is of the kind ("TRUE", "Pointer", "Failure") with the condition,
// naming the unit (as "src/SurfacicProxy") and the line, without message.
void ExpectReport(const KOVCheckReport& report, const std::string& kind, const std::string& condition,
                  const std::string& unit, int line);

}  // namespace orbtest
