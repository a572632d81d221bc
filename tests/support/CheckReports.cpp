/*
 * Mutes the host's check reports and empties their list for the lifetime of a guard, and compares
 * a report field by field.
 */
#include "CheckReports.h"

#include <gtest/gtest.h>

namespace orbtest {

QuietCheckReports::QuietCheckReports() {
  KOVSetCheckEcho(false);
  KOVClearCheckReports();
}

QuietCheckReports::~QuietCheckReports() {
  // Echo goes on regardless of its earlier state, so an inner guard would end an outer one's
  // silence.
  KOVSetCheckEcho(true);
  KOVClearCheckReports();
}

void ExpectReport(const KOVCheckReport& report, const std::string& kind, const std::string& condition,
                  const std::string& unit, int line) {
  EXPECT_EQ(report.kind, kind);
  EXPECT_EQ(report.condition, condition);
  EXPECT_EQ(report.sourceFile, unit);
  EXPECT_EQ(report.line, line);
  EXPECT_EQ(report.message, "");
}

}  // namespace orbtest
