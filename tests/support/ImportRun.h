#pragma once
// One import through the exported reader, with its standard error captured.
// Header only: the tests that include it link the module themselves.
#include <gtest/gtest.h>

#include <string>

#include "KOV3DBagRep.h"
#include "OrbGltfReader.h"

namespace orbtest {

struct ImportRun {
  ImportRun(const char* path, int verbosity) {
    OrbGltfImportSettings settings;
    settings.path = path;
    settings.verbosity = verbosity;
    testing::internal::CaptureStderr();
    ok = OrbGltfReader().Open(result, settings);
    messages = testing::internal::GetCapturedStderr();
  }
  explicit ImportRun(const std::string& path, int verbosity = 1) : ImportRun(path.c_str(), verbosity) {}

  bool Says(const std::string& text) const { return messages.find(text) != std::string::npos; }
  KOV3DBagRep& Root() const { return *result.root; }

  OrbGltfImportResult result;
  bool ok = false;
  std::string messages;
};

}  // namespace orbtest
