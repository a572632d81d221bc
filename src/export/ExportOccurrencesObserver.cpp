/*
 * Picks the occurrences to export and passes each, with a new mesh node, to the translator. The
 * result is 0 whether or not anything was exported.
 */
#include "ExportOccurrencesObserver.h"

#include "ExportDocument.h"
#include "KOVSurfacicRep.h"
#include "SurfacicTranslator.h"

ExportOccurrencesObserver::ExportOccurrencesObserver(ExportDocument* exportDocument) : document(exportDocument) {}

int64_t ExportOccurrencesObserver::NotifyOccurrence(OrbSGObserver* sceneObserver, OrbSGOccurrenceNode* node,
                                                    uint32_t flags) {
  if (!sceneObserver || !node) return 0;
  // Exact class, not kind: reps derived from the surfacic rep are not exported.
  KOVRep* rep = node->rep;
  if (!rep || rep->GetMetaObject() != KOVSurfacicRep::MetaObject()) return 0;
  // The document owns the node from here on, so an occurrence that yields no primitives still
  // leaves an empty node behind.
  ExportMeshNode* meshNode = document->AddMeshNode();
  SurfacicTranslator::TranslateOccurrence(sceneObserver, node, flags, static_cast<KOVSurfacicRep*>(rep), *document,
                                          *meshNode);
  return 0;
}
