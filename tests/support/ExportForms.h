#pragma once
// The forms an export can write, in one table for every test that goes
// through them: where the buffer and the images go, and the main file's
// extension.
#include <string>
#include <vector>

#include "OrbGltfExportSettings.h"

namespace orbtest {

struct ExportForm {
  const char* name;
  bool writeBinary, embedBuffers, embedImages;
  const char* extension;

  std::string FileName(const std::string& stem) const { return stem + extension; }
  OrbGltfExportSettings Settings() const {
    OrbGltfExportSettings settings;
    settings.writeBinary = writeBinary;
    settings.embedBuffers = embedBuffers;
    settings.embedImages = embedImages;
    return settings;
  }
};

// .gltf with a .bin and image files beside it; with its buffer embedded; with
// its images embedded; with everything embedded; .glb with image files beside
// it; .glb with embedded images.
inline constexpr ExportForm kExportForms[] = {
    {"gltf", false, false, false, ".gltf"},
    {"embedded buffer", false, true, false, ".gltf"},
    {"embedded images", false, false, true, ".gltf"},
    {"embedded", false, true, true, ".gltf"},
    {"glb with image files", true, false, false, ".glb"},
    {"glb", true, false, true, ".glb"},
};

// The form of that name; the tests name only forms of the table.
const ExportForm& FormNamed(const std::string& name);
// The forms of those names, in that order.
std::vector<ExportForm> FormsNamed(const std::vector<std::string>& names);

}  // namespace orbtest
