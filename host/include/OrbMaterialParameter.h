#pragma once
// Trellis: the descriptor of one parameter of a material model.
//
//   type:      the low four bits give the kind of value: 0 none (a texture-only
//              parameter such as a normal map), 1 floats, 2 one 32-bit integer;
//              the other bits are 0.
//   numValues: how many values the parameter holds: 1 for a scalar, 3 for a
//              colour, 6 for a 2D transform (U axis, V axis, origin), 0 for none.
//   flags:     OrbMaterialParameterFlag bits.
//   uvSlot:    the UV slot through which a texture of the parameter is mapped.
//   defaults:  the values of a new material (numValues of them; an integer
//              parameter keeps its value as a float here).
#include <vector>

#include "KOVUnicodeString.h"
#include "OrbMaterialEnum.h"

enum OrbMaterialValueKind : unsigned int { OrbMaterialNoValue = 0, OrbMaterialFloatValue = 1, OrbMaterialIntegerValue = 2 };

enum OrbMaterialParameterFlag : unsigned int {
  OrbMaterialAcceptsTexture = 1,  // the parameter can carry a texture and a performance texture
  OrbMaterialHasSampler = 2,      // the parameter has a texture sampler
  OrbMaterialMADSupported = 4     // the parameter has a multiply-add modifier
};

class OrbMaterialParameter {
public:
  OrbMaterialParameter(const KOVUnicodeString& name, unsigned int type, unsigned int numValues, unsigned int flags,
                       int uvSlot, std::vector<float> defaults = {})
      : name_(name), type_(type), numValues_(numValues), flags_(flags), uvSlot_(uvSlot), defaults_(std::move(defaults)) {
    defaults_.resize(numValues_);
  }

  const KOVUnicodeString& GetName() const { return name_; }
  unsigned int GetType() const { return type_; }
  unsigned int GetValueKind() const { return type_ & 0xFu; }
  unsigned int GetNumberOfValues() const { return numValues_; }
  unsigned int GetFlags() const { return flags_; }
  bool AcceptsTexture() const { return (flags_ & OrbMaterialAcceptsTexture) != 0; }
  bool HasSampler() const { return (flags_ & OrbMaterialHasSampler) != 0; }
  bool IsMADSupported() const { return (flags_ & OrbMaterialMADSupported) != 0; }
  OrbMaterialEnum::UVSlot GetUVSlot() const { return static_cast<OrbMaterialEnum::UVSlot>(uvSlot_); }
  const std::vector<float>& GetDefaultValues() const { return defaults_; }

private:
  KOVUnicodeString name_;
  unsigned int type_;
  unsigned int numValues_;
  unsigned int flags_;
  int uvSlot_;
  std::vector<float> defaults_;
};
