#include "ImportExtensions.h"

#include <algorithm>
#include <iterator>

#include "ImportMessages.h"

namespace {
// Everything else that a document may require changes what it shows (or how
// its data is stored) in a way that this import would get wrong.
constexpr const char* kSupportedExtensions[] = {
    "KHR_materials_clearcoat", "KHR_materials_sheen",   "KHR_materials_specular", "KHR_materials_transmission",
    "KHR_materials_volume",    "KHR_mesh_quantization", "KHR_texture_transform",
};
}  // namespace

bool IsSupportedExtension(const std::string& name) {
  return std::any_of(std::begin(kSupportedExtensions), std::end(kSupportedExtensions),
                     [&name](const char* supported) { return name == supported; });
}

bool RequiredExtensionsSupported(const tinygltf::Model& model, const std::string& path) {
  bool supported = true;
  for (const std::string& name : model.extensionsRequired) {
    if (IsSupportedExtension(name)) continue;
    ImportError("OrbGltfReader Error: '%s' requires the extension %s, which the import does not support\n",
                path.c_str(), name.c_str());
    supported = false;
  }
  return supported;
}
