#pragma once
// Trellis: the scene-graph observer. It walks a registered rep on the calling
// thread and reports every leaf occurrence (a rep that is not a bag rep, once
// per path from the registered rep) to an occurrences observer, with the
// features that its handlers compute.
//
// NotifyOccurrence receives the flags 1 | 2 | 4 masked by the bits of the
// registered post-processes (matrix 1, material 2, attributes 4).
#include <cstdint>
#include <vector>

#include "OrbSGFeatures.h"

class KOVRep;
class KOVRepWeakRef;
class OrbSGObserver;
class OrbSGOccurrenceFeatureGenericHandler;
class OrbSGPostProcessHandler;
class OrbSGObserverRepStatusHandler;

class IOrbSGOccurrencesObserver {
public:
  virtual int64_t NotifyOccurrence(OrbSGObserver* observer, OrbSGOccurrenceNode* node, uint32_t flags) = 0;
  virtual int64_t NotifyOccurrenceRemoved(OrbSGObserver* observer, OrbSGOccurrenceNode* node) = 0;
  virtual int64_t NotifyOccurrenceUpdated(OrbSGObserver* observer, OrbSGOccurrenceNode* node, uint32_t flags) = 0;
  virtual int64_t NotifyDispatchBegin(OrbSGObserver* observer) = 0;
  virtual int64_t NotifyDispatchEnd(OrbSGObserver* observer) = 0;
  virtual int64_t NotifyRepRegistered(OrbSGObserver* observer, KOVRep* rep) = 0;
  virtual int64_t NotifyRepUnregistered(OrbSGObserver* observer, KOVRep* rep) = 0;

protected:
  ~IOrbSGOccurrencesObserver() = default;
};

class OrbSGObserver {
public:
  OrbSGObserver(OrbSGObserverRepStatusHandler* statusHandler, bool asynchronous);
  ~OrbSGObserver();
  OrbSGObserver(const OrbSGObserver&) = delete;
  OrbSGObserver& operator=(const OrbSGObserver&) = delete;

  // Both take a reference of their own.
  void AddHandler(OrbSGOccurrenceFeatureGenericHandler* handler);
  void AddPostProcess(OrbSGPostProcessHandler* postProcess, uint32_t featureBit);
  void AddOccurrencesObserver(IOrbSGOccurrencesObserver* observer, bool notifyExisting);
  void RemoveOccurrencesObserver(IOrbSGOccurrencesObserver* observer);
  // The observer does not keep the rep alive.
  void RegisterRep(KOVRep* rep);
  void UnregisterRep(KOVRep* rep);
  // Marks the post-processes of the given reasons as due; the mini host runs
  // them for every leaf it reports, so the value is only recorded.
  void UpdatePostProcess(uint32_t reasons);
  void DispatchNotification(IOrbSGOccurrencesObserver* observer);

  // Fills record with the features of the post-processes whose bits are in flags.
  uint32_t GetOccurrenceFeatures(OrbSGOccurrenceNode* node, uint32_t flags, OrbSGLeafFeatures& record) const;
  OrbSGOccurrenceFeatureGenericHandler* GetFeatureHandler(int index) const;

  std::size_t GetOccurrencesObserverCount() const { return observers_.size(); }
  std::size_t GetRegisteredRepCount() const { return reps_.size(); }
  uint32_t GetPendingUpdate() const { return pendingUpdate_; }

private:
  void Visit(OrbSGOccurrenceNode& node, IOrbSGOccurrencesObserver* observer, std::vector<KOVRep*>& path);

  struct PostProcess {
    OrbSGPostProcessHandler* handler;
    uint32_t bit;
  };
  std::vector<OrbSGOccurrenceFeatureGenericHandler*> handlers_;
  std::vector<PostProcess> postProcesses_;
  std::vector<IOrbSGOccurrencesObserver*> observers_;
  std::vector<KOVRepWeakRef*> reps_;
  uint32_t pendingUpdate_ = 0;
};
