#pragma once
// Trellis: a reference to a rep that does not keep it alive. It designates no
// rep once that rep has been destroyed.
#include "KOVBaseUnknown.h"

class KOVRep;

class KOVRepWeakRef : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVRepWeakRef)
public:
  explicit KOVRepWeakRef(KOVRep* rep);
  ~KOVRepWeakRef() override;

  KOVRep* GetRep() const { return rep_; }

private:
  friend class KOVRep;
  KOVRep* rep_;
};
