/*
 * Public entry point of the importer: Open loads a glTF file, checks its required extensions and
 * converts the model into one host bag under the module lock. A false return comes before the
 * result is touched, so a failed import leaves it as it was.
 */
#include "OrbGltfReader.h"

#include <string>

#include "ImportContext.h"
#include "ImportExtensions.h"
#include "ImportLoader.h"
#include "ImportMessages.h"
#include "KOV3DBagRep.h"
#include "ModuleLock.h"

OrbGltfImportSettings::OrbGltfImportSettings() : path(nullptr), verbosity(1) {}
OrbGltfImportSettings::~OrbGltfImportSettings() = default;
OrbGltfImportSettings& OrbGltfImportSettings::operator=(const OrbGltfImportSettings& other) {
  path = other.path;
  verbosity = other.verbosity;
  return *this;
}

OrbGltfImportResult::OrbGltfImportResult() : root(nullptr) {}

OrbGltfImportResult::~OrbGltfImportResult() {
  // The result holds one counted reference to its root and gives it back here; a null root means
  // nothing was imported.
  if (root) root->Release();
  root = nullptr;
}

OrbGltfImportResult& OrbGltfImportResult::operator=(const OrbGltfImportResult& other) {
  // Taking the new reference before dropping the old one keeps the object alive when a result is
  // assigned to itself.
  if (other.root) other.root->AddRef();
  if (root) root->Release();
  root = other.root;
  return *this;
}

OrbGltfReader::OrbGltfReader() = default;
OrbGltfReader::~OrbGltfReader() = default;
OrbGltfReader& OrbGltfReader::operator=(const OrbGltfReader&) { return *this; }

namespace {
// glTF metres with Y up to host millimetres with Z up: (x, y, z) goes to
// (1000 z, 1000 x, 1000 y).
KOV4x4Matrix importRootMatrix() {
  KOV4x4Matrix m;
  m.SetComponents(KOVMathVector(0, 1000, 0), KOVMathVector(0, 0, 1000), KOVMathVector(1000, 0, 0),
                  KOVMathPoint(0, 0, 0));
  return m;
}
}  // namespace

bool OrbGltfReader::Open(OrbGltfImportResult& result, OrbGltfImportSettings& settings) {
  const std::lock_guard<std::recursive_mutex> entry(ModuleEntryLock());
  // Set before the first message, because the verbosity is shared state that outlives this call.
  ImportVerbosity = settings.verbosity;
  if (!settings.path) {
    ImportError("OrbGltfReader Error: no file path given\n");
    return false;
  }
  const std::string path = settings.path;
  tinygltf::Model model;
  if (!LoadGltfModel(model, path)) return false;
  if (!RequiredExtensionsSupported(model, path)) {
    ImportError("OrbGltfReader Error: loading gltf file '%s' failed", path.c_str());
    return false;
  }
  ImportProgress("  %zd Scenes\n", model.scenes.size());
  ImportProgress("  %zd Nodes\n", model.nodes.size());
  ImportProgress("  %zd Meshes\n", model.meshes.size());
  ImportProgress("  %zd Materials\n", model.materials.size());

  ImportContext context;
  context.root = KOV3DBagRep::CreateRep();
  // The order follows glTF's references: materials use images, meshes use materials, and nodes use
  // meshes.
  context.ConvertImages(model);
  context.ConvertMaterials(model);
  context.ConvertMeshes(model);
  context.ConvertNodeHierarchy(model);
  // Units and axes change once, at the root, so the point (1, 2, 3) in metres ends up at (3000,
  // 1000, 2000) in millimetres.
  context.root->SetMatrix(importRootMatrix());
  result.root = context.root;
  context.ReleaseAll();
  return true;
}
