#pragma once
#include "OrbGltfApi.h"

// How OrbExportToGltf writes its output. All three flags are false after construction.
class ORBGLTF_API OrbGltfExportSettings {
public:
  OrbGltfExportSettings();
  OrbGltfExportSettings(const OrbGltfExportSettings& other) = default;
  OrbGltfExportSettings& operator=(const OrbGltfExportSettings& other);
  OrbGltfExportSettings& operator=(OrbGltfExportSettings&& other);

  bool writeBinary;   // one binary .glb file instead of .gltf JSON text
  bool embedImages;   // images as data URIs instead of separate image files
  bool embedBuffers;  // the buffer as a data URI instead of a separate .bin file
};
