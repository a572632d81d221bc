#include "ExportDocument.h"

ExportDocument::ExportDocument()
    : model(std::make_unique<tinygltf::Model>()), materialTranslator(model.get(), &textureTranslator) {}

// The model goes first; the members follow in reverse order of declaration.
ExportDocument::~ExportDocument() { model.reset(); }

ExportMeshNode* ExportDocument::AddMeshNode() {
  meshNodes.push_back(std::make_unique<ExportMeshNode>(this));
  return meshNodes.back().get();
}
