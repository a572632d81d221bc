#pragma once
// Turns one occurrence of a surfacic rep into the content of its mesh node:
// primitives grouped by material application or face colour, geometry shared
// through the document's geometry cache, materials, inclusion and transform.
#include <cstdint>

class OrbSGObserver;
struct OrbSGOccurrenceNode;
class KOVSurfacicRep;
class ExportDocument;
class ExportMeshNode;

class SurfacicTranslator {
public:
  // Called inside the host dispatch with the notification flags unchanged and
  // the mesh node just created for this occurrence.
  static void TranslateOccurrence(OrbSGObserver* observer, OrbSGOccurrenceNode* node, uint32_t flags,
                                  KOVSurfacicRep* rep, ExportDocument& document, ExportMeshNode& meshNode);
};
