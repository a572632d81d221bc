#pragma once
// Exports a host scene to glTF 2.0.
//
// One exporter object serves one export: construct it, call one Export, destroy
// it; a second Export on the same object fails. Export returns 0 on success and
// the 32-bit status 0x80004005 (negative) on failure: nothing to export, or a
// file that could not be written. It prints one line on standard output:
// "writing glTF succeeded: <path>" or "writing glTF failed: <path>".
// The caller keeps ownership of the rep and support; the exporter takes no
// reference to them. Calls into the module from several threads take turns.
#include <map>
#include <vector>

#include "OrbGltfApi.h"
#include "OrbGltfExportSettings.h"

class KOVUnicodeString;
class KOVRep;
class KOVSupport;
class ExporterCore;

class ORBGLTF_API OrbExportToGltf {
public:
  OrbExportToGltf();
  ~OrbExportToGltf();
  OrbExportToGltf(const OrbExportToGltf&) = delete;
  OrbExportToGltf& operator=(const OrbExportToGltf&) = delete;

  // Writes path (.gltf, or .glb with settings.writeBinary) and, as the settings
  // ask, a .bin buffer and image files beside it.
  long Export(const KOVUnicodeString& path, KOVRep& rep, KOVSupport& support, const OrbGltfExportSettings& settings);
  long Export(const KOVUnicodeString& path, KOVRep& rep, const OrbGltfExportSettings& settings);
  // Writes nothing but image files: the document and buffer files that a file
  // export would write come back in files, keyed by their paths (the map is
  // replaced as a whole, and left empty when the export fails).
  long Export(const KOVUnicodeString& path, KOVRep& rep, KOVSupport& support, const OrbGltfExportSettings& settings,
              std::map<KOVUnicodeString, std::vector<unsigned char>>& files);

private:
  KOVSupport* support;
  ExporterCore* core;
};
