#pragma once
// Basalt: an object that can subscribe to host events. The mini host raises no
// asynchronous events; subscriptions are recorded so that callers can query them.
#include <vector>

#include "KOVBaseUnknown.h"

class KOVEventSubscriber : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVEventSubscriber)
public:
  typedef void (*Callback)(KOVEventSubscriber* subscriber, KOVBaseUnknown* sender, void* data);

  virtual HRESULT AddCallback(KOVBaseUnknown* sender, const char* event, Callback callback);
  virtual HRESULT RemoveCallback(KOVBaseUnknown* sender, const char* event, Callback callback);
  virtual HRESULT RemoveCallbacksOn(KOVBaseUnknown* sender);
  virtual HRESULT RemoveSubscriberCallbacks();
  virtual void* GetCallbackManager();
  virtual HRESULT AddSubscription(KOVBaseUnknown* sender);
  virtual HRESULT AddSubscription(KOVBaseUnknown* sender, const char* event);
  virtual HRESULT RemoveSubscriptionsOn(KOVBaseUnknown* sender);
  virtual HRESULT RemoveSubscriptionsOn(KOVBaseUnknown* sender, const char* event);
  virtual HRESULT RemoveInterfaceSubscriptions(const char* interfaceName);
  virtual HRESULT RemoveInterfaceSubscriptions(const KOVGUID& iid);

  std::size_t GetSubscriptionCount() const { return subscriptions_.size(); }

private:
  struct Subscription {
    KOVBaseUnknown* sender;
    const char* event;
    Callback callback;
  };
  std::vector<Subscription> subscriptions_;
};
