// The module against files written by others: every glTF file of Debian's
// assimp test models and of the shared samples is imported; each one that
// loads is exported in every output form, and each output is validated,
// imported again and compared with the first import.
//
// The files are dealt out to shards, one ctest case each, so that ctest runs
// them side by side. A shard prints its rows of the sweep table and, when
// ORB_SWEEP_TABLE_DIR names a folder, writes them there as shard-N.tsv
// (scripts/sweep.sh runs every shard and prints the whole table).
//
// A file that fails to load passes when it fails cleanly. A file that loads
// fails the sweep on a failed export, a validator error, a warning the module
// does not cause on purpose, an output that does not import, or host objects
// left alive; when the file itself is valid glTF, also on any round-trip
// difference. Files broken on purpose may differ after the round trip: the
// table shows how much.
//
// A round trip repeats a loss of the first import unchanged, so each output is
// also judged against the original file, both seen through the tests' own
// reference reader (ReferenceCompare.h), and so is the first import's geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ImportRun.h"
#include "ReferenceCompare.h"
#include "RoundTrip.h"

namespace {
namespace fs = std::filesystem;
using namespace orbtest;

constexpr int kShards = 16;
// Larger files are listed but not swept, so that a big sample added later
// cannot stretch the sweep beyond its time: the largest today (3.7 MB with
// five 2048 x 2048 images) takes about 20 s, 80 s under the sanitizers, most
// of it in PNG encoding.
constexpr std::uintmax_t kLargestSwept = std::uintmax_t(32) << 20;

struct SweptFile {
  fs::path path;
  std::string name;  // the corpus's label, then the path inside it
  std::uintmax_t bytes = 0;
};

// The file with the files beside it, which a .gltf may name.
std::uintmax_t bytesOf(const fs::path& path) {
  if (path.extension() == ".glb") return fs::file_size(path);
  std::uintmax_t bytes = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path()))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

std::vector<SweptFile> sweptFiles() {
  const std::pair<fs::path, const char*> corpora[] = {{"/usr/share/assimp/models/glTF2", "assimp"},
                                                      {fs::path(ORB_SHARED_DIR) / "samples", "samples"}};
  std::vector<SweptFile> files;
  for (const auto& [folder, label] : corpora) {
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".gltf" || extension == ".glb"))
        files.push_back({entry.path(), std::string(label) + "/" + fs::relative(entry.path(), folder).string(),
                         bytesOf(entry.path())});
    }
  }
  std::sort(files.begin(), files.end(), [](const SweptFile& a, const SweptFile& b) { return a.name < b.name; });
  return files;
}

// The files of one shard: the largest go first, each to the shard with the
// fewest bytes so far, so that the big files spread over the shards.
std::vector<SweptFile> shardFiles(std::vector<SweptFile> files, int shard) {
  std::stable_sort(files.begin(), files.end(),
                   [](const SweptFile& a, const SweptFile& b) { return a.bytes > b.bytes; });
  std::vector<std::uintmax_t> load(kShards, 0);
  std::vector<SweptFile> mine;
  for (SweptFile& file : files) {
    const auto lightest = std::min_element(load.begin(), load.end());
    *lightest += std::min(file.bytes, kLargestSwept) + 1;
    if (lightest - load.begin() == shard) mine.push_back(std::move(file));
  }
  std::sort(mine.begin(), mine.end(), [](const SweptFile& a, const SweptFile& b) { return a.name < b.name; });
  return mine;
}

struct Row {
  std::string name;
  std::string loaded = "no";
  std::string input = "-";  // the validator's errors on the input file
  std::size_t occurrences = 0, triangles = 0;
  std::string validator[3] = {"-", "-", "-"};  // errors/warnings of each output form
  std::set<std::string> issues;                // the codes of the outputs' errors and warnings
  std::size_t differences = 0;
  std::size_t againstOriginal = 0;  // differences from the original file, seen through the reference reader
  std::string firstDifference = "-";
  std::map<std::string, std::size_t> knownLosses;
  double seconds = 0;
  bool inputValid = true;
  bool inputErrorsPassedOn = false;  // an output has errors that come from the input
  std::vector<std::string> faults;

  std::string Verdict() const {
    if (!faults.empty()) return "FAIL";
    if (loaded.starts_with("skipped")) return "not swept";
    if (loaded != "yes") return "fails cleanly";
    if (occurrences == 0) return "nothing to export";
    if (differences + againstOriginal > 0) return "differs (invalid input)";
    return inputErrorsPassedOn ? "ok, input errors passed on" : "ok";
  }
};

// The input's own validator report; without the validator, a report of none.
ValidatorReport validateInput(const SweptFile& file, Row& row) {
  if (!ValidatorAvailable()) {
    ValidatorReport none;
    none.ran = true;
    return none;
  }
  const ValidatorReport report = ValidateGltfFile(file.path.string());
  row.input = report.ran ? std::to_string(report.errors) + " errors" : "unreadable";
  return report;
}

// The errors of an invalid input that its export passes on, with those each brings along.
std::set<std::string> passedOnErrors(const ValidatorReport& input) {
  std::set<std::string> codes(input.errorCodes.begin(), input.errorCodes.end());
  // Positions that are not finite give bounds that JSON writes as null.
  if (codes.count("ACCESSOR_INVALID_FLOAT")) codes.insert("ARRAY_TYPE_MISMATCH");
  return codes;
}

// Differences from the original; a valid file fails on any.
void judgeAgainstOriginal(const RoundTripDifferences& differences, const std::string& what, Row& row) {
  row.againstOriginal += differences.count;
  for (const auto& [loss, count] : differences.knownLosses) row.knownLosses[loss] += count;
  if (differences.count == 0) return;
  if (row.firstDifference == "-") row.firstDifference = what + " against the original: " + differences.lines[0];
  if (!row.inputValid) return;
  std::string text = what + ": " + std::to_string(differences.count) + " differences from the original file:";
  for (const std::string& line : differences.lines) text += "\n  " + line;
  row.faults.push_back(text);
}

// What the reference reader sees of the original, and the first import's
// triangles against it.
ReferenceScene readOriginal(const SweptFile& file, const std::vector<Occurrence>& first, Row& row) {
  ReferenceScene original = ReadReferenceScene(file.path.string());
  if (!original.loaded) {
    RoundTripDifferences unread;
    unread.Add("the reference reader cannot load it: " + original.error);
    judgeAgainstOriginal(unread, "reference", row);
    return original;
  }
  judgeAgainstOriginal(CompareImportWithFile(original, first), "import", row);
  return original;
}

void sweepLoaded(KOV3DBagRep& root, const SweptFile& file, Row& row) {
  const std::vector<Occurrence> first = FlattenOccurrences(root);
  row.occurrences = first.size();
  row.triangles = TriangleCount(first);
  const ValidatorReport input = validateInput(file, row);
  row.inputValid = input.ran && input.errors == 0;
  const std::set<std::string> passedOn = passedOnErrors(input);
  if (first.empty()) return;
  const ReferenceScene original = readOriginal(file, first, row);
  const TempDirectory directory;
  for (int f = 0; f < 3; ++f) {
    const FormOutcome outcome =
        RoundTripForm(root, kRoundTripForms[f], directory, file.path.stem().string(),
                      [&first](const KOVRep& second) { return CompareRoundTrip(first, FlattenOccurrences(second)); });
    if (outcome.validated)
      row.validator[f] = std::to_string(outcome.report.errors) + "/" + std::to_string(outcome.report.warnings);
    row.issues.insert(outcome.report.errorCodes.begin(), outcome.report.errorCodes.end());
    for (const std::string& code : outcome.report.errorCodes) row.inputErrorsPassedOn |= passedOn.count(code) > 0;
    row.issues.insert(outcome.report.warningCodes.begin(), outcome.report.warningCodes.end());
    row.differences += outcome.differences.count;
    for (const auto& [loss, count] : outcome.differences.knownLosses) row.knownLosses[loss] += count;
    if (row.firstDifference == "-" && !outcome.differences.lines.empty())
      row.firstDifference = std::string(kRoundTripForms[f].name) + ": " + outcome.differences.lines[0];
    for (const std::string& fault : OutcomeFaults(outcome, passedOn, row.inputValid))
      row.faults.push_back(std::string(kRoundTripForms[f].name) + ": " + fault);
    if (outcome.exported && original.loaded)
      judgeAgainstOriginal(CompareWithOriginal(original, ReadReferenceScene(outcome.path)), kRoundTripForms[f].name, row);
  }
}

Row sweep(const SweptFile& file) {
  const auto start = std::chrono::steady_clock::now();
  Row row;
  row.name = file.name;
  if (file.bytes > kLargestSwept) {
    row.loaded = "skipped: over " + std::to_string(kLargestSwept >> 20) + " MiB";
    return row;
  }
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  {
    const orbtest::ImportRun first(file.path.string(), 0);
    if (first.ok) {
      row.loaded = "yes";
      sweepLoaded(first.Root(), file, row);
    }
  }
  if (const long left = KOVBaseUnknown::GetLiveObjectCount() - before)
    row.faults.push_back(std::to_string(left) + " host objects left by the first import");
  row.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return row;
}

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Messages may hold line breaks and tabs, which would break the table.
std::string oneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
  return text;
}

std::vector<std::string> cells(const Row& row) {
  std::string issues, losses;
  for (const std::string& code : row.issues) issues += (issues.empty() ? "" : ",") + code;
  for (const auto& [loss, count] : row.knownLosses)
    losses += (losses.empty() ? "" : ",") + loss + " x" + std::to_string(count);
  return {row.name,
          row.loaded,
          row.input,
          std::to_string(row.occurrences),
          std::to_string(row.triangles),
          row.validator[0],
          row.validator[1],
          row.validator[2],
          issues.empty() ? "-" : issues,
          std::to_string(row.differences),
          std::to_string(row.againstOriginal),
          losses.empty() ? "-" : losses,
          row.Verdict(),
          seconds(row.seconds),
          oneLine(row.firstDifference)};
}

const std::vector<std::string> kHeader = {"file",          "loaded",      "input",           "occurrences",
                                          "triangles",     "gltf e/w",    "embedded e/w",    "glb e/w",
                                          "output issues", "differences", "vs original",     "known losses",
                                          "verdict",       "seconds",     "first difference"};

void printTable(const std::vector<Row>& rows) {
  std::vector<std::vector<std::string>> table = {kHeader};
  for (const Row& row : rows) table.push_back(cells(row));
  std::vector<std::size_t> widths(kHeader.size(), 0);
  for (const auto& line : table)
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
  std::ostringstream text;
  for (const auto& line : table) {
    for (std::size_t c = 0; c < line.size(); ++c)
      text << line[c] << std::string(c + 1 < line.size() ? widths[c] - line[c].size() + 2 : 0, ' ');
    text << '\n';
  }
  std::printf("%s", text.str().c_str());
}

void writeTable(const std::vector<Row>& rows, int shard) {
  const char* folder = std::getenv("ORB_SWEEP_TABLE_DIR");
  if (!folder) return;
  std::ofstream file(fs::path(folder) / ("shard-" + std::to_string(shard) + ".tsv"));
  const auto writeLine = [&file](const std::vector<std::string>& line) {
    for (std::size_t c = 0; c < line.size(); ++c) file << line[c] << (c + 1 < line.size() ? '\t' : '\n');
  };
  writeLine(kHeader);
  for (const Row& row : rows) writeLine(cells(row));
}

class ConformanceSweep : public testing::TestWithParam<int> {};

TEST_P(ConformanceSweep, EveryFileLoadsOrFailsCleanlyAndRoundTrips) {
  const std::vector<SweptFile> files = sweptFiles();
  if (files.empty()) GTEST_SKIP() << "neither the assimp test models nor the shared samples are there";
  // Without the validator, files that are broken on purpose cannot be told
  // from sound ones, and every output would go unchecked.
  if (!ValidatorAvailable()) GTEST_SKIP() << "the glTF validator is not installed (scripts/setup.sh)";
  std::vector<Row> rows;
  for (const SweptFile& file : shardFiles(files, GetParam())) {
    rows.push_back(sweep(file));
    for (const std::string& fault : rows.back().faults) ADD_FAILURE() << file.path.string() << "\n" << fault;
  }
  printTable(rows);
  writeTable(rows, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Shards, ConformanceSweep, testing::Range(0, kShards));
}  // namespace
