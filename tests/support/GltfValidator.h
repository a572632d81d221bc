#pragma once
// Runs the Khronos glTF validator (scripts/validate-gltf) on a written file.
#include <set>
#include <string>
#include <vector>

namespace orbtest {

struct ValidatorReport {
  int errors = 0;
  int warnings = 0;
  int infos = 0;
  int hints = 0;
  std::vector<std::string> errorCodes;
  std::vector<std::string> warningCodes;
  // One line per error and warning ("error CODE at /pointer: message"), for
  // assertion messages; the validator's own complaint when it did not run.
  std::string text;
  // False when the validator could not produce a report (missing tool, file
  // unreadable or not glTF at all).
  bool ran = false;
};

// True when node and the validator installed by scripts/setup.sh are there;
// tests that validate skip otherwise.
bool ValidatorAvailable();

// Validates path, resolving its buffers and images beside it.
ValidatorReport ValidateGltfFile(const std::string& path);

// Fails the calling test unless the validator ran on path and found no error
// and no warning but allowedWarnings (codes). Callers skip first when the
// validator is not available.
void ExpectValidGltf(const std::string& path, const std::set<std::string>& allowedWarnings = {});

}  // namespace orbtest
