#pragma once
// The working set of one export: the glTF model under construction, the
// texture and material translators, the geometry cache keyed by geometry hash,
// and one mesh node per reported occurrence, in report order.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <tiny_gltf.h>

#include "BufferSegments.h"
#include "ExportMeshNode.h"
#include "GeometryBuffer.h"
#include "MaterialTranslator.h"
#include "TextureTranslator.h"

class ExportDocument {
public:
  ExportDocument();
  ~ExportDocument();
  ExportDocument(const ExportDocument&) = delete;
  ExportDocument& operator=(const ExportDocument&) = delete;

  // The document keeps the node; the pointer stays valid as long as the document.
  ExportMeshNode* AddMeshNode();
  std::vector<std::unique_ptr<ExportMeshNode>>& GetMeshNodes() { return meshNodes; }

  std::unique_ptr<tinygltf::Model> model;
  TextureTranslator textureTranslator;
  MaterialTranslator materialTranslator;
  // The kept buffers of each translated geometry, in primitive order; entries
  // are never removed.
  std::unordered_map<uint64_t, std::vector<GeometryBuffer>> geometryCache;
  std::vector<std::unique_ptr<ExportMeshNode>> meshNodes;
  // The bytes of the model's buffer, which the model itself does not hold.
  BufferSegments buffer;
};
