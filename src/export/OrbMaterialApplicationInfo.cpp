#include "OrbMaterialApplicationInfo.h"

#include "KOVCheck.h"

namespace {
// The unit and the line that reports of this check have always named; log
// filters rely on them, wherever the source lives.
constexpr const char* kReportUnit = "src/OrbMaterialApplicationInfo.cpp";
constexpr int kNullApplicationReportLine = 14;
}  // namespace

// Callers never pass a null application; one that does is reported and kept, and
// the caller goes on as after any other broken invariant.
OrbMaterialApplicationInfo::OrbMaterialApplicationInfo(OrbMaterialApplication* materialApplication,
                                                       const KOV3x3Matrix* occurrenceUvTransform)
    : application(materialApplication), uvTransform(occurrenceUvTransform) {
  if (application == nullptr) Check_TRUE_Failed__("application != nullptr", kReportUnit, kNullApplicationReportLine);
}
