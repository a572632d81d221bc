#include "RoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ImportRun.h"
#include "KOVSupport.h"
#include "KOVUnicodeString.h"
#include "OrbExportToGltf.h"

namespace orbtest {

const char* const kNonTrsMatrix = "NODE_MATRIX_NON_TRS";

const ExportForm kExportForms[3] = {
    {"gltf", false, false, false, ".gltf"},
    {"embedded", false, true, true, ".gltf"},
    {"glb", true, false, true, ".glb"},
};

const WarningOnPurpose kWarningsOnPurpose[3] = {
    {"DATA_URI_GLB", "a .glb with embedded images carries them as data URIs, as a .gltf does"},
    {"MESH_PRIMITIVE_GENERATED_TANGENT_SPACE",
     "the export writes no tangents (host buffers have none), so a normal texture relies on generated ones"},
    {"KHR_MATERIALS_VOLUME_DOUBLE_SIDED", "every material the export translates is double-sided"},
};

namespace {

// The JSON of a written .gltf or .glb file.
nlohmann::json documentOf(const std::string& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0)
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  uint32_t length;
  std::memcpy(&length, bytes.data() + 12, 4);
  const std::size_t end = 20 + std::min<std::size_t>(length, bytes.size() - 20);
  return nlohmann::json::parse(bytes.begin() + 20, bytes.begin() + end, nullptr, false);
}

// A matrix decomposes into translation, rotation and scale when its last row
// is (0, 0, 0, 1) and the images of the axes are non-zero and orthogonal.
bool decomposable(const std::vector<double>& m) {
  if (m.size() != 16 || m[3] != 0 || m[7] != 0 || m[11] != 0 || m[15] != 1) return false;
  const auto dot = [&m](int a, int b) {
    return m[4 * a] * m[4 * b] + m[4 * a + 1] * m[4 * b + 1] + m[4 * a + 2] * m[4 * b + 2];
  };
  for (int a = 0; a < 3; ++a) {
    if (dot(a, a) == 0) return false;
    for (int b = a + 1; b < 3; ++b)
      if (std::fabs(dot(a, b)) > 1e-6 * std::sqrt(dot(a, a) * dot(b, b))) return false;
  }
  return true;
}

bool nodeMatricesDecomposable(const std::string& path) {
  const nlohmann::json document = documentOf(path);
  if (!document.is_object()) return false;
  for (const nlohmann::json& node : document.value("nodes", nlohmann::json::array()))
    if (node.contains("matrix") && !decomposable(node["matrix"].get<std::vector<double>>())) return false;
  return true;
}

bool hasCode(const std::vector<std::string>& codes, const std::string& code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool exportAs(KOVRep& root, const ExportForm& form, const std::string& path, std::string& messages) {
  OrbGltfExportSettings settings;
  settings.writeBinary = form.writeBinary;
  settings.embedBuffers = form.embedBuffers;
  settings.embedImages = form.embedImages;
  KOVSupport support;
  OrbExportToGltf exporter;
  testing::internal::CaptureStdout();
  const long status = exporter.Export(KOVUnicodeString(path.c_str()), root, support, settings);
  messages = testing::internal::GetCapturedStdout();
  return status == 0;
}
}  // namespace

FormOutcome RoundTripForm(KOVRep& root, const ExportForm& form, const TempDirectory& directory, const std::string& stem,
                          const RoundTripComparison& compare) {
  FormOutcome outcome;
  std::filesystem::create_directory(directory.path() / form.name);
  const std::string path = directory.File(std::string(form.name) + "/" + stem + form.extension);
  long before = KOVBaseUnknown::GetLiveObjectCount();
  outcome.exported = exportAs(root, form, path, outcome.messages);
  outcome.leftByExport = KOVBaseUnknown::GetLiveObjectCount() - before;
  if (!outcome.exported) return outcome;
  if (ValidatorAvailable()) {
    outcome.validated = true;
    outcome.report = ValidateGltfFile(path);
    if (hasCode(outcome.report.errorCodes, kNonTrsMatrix))
      outcome.nodeMatricesDecomposable = nodeMatricesDecomposable(path);
  }
  before = KOVBaseUnknown::GetLiveObjectCount();
  {
    const fixture::ImportRun second(path, 0);
    outcome.reimported = second.ok;
    outcome.messages = second.messages;
    if (second.ok) outcome.differences = compare(second.Root());
  }
  outcome.leftByImport = KOVBaseUnknown::GetLiveObjectCount() - before;
  return outcome;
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
  if (outcome.validated && !outcome.report.ran) faults.push_back(outcome.report.text);
  for (const std::string& code : outcome.report.errorCodes)
    if (!passedOn.count(code) && !(code == kNonTrsMatrix && outcome.nodeMatricesDecomposable)) {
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
