/*
 * Takes a host hierarchy through one output form and back: RoundTripForm exports it, validates the
 * output where the validator is installed, imports it again and hands the second hierarchy to the
 * caller's comparison. What happens is gathered in a FormOutcome, which OutcomeFaults later turns
 * into readable faults. A failed export ends both early, because the later fields then still hold
 * their defaults, and reimported = false would read as a second fault.
 */
#include "RoundTrip.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ImportRun.h"
#include "KOVSupport.h"
#include "KOVUnicodeString.h"
#include "OrbExportToGltf.h"

namespace orbtest {

const ExportForm kRoundTripForms[3] = {FormNamed("gltf"), FormNamed("embedded"), FormNamed("glb")};

const WarningOnPurpose kWarningsOnPurpose[3] = {
    {"DATA_URI_GLB", "a .glb with embedded images carries them as data URIs, as a .gltf does"},
    {"MESH_PRIMITIVE_GENERATED_TANGENT_SPACE",
     "the export writes no tangents (host buffers have none), so a normal texture relies on generated ones"},
    {"KHR_MATERIALS_VOLUME_DOUBLE_SIDED", "every material the export translates is double-sided"},
};

namespace {

// Whatever is written to stdout during Export becomes the messages. GoogleTest allows one stdout
// capture at a time, so a caller must not be capturing already.
bool exportAs(KOVRep& root, const ExportForm& form, const std::string& path, std::string& messages) {
  KOVSupport support;
  OrbExportToGltf exporter;
  testing::internal::CaptureStdout();
  const long status = exporter.Export(KOVUnicodeString(path.c_str()), root, support, form.Settings());
  messages = testing::internal::GetCapturedStdout();
  return status == 0;
}
}  // namespace

FormOutcome RoundTripForm(KOVRep& root, const ExportForm& form, const TempDirectory& directory, const std::string& stem,
                          const RoundTripComparison& compare) {
  FormOutcome outcome;
  // The .gltf forms share stem and extension, so a folder for each form keeps them from
  // overwriting each other. It also limits the search for repeated images to this form's files.
  std::filesystem::create_directory(directory.path() / form.name);
  const std::string path = directory.File(std::string(form.name) + "/" + stem + form.extension);
  outcome.path = path;
  long before = KOVBaseUnknown::GetLiveObjectCount();
  outcome.exported = exportAs(root, form, path, outcome.messages);
  outcome.leftByExport = KOVBaseUnknown::GetLiveObjectCount() - before;
  if (!outcome.exported) return outcome;
  outcome.repeatedImages = RepeatedFiles(directory.path() / form.name);
  if (ValidatorAvailable()) {
    outcome.validated = true;
    outcome.report = ValidateGltfFile(path);
  }
  // Counted afresh, so that objects left by the export are not charged to the import as well.
  before = KOVBaseUnknown::GetLiveObjectCount();
  {
    // The inner block destroys the second import before the objects are counted again. The
    // comparison must therefore not keep anything that belongs to second.Root().
    const ImportRun second(path, 0);
    outcome.reimported = second.ok;
    outcome.messages = second.messages;
    if (second.ok) outcome.differences = compare(second.Root());
  }
  outcome.leftByImport = KOVBaseUnknown::GetLiveObjectCount() - before;
  return outcome;
}

int RepeatedFiles(const std::filesystem::path& folder) {
  // Insertion fails for bytes already seen, so the first of a group is not counted: three equal
  // files give 2. Subfolders are not entered.
  std::set<std::vector<unsigned char>> contents;
  int repeated = 0;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file() && !contents.insert(ReadFileBytes(entry.path())).second) ++repeated;
  return repeated;
}

const char* WhyTheModuleWarns(const std::string& code) {
  for (const WarningOnPurpose& warning : kWarningsOnPurpose)
    if (code == warning.code) return warning.reason;
  return nullptr;
}

std::vector<std::string> OutcomeFaults(const FormOutcome& outcome, const std::set<std::string>& passedOn,
                                       bool compared) {
  if (!outcome.exported) return {"export failed: " + outcome.messages};
  std::vector<std::string> faults;
  if (outcome.leftByExport != 0)
    faults.push_back(std::to_string(outcome.leftByExport) + " host objects left by the export");
  if (outcome.repeatedImages != 0)
    faults.push_back(std::to_string(outcome.repeatedImages) + " image files repeat another's bytes");
  if (outcome.validated && !outcome.report.ran) faults.push_back(outcome.report.text);
  // Each fault carries the whole report text, so the first code that is not passed on is enough;
  // the warnings below stop in the same way.
  for (const std::string& code : outcome.report.errorCodes)
    if (!passedOn.count(code)) {
      faults.push_back("validator error " + code + ":\n" + outcome.report.text);
      break;
    }
  for (const std::string& code : outcome.report.warningCodes)
    if (!WhyTheModuleWarns(code)) {
      faults.push_back("validator warning " + code + ":\n" + outcome.report.text);
      break;
    }
  if (!outcome.reimported) faults.push_back("the output does not import: " + outcome.messages);
  if (outcome.leftByImport != 0)
    faults.push_back(std::to_string(outcome.leftByImport) + " host objects left by the import");
  if (compared && outcome.differences.count > 0) {
    std::string text = std::to_string(outcome.differences.count) + " round-trip differences:";
    for (const std::string& line : outcome.differences.lines) text += "\n  " + line;
    faults.push_back(text);
  }
  return faults;
}

}  // namespace orbtest
