/*
 * Runs the validator script through node as a shell command and turns the JSON it prints into a
 * ValidatorReport. The counts come from the summary in the issues object, while the code lists and
 * the text are gathered from its messages. Output that is no such report leaves ran false and puts
 * the command in text.
 */
#include "GltfValidator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "ShellCommand.h"

namespace {

const std::string kSourceDir = ORB_SOURCE_DIR;

// Severity 0 is an error and 1 a warning. Other messages, and those with no severity (read as -1),
// are passed over, so infos and hints show up only in the counts.
void ReadMessages(const nlohmann::json& messages, ValidatorReport& report) {
  static const char* const kSeverityNames[] = {"error", "warning"};
  for (const nlohmann::json& message : messages) {
    const int severity = message.value("severity", -1);
    if (severity != 0 && severity != 1) {
      continue;
    }
    const std::string code = message.value("code", "");
    (severity == 0 ? report.errorCodes : report.warningCodes).push_back(code);
    report.text += std::string(kSeverityNames[severity]) + " " + code + " at " + message.value("pointer", "") + ": " +
                   message.value("message", "") + "\n";
  }
}

}  // namespace

bool ValidatorAvailable() {
  // Worked out once per process and remembered. The shell is started only when the package file
  // exists.
  static const bool available = std::filesystem::exists(kSourceDir + "/.tools/node_modules/gltf-validator/package.json") &&
                                std::system("node --version >/dev/null 2>&1") == 0;
  return available;
}

namespace {
// node reads its arguments as UTF-8: a file whose name may not be is handed
// over through a link with an ASCII name beside it, so that its uris still
// resolve in its own folder.
class AsciiName {
public:
  explicit AsciiName(const std::string& path) : path_(path) {
    const std::filesystem::path file(path);
    const std::string name = file.filename().string();
    // Only the file name is tested, not its folders. On this return link_ stays empty, which tells
    // the destructor that there is nothing to remove.
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return;
    link_ = file.parent_path() / ("validated-link" + file.extension().string());
    std::error_code ignored;
    // A link left by an earlier run would make the creation below fail.
    std::filesystem::remove(link_, ignored);
    std::filesystem::create_hard_link(file, link_, ignored);
    path_ = link_.string();
  }
  ~AsciiName() {
    std::error_code ignored;
    if (!link_.empty()) std::filesystem::remove(link_, ignored);
  }
  // A copy would remove the link while the other object still names it.
  AsciiName(const AsciiName&) = delete;
  AsciiName& operator=(const AsciiName&) = delete;
  const std::string& path() const { return path_; }

private:
  std::string path_;
  std::filesystem::path link_;
};
}  // namespace

ValidatorReport ValidateGltfFile(const std::string& path) {
  // Has to live until the command has finished, since its destructor removes the link that node
  // reads.
  const AsciiName file(path);
  const std::string command =
      "node " + ShellQuoted(kSourceDir + "/scripts/validate-gltf") + " --json " + ShellQuoted(file.path());
  // With exceptions turned off, unparsable output becomes a discarded value. That is not an
  // object, so it ends in the branch below like any other output without issues.
  const nlohmann::json json = nlohmann::json::parse(RunShellCommand(command).output, nullptr, false);
  ValidatorReport report;
  if (!json.is_object() || !json.contains("issues")) {
    report.text = "no validator report (its complaint is on standard error): " + command + "\n";
    return report;
  }
  const nlohmann::json& issues = json.at("issues");
  report.ran = true;
  report.errors = issues.value("numErrors", 0);
  report.warnings = issues.value("numWarnings", 0);
  report.infos = issues.value("numInfos", 0);
  report.hints = issues.value("numHints", 0);
  ReadMessages(issues.value("messages", nlohmann::json::array()), report);
  return report;
}
