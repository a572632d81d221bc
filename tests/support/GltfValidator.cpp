#include "GltfValidator.h"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "ShellCommand.h"

namespace orbtest {

namespace {

const std::string kSourceDir = ORB_SOURCE_DIR;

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
  static const bool available = std::filesystem::exists(kSourceDir + "/.tools/node_modules/gltf-validator/package.json") &&
                                std::system("node --version >/dev/null 2>&1") == 0;
  return available;
}

ValidatorReport ValidateGltfFile(const std::string& path) {
  const std::string command = "node " + ShellQuoted(kSourceDir + "/scripts/validate-gltf") + " --json " + ShellQuoted(path);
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

}  // namespace orbtest
