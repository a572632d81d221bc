#pragma once
// One reported occurrence of a surfacic rep; it becomes at most one glTF node.
// The occurrence translation fills it, the document assembly reads it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PrimitiveRecord.h"

class ExportDocument;
class OrbMaterialApplication;

class ExportMeshNode {
public:
  explicit ExportMeshNode(ExportDocument* document);

  // Appends {geometryIndex, color, the colour's glTF material}. The colour
  // material is made even when the primitive gets another material later.
  void AddPrimitive(int32_t geometryIndex, uint32_t color);
  // index must be below the number of records.
  PrimitiveRecord& GetPrimitive(std::size_t index) { return primitives[index]; }
  void SetPrimitiveMaterial(std::size_t index, int32_t material) { primitives[index].material = material; }
  // m is column-major in host units; the translation (12 to 14) is stored in
  // metres. Double precision, so that far placements stay where they are.
  void SetTransform(const double m[16]);

  ExportDocument* document;  // the owner, not owned
  std::vector<PrimitiveRecord> primitives;
  uint64_t geometryHash = 0;
  double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  bool included = true;
  OrbMaterialApplication* inheritedApplication = nullptr;  // not owned, no reference taken
};
