/*
 * Accepts an occurrence and leaves the document and mesh node unchanged.
 */
#include "SurfacicTranslator.h"

void SurfacicTranslator::TranslateOccurrence(OrbSGObserver*, OrbSGOccurrenceNode*, uint32_t, KOVSurfacicRep*,
                                             ExportDocument&, ExportMeshNode&) {}
