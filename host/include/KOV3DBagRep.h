#pragma once
// Trellis: a grouping rep with a placement matrix; each child is held by one
// reference. A child placed under several bags is one occurrence per path.
#include <vector>

#include "KOVRep.h"

class KOV3DBagRep : public KOVRep {
  KOV_DECLARE_CLASS(KOV3DBagRep)
public:
  static KOV3DBagRep* CreateRep();  // one reference for the caller
  ~KOV3DBagRep() override;

  void SetMatrix(const KOV4x4Matrix& matrix) { matrix_ = matrix; }
  const KOV4x4Matrix& GetMatrix() const { return matrix_; }

  // Both take a reference of their own to the child.
  HRESULT AddChild(KOVRep* child);
  HRESULT AddLeafChild(KOVRep* child);
  const std::vector<KOVRep*>& GetChildren() const { return children_; }

protected:
  KOV3DBagRep() = default;

private:
  KOV4x4Matrix matrix_;
  std::vector<KOVRep*> children_;
};
