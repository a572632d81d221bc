/*
 * Walks the registered reps depth first and reports each leaf occurrence to an observer. Every
 * visited node passes through the handlers, which attach features, before its children are
 * visited. During the leaf callback the observer can call GetOccurrenceFeatures, which runs the
 * requested post-processes. Handlers and post-processes must therefore be added before
 * dispatching.
 */
#include "OrbSGObserver.h"

#include <algorithm>

#include "KOV3DBagRep.h"
#include "KOVCheck.h"
#include "KOVRepWeakRef.h"
#include "OrbSGHandlers.h"

OrbSGObserver::OrbSGObserver(OrbSGObserverRepStatusHandler*, bool) {}

OrbSGObserver::~OrbSGObserver() {
  // Releases what the Add and Register calls referenced; occurrence observers are borrowed and are
  // not released.
  for (KOVRepWeakRef* ref : reps_) ref->Release();
  for (PostProcess& p : postProcesses_) p.handler->Release();
  for (OrbSGOccurrenceFeatureGenericHandler* h : handlers_) h->Release();
}

void OrbSGObserver::AddHandler(OrbSGOccurrenceFeatureGenericHandler* handler) {
  if (!handler) return;
  handler->AddRef();
  handlers_.push_back(handler);
}

void OrbSGObserver::AddPostProcess(OrbSGPostProcessHandler* postProcess, uint32_t featureBit) {
  if (!postProcess) return;
  postProcess->AddRef();
  postProcesses_.push_back({postProcess, featureBit});
}

void OrbSGObserver::AddOccurrencesObserver(IOrbSGOccurrencesObserver* observer, bool) {
  if (observer) observers_.push_back(observer);
}

void OrbSGObserver::RemoveOccurrencesObserver(IOrbSGOccurrencesObserver* observer) {
  std::erase(observers_, observer);
}

void OrbSGObserver::RegisterRep(KOVRep* rep) {
  // Only a weak reference is kept, so a registered rep may disappear; dispatch then skips its
  // entry.
  if (rep) reps_.push_back(rep->CreateWeakRef());
}

void OrbSGObserver::UnregisterRep(KOVRep* rep) {
  // Removes every entry for the rep, so a rep registered twice is gone after one call.
  std::erase_if(reps_, [rep](KOVRepWeakRef* ref) {
    if (ref->GetRep() != rep) return false;
    ref->Release();
    return true;
  });
}

void OrbSGObserver::UpdatePostProcess(uint32_t reasons) { pendingUpdate_ |= reasons; }

void OrbSGObserver::DispatchNotification(IOrbSGOccurrencesObserver* observer) {
  if (!observer) return;
  observer->NotifyDispatchBegin(this);
  for (KOVRepWeakRef* ref : reps_) {
    if (!ref->GetRep()) continue;
    // Nodes live on the stack of the walk, so a node pointer given to the observer is valid only
    // during its callback.
    OrbSGOccurrenceNode root;
    root.rep = ref->GetRep();
    std::vector<KOVRep*> path;
    Visit(root, observer, path);
  }
  pendingUpdate_ = 0;
  observer->NotifyDispatchEnd(this);
}

void OrbSGObserver::Visit(OrbSGOccurrenceNode& node, IOrbSGOccurrencesObserver* observer, std::vector<KOVRep*>& path) {
  // The path holds just the bags above this node. A rep shared by two sibling bags is visited
  // twice, whereas in A > B > A the second A is found in the path and skipped before any handler
  // sees it.
  if (std::find(path.begin(), path.end(), node.rep) != path.end()) {
    CheckFailure__("a rep contains itself; the repeated occurrence is skipped", __FILE__, __LINE__);
    return;
  }
  // Runs in the order of registration, and before the children, whose features build on this
  // node's.
  for (auto* h : handlers_) h->NotifyChildCreation(node);
  if (node.rep->IsAKindOf(KOV3DBagRep::ClassName())) {
    path.push_back(node.rep);
    for (KOVRep* child : static_cast<KOV3DBagRep*>(node.rep)->GetChildren()) {
      OrbSGOccurrenceNode childNode;
      childNode.rep = child;
      childNode.parent = &node;
      Visit(childNode, observer, path);
    }
    path.pop_back();
  } else {
    uint32_t flags = 0;
    for (const PostProcess& p : postProcesses_) flags |= p.bit;
    observer->NotifyOccurrence(this, &node, flags & (OrbSGMatrixBit | OrbSGMaterialBit | OrbSGAttributesBit));
  }
  for (auto* h : handlers_) h->NotifyNodeDestruction(node);
}

uint32_t OrbSGObserver::GetOccurrenceFeatures(OrbSGOccurrenceNode* node, uint32_t flags,
                                              OrbSGLeafFeatures& record) const {
  if (!node) return 0;
  for (const PostProcess& p : postProcesses_)
    if (flags & p.bit) p.handler->Process(*node, record);
  return record.mask;
}

OrbSGOccurrenceFeatureGenericHandler* OrbSGObserver::GetFeatureHandler(int index) const {
  for (auto* h : handlers_)
    if (h->GetHandlerIndex() == index) return h;
  return nullptr;
}
