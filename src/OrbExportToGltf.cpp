/*
 * Public entry points of the exporter: they take the module lock, choose between writing files and
 * collecting them in memory, and leave the conversion to ExporterCore.
 */
#include "OrbExportToGltf.h"

#include "ExportOutput.h"
#include "ExporterCore.h"
#include "KOVUnicodeString.h"
#include "ModuleLock.h"

OrbGltfExportSettings::OrbGltfExportSettings() : writeBinary(false), embedImages(false), embedBuffers(false) {}

OrbGltfExportSettings& OrbGltfExportSettings::operator=(const OrbGltfExportSettings& other) {
  writeBinary = other.writeBinary;
  embedImages = other.embedImages;
  embedBuffers = other.embedBuffers;
  return *this;
}

// A named rvalue reference is an lvalue, so this calls the copy assignment above and not itself.
OrbGltfExportSettings& OrbGltfExportSettings::operator=(OrbGltfExportSettings&& other) { return *this = other; }

OrbExportToGltf::OrbExportToGltf() : support(nullptr), core(new ExporterCore()) {}

OrbExportToGltf::~OrbExportToGltf() {
  support = nullptr;
  delete core;
}

long OrbExportToGltf::Export(const KOVUnicodeString& path, KOVRep& rep, KOVSupport& exportSupport,
                             const OrbGltfExportSettings& settings) {
  const std::lock_guard<std::recursive_mutex> entry(ModuleEntryLock());
  support = &exportSupport;
  // The overload called here locks again on the same thread, which works only because the mutex is
  // recursive.
  return Export(path, rep, settings);
}

long OrbExportToGltf::Export(const KOVUnicodeString& path, KOVRep& rep, const OrbGltfExportSettings& settings) {
  const std::lock_guard<std::recursive_mutex> entry(ModuleEntryLock());
  // Cleared explicitly so that this export does not run in memory mode.
  ExportToMemoryFlag = false;
  return core->Export(path, rep, settings);
}

long OrbExportToGltf::Export(const KOVUnicodeString& path, KOVRep& rep, KOVSupport& exportSupport,
                             const OrbGltfExportSettings& settings,
                             std::map<KOVUnicodeString, std::vector<unsigned char>>& files) {
  const std::lock_guard<std::recursive_mutex> entry(ModuleEntryLock());
  support = &exportSupport;
  long result;
  {
    // The inner braces end the in-memory scope before the files are handed over. The hand-over
    // runs whatever the result code is.
    const InMemoryExportScope inMemory;
    result = core->Export(path, rep, settings);
  }
  HandOverExportedFiles(files);
  return result;
}
