#pragma once
#include "OrbGltfApi.h"

class KOV3DBagRep;

// The root of an imported hierarchy. The record owns one reference to root and
// releases it when destroyed; a copy takes a reference of its own.
class ORBGLTF_API OrbGltfImportResult {
public:
  OrbGltfImportResult();
  ~OrbGltfImportResult();
  OrbGltfImportResult(const OrbGltfImportResult&) = delete;
  OrbGltfImportResult& operator=(const OrbGltfImportResult& other);

  KOV3DBagRep* root;
};
