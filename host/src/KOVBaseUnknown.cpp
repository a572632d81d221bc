/*
 * Gives the class family its common base: reference counting, lookup by class name, a count of
 * live objects, and the subscription list of KOVEventSubscriber. An object deletes itself when
 * Release brings its count to 0, and a successful QueryInterface by name adds a reference that the
 * caller must release. The subscriber functions only keep records of sender, event and callback;
 * no callback is invoked here.
 */
#include "KOVBaseUnknown.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "KOVEventSubscriber.h"
#include "KOVGetEnv.h"

namespace {
std::atomic<long> liveObjects{0};
}

KOVBaseUnknown::KOVBaseUnknown() { ++liveObjects; }
// Copies count as live objects too, since the destructor subtracts one for each. The source's
// reference count is not carried over.
KOVBaseUnknown::KOVBaseUnknown(const KOVBaseUnknown&) { ++liveObjects; }
KOVBaseUnknown::~KOVBaseUnknown() { --liveObjects; }

long KOVBaseUnknown::GetLiveObjectCount() { return liveObjects.load(); }

const KOVMetaClass* KOVBaseUnknown::MetaObject() {
  // The static is built on the first call, so other static initialisers can use it in any order.
  // The null parent marks the root of the class chain.
  static const KOVMetaClass meta("KOVBaseUnknown", nullptr);
  return &meta;
}

HRESULT KOVBaseUnknown::QueryInterface(const KOVGUID&, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

unsigned long KOVBaseUnknown::AddRef() { return ++refCount_; }

unsigned long KOVBaseUnknown::Release() {
  // The count is kept in a local because the member no longer exists after delete this.
  const unsigned long left = --refCount_;
  if (left == 0) delete this;
  return left;
}

// A count of 0 with S_OK reports that there is no type information; the three automation calls
// below fail accordingly.
HRESULT KOVBaseUnknown::GetTypeInfoCount(unsigned int* count) {
  if (count) *count = 0;
  return S_OK;
}
HRESULT KOVBaseUnknown::GetTypeInfo(unsigned int, unsigned long, void** info) {
  if (info) *info = nullptr;
  return E_FAIL;
}
HRESULT KOVBaseUnknown::GetIDsOfNames(const KOVGUID&, char**, unsigned int, unsigned long, long*) { return E_FAIL; }
HRESULT KOVBaseUnknown::Invoke(long, const KOVGUID&, unsigned long, unsigned short, void*, void*, void*,
                               unsigned int*) {
  return E_FAIL;
}

HRESULT KOVBaseUnknown::QueryInterface(const char* interfaceName, void** object) {
  // A null object is E_FAIL; every other failure leaves *object null and returns E_NOINTERFACE.
  if (!object) return E_FAIL;
  *object = nullptr;
  if (interfaceName && IsAKindOf(interfaceName)) {
    AddRef();
    *object = this;
    return S_OK;
  }
  return E_NOINTERFACE;
}

// Compares with the object's own class name only, whereas IsAKindOf leaves the decision to the
// metaclass.
bool KOVBaseUnknown::IsA(const char* className) const {
  return className && std::strcmp(GetMetaObject()->GetClassName(), className) == 0;
}

bool KOVBaseUnknown::IsAKindOf(const char* className) const {
  return className && GetMetaObject()->IsAKindOf(className);
}

// The leading :: is essential in both operators: without it the call would find the member itself
// and recurse.
void* KOVBaseUnknown::operator new(std::size_t size) { return ::operator new(size); }
void KOVBaseUnknown::operator delete(void* memory) { ::operator delete(memory); }

KOV_IMPLEMENT_CLASS(KOVEventSubscriber, KOVBaseUnknown)

HRESULT KOVEventSubscriber::AddCallback(KOVBaseUnknown* sender, const char* event, Callback callback) {
  // Duplicates are not filtered: adding the same triple twice stores two entries, and
  // RemoveCallback must then run twice.
  subscriptions_.push_back({sender, event, callback});
  return S_OK;
}

HRESULT KOVEventSubscriber::RemoveCallback(KOVBaseUnknown* sender, const char* event, Callback callback) {
  for (auto it = subscriptions_.begin(); it != subscriptions_.end(); ++it)
    if (it->sender == sender && it->event == event && it->callback == callback) {
      // erase invalidates the iterator, so the loop ends with the first match.
      subscriptions_.erase(it);
      return S_OK;
    }
  return E_FAIL;
}

HRESULT KOVEventSubscriber::RemoveCallbacksOn(KOVBaseUnknown* sender) { return RemoveSubscriptionsOn(sender); }

HRESULT KOVEventSubscriber::RemoveSubscriberCallbacks() {
  subscriptions_.clear();
  return S_OK;
}

void* KOVEventSubscriber::GetCallbackManager() { return nullptr; }

HRESULT KOVEventSubscriber::AddSubscription(KOVBaseUnknown* sender) { return AddSubscription(sender, nullptr); }

HRESULT KOVEventSubscriber::AddSubscription(KOVBaseUnknown* sender, const char* event) {
  return AddCallback(sender, event, nullptr);
}

// Unlike RemoveCallback, this removes every match and returns S_OK even when there was none.
HRESULT KOVEventSubscriber::RemoveSubscriptionsOn(KOVBaseUnknown* sender) {
  std::erase_if(subscriptions_, [sender](const Subscription& s) { return s.sender == sender; });
  return S_OK;
}

HRESULT KOVEventSubscriber::RemoveSubscriptionsOn(KOVBaseUnknown* sender, const char* event) {
  std::erase_if(subscriptions_,
                [sender, event](const Subscription& s) { return s.sender == sender && s.event == event; });
  return S_OK;
}

HRESULT KOVEventSubscriber::RemoveInterfaceSubscriptions(const char*) { return S_OK; }
HRESULT KOVEventSubscriber::RemoveInterfaceSubscriptions(const KOVGUID&) { return S_OK; }

// std::getenv must not be given null, hence the test. The string belongs to the environment, so
// the caller neither frees nor changes it.
const char* KOVGetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }
