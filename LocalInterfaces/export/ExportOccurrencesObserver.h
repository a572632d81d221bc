#pragma once
// Receives the occurrences of the exported scene from the host observer: each
// occurrence of a rep of exactly the class KOVSurfacicRep gets a mesh node of
// the document, which the occurrence translation fills. The other
// notifications are of no use to an export and are ignored.
#include "OrbSGObserver.h"

class ExportDocument;

class ExportOccurrencesObserver : public IOrbSGOccurrencesObserver {
public:
  explicit ExportOccurrencesObserver(ExportDocument* document);
  ExportOccurrencesObserver(const ExportOccurrencesObserver&) = delete;
  ExportOccurrencesObserver& operator=(const ExportOccurrencesObserver&) = delete;

  // Always 0.
  int64_t NotifyOccurrence(OrbSGObserver* observer, OrbSGOccurrenceNode* node, uint32_t flags) override;
  int64_t NotifyOccurrenceRemoved(OrbSGObserver*, OrbSGOccurrenceNode*) override { return 0; }
  int64_t NotifyOccurrenceUpdated(OrbSGObserver*, OrbSGOccurrenceNode*, uint32_t) override { return 0; }
  int64_t NotifyDispatchBegin(OrbSGObserver*) override { return 0; }
  int64_t NotifyDispatchEnd(OrbSGObserver*) override { return 0; }
  int64_t NotifyRepRegistered(OrbSGObserver*, KOVRep*) override { return 0; }
  int64_t NotifyRepUnregistered(OrbSGObserver*, KOVRep*) override { return 0; }

private:
  [[maybe_unused]] void* reserved = nullptr;  // part of the host's observer layout; never used
  ExportDocument* document;  // not owned
};
