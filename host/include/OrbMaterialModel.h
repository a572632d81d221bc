#pragma once
// Trellis: a material model: its (type, release) descriptor and its parameters,
// addressed by index (0 .. GetNumberOfParameters - 1) or by name. The models of
// OrbMaterialFactory are owned by the host and live as long as the process; a
// model made by a caller must outlive every material made of it.
// OrbMaterialStrings lists the parameters of the host's models.
#include <vector>

#include "OrbMaterialModelVersion.h"
#include "OrbMaterialParameter.h"
#include "l_OrbMaterialModel.h"

class OrbMaterialModel {
public:
  OrbMaterialModel(const OrbMaterialModelVersion::TypeDesc& typeDesc, std::vector<OrbMaterialParameter> parameters);
  OrbMaterialModel(const OrbMaterialModel&) = delete;
  OrbMaterialModel& operator=(const OrbMaterialModel&) = delete;

  const OrbMaterialModelVersion::TypeDesc& GetTypeDesc() const { return typeDesc_; }
  // The index of the named parameter, negative when the model has none.
  int GetParameterIndex(const KOVUnicodeString& name) const;
  int GetNumberOfParameters() const { return static_cast<int>(parameters_.size()); }
  // Copies the descriptor into parameter; E_FAIL (parameter untouched) for an index out of range.
  HRESULT GetParameter(int index, OrbMaterialParameter& parameter) const;
  // The descriptor, or null for an index out of range.
  const OrbMaterialParameter* FindParameter(int index) const;
  // The model's implementation, which converts legacy materials.
  const l_OrbMaterialModel* GetLetter() const { return &letter_; }

private:
  OrbMaterialModelVersion::TypeDesc typeDesc_;
  std::vector<OrbMaterialParameter> parameters_;
  l_OrbMaterialModel letter_;
};
