/*
 * Fills a mesh node with primitives and a matrix, resolving each colour to a material through the
 * owning document.
 */
#include "ExportMeshNode.h"

#include "ExportDocument.h"

ExportMeshNode::ExportMeshNode(ExportDocument* owner) : document(owner) {}

void ExportMeshNode::AddPrimitive(int32_t geometryIndex, uint32_t color) {
  primitives.push_back({geometryIndex, color, document->materialTranslator.GetColorMaterial(color)});
}

void ExportMeshNode::SetTransform(const double m[16]) {
  for (int i = 0; i < 16; ++i) matrix[i] = m[i];
  // Only the translation is scaled: 2500 becomes 2.5.
  for (int i = 12; i < 15; ++i) matrix[i] = m[i] * 0.001;
}
