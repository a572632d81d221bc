#pragma once
// One export of a host hierarchy in each output form, each output validated,
// imported again and compared with the hierarchy it came from.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ExportForms.h"
#include "GltfValidator.h"
#include "HostOccurrences.h"
#include "RoundTripCompare.h"
#include "TempDirectory.h"

class KOVRep;

namespace orbtest {

// The forms a round trip goes through: .gltf with a .bin and image files
// beside it, .gltf with everything embedded, .glb with embedded images.
extern const ExportForm kRoundTripForms[3];

struct FormOutcome {
  std::string path;  // of the output
  bool exported = false;
  bool validated = false;  // false when the validator is not installed
  ValidatorReport report;
  bool reimported = false;
  RoundTripDifferences differences;
  // Host objects alive after the export and after the second import, beyond those before.
  long leftByExport = 0, leftByImport = 0;
  // Image files beside the output with the same bytes as another (the encoder
  // gives equal pixels equal bytes): an image the export wrote twice.
  int repeatedImages = 0;
  std::string messages;  // what the export or the second import said when it failed
};

// Compares the hierarchy that came back with the one exported.
using RoundTripComparison = std::function<RoundTripDifferences(const KOVRep& second)>;

// Exports root in form as stem in directory, validates the output, imports it
// and compares what came back.
FormOutcome RoundTripForm(KOVRep& root, const ExportForm& form, const TempDirectory& directory, const std::string& stem,
                          const RoundTripComparison& compare);

// The validator warnings that the module causes on purpose, with the reason.
struct WarningOnPurpose {
  const char* code;
  const char* reason;
};
extern const WarningOnPurpose kWarningsOnPurpose[3];
// The reason for a warning on purpose, or null.
const char* WhyTheModuleWarns(const std::string& code);

// What is wrong with an outcome (nothing when all is well): an export that
// failed, host objects left alive, an image written twice, a validator error, a validator warning not
// caused on purpose, an output that does not import, and, when compared,
// round-trip differences.
//
// Errors with a code in passedOn are not faults: an invalid input's data that
// the export passes on.
std::vector<std::string> OutcomeFaults(const FormOutcome& outcome, const std::set<std::string>& passedOn,
                                       bool compared);

}  // namespace orbtest

namespace orbtest {
// The files of folder whose bytes equal those of another file there.
int RepeatedFiles(const std::filesystem::path& folder);
}  // namespace orbtest
