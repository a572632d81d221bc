#pragma once
#include <cstdint>
#include <string>

#include "SurfacicProxy.h"

class KOVGraphicMaterial;
class OrbMaterialApplication;

// A material application of a face or of an occurrence.
class MaterialApplicationProxy final : public SurfacicProxy {
public:
  explicit MaterialApplicationProxy(OrbMaterialApplication* appl = nullptr) : appl_(appl) {}

  OrbMaterialApplication* get() const { return appl_; }
  // An application that shows a graphic material.
  bool isValid() const override;
  virtual KOVGraphicMaterial* getGraphicMaterial() const;
  // 0 none, 1 inherit, 2 override, from the two low bits of the host's mode (3 counts as 1).
  virtual int getInheritanceMode() const;
  // Compared unsigned by callers.
  virtual uint32_t getPriority() const;
  // Index 0: the set name of the mapping on UV slot 1; index 1: the name of the
  // host's external set; any other index: empty.
  virtual std::string getUVSetName(int index) const;

private:
  OrbMaterialApplication* appl_;
};
