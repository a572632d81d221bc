#pragma once
// Trellis: the base of every representation of the scene graph.
//
// Besides its place in the hierarchy a rep may carry what its occurrences
// inherit: a material application, an override colour, an exclusion flag and a
// texture matrix. The scene-graph observer (OrbSGObserver) turns them into the
// features of each occurrence.
#include <cstdint>
#include <memory>
#include <vector>

#include "KOV4x4Matrix.h"
#include "KOVBaseUnknown.h"

class KOVRepWeakRef;
class KOVMaterialApplication;

class KOVRep : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVRep)
public:
  KOVRep();
  ~KOVRep() override;

  // A new weak reference to this rep, holding one reference for the caller.
  KOVRepWeakRef* CreateWeakRef();

  // The application is copied; a null pointer removes the rep's application.
  HRESULT SetMaterialApplication(const KOVMaterialApplication* application);
  const KOVMaterialApplication* GetMaterialApplication() const { return material_.get(); }

  // Override colour as the attribute feature carries it: red in the highest
  // byte, then green, blue, alpha in the lowest byte.
  void SetOverrideColor(uint32_t rgba);
  void ClearOverrideColor() { hasOverrideColor_ = false; }
  bool HasOverrideColor() const { return hasOverrideColor_; }
  uint32_t GetOverrideColor() const { return overrideColor_; }

  // An excluded rep and everything below it are left out of an export.
  void SetExcluded(bool excluded) { excluded_ = excluded; }
  bool IsExcluded() const { return excluded_; }

  void SetTextureMatrix(const KOV4x4Matrix& matrix);
  const KOV4x4Matrix* GetTextureMatrix() const { return textureMatrix_.get(); }

private:
  friend class KOVRepWeakRef;
  std::vector<KOVRepWeakRef*> weakRefs_;
  std::unique_ptr<KOVMaterialApplication> material_;
  std::unique_ptr<KOV4x4Matrix> textureMatrix_;
  uint32_t overrideColor_ = 0;
  bool hasOverrideColor_ = false;
  bool excluded_ = false;
};
