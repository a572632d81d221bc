#pragma once
// Reads the parameters of one host material by name: the value with the
// parameter's multiply-add modifier (colours from sRGB to linear first), and a
// pack record that describes the parameter to a texture slot. A parameter that
// the model lacks leaves the caller's default and gives a record without name.
#include <string>

#include "PackInfo.h"

class OrbMaterial;
class OrbMaterialModel;

class MaterialParameterReader {
public:
  // model is material's own model; both outlive the reader.
  MaterialParameterReader(const OrbMaterial* material, const OrbMaterialModel* model);

  // color holds the caller's default on entry and the linear, modified value on return.
  PackInfo ReadColorParameter(const std::string& name, float color[3]) const;
  // value holds the caller's default on entry; it is kept when the read fails.
  PackInfo ReadScalarParameter(const std::string& name, float& value) const;
  // A normal map has no value: the record carries name and modifier only.
  PackInfo ReadNormalParameter(const std::string& name) const;
  // mul (1, 1, 1) and add (0, 0, 0) unless the host supports and supplies a modifier.
  long ReadMADModifier3f(int index, float mul[3], float add[3]) const;
  // Whether the host reports a texture, or else a performance texture, for the parameter.
  bool HasParameterTexture(std::string name) const;
  // Negative when the model lacks the parameter.
  int ParameterIndex(const std::string& name) const;

  const OrbMaterial* material;
  const OrbMaterialModel* model;
};
