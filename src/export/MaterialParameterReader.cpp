#include "MaterialParameterReader.h"

#include "ColorConversion.h"
#include "KOVCheck.h"
#include "OrbMaterial.h"
#include "OrbMaterialModel.h"

namespace {
// The readers report as part of the material translation, with the unit and
// the line that these reports have always named; log filters rely on them.
constexpr const char* kReportUnit = "src/MaterialTranslator.cpp";
constexpr int kNullColorReportLine = 373;
}  // namespace

MaterialParameterReader::MaterialParameterReader(const OrbMaterial* boundMaterial, const OrbMaterialModel* boundModel)
    : material(boundMaterial), model(boundModel) {}

int MaterialParameterReader::ParameterIndex(const std::string& name) const {
  return model->GetParameterIndex(KOVUnicodeString(name));
}

long MaterialParameterReader::ReadMADModifier3f(int index, float mul[3], float add[3]) const {
  for (int i = 0; i < 3; ++i) {
    mul[i] = 1;
    add[i] = 0;
  }
  bool supported = false;
  long status = material->IsMADSupported(index, supported);
  if (status != S_OK || !supported) return status;
  KOVMathVectorf m(1, 0, 0);
  KOVMathVectorf a(1, 0, 0);
  status = material->GetParameterMADModifier3f(index, m, a);
  if (status != S_OK) return status;
  mul[0] = m.x;
  mul[1] = m.y;
  mul[2] = m.z;
  add[0] = a.x;
  add[1] = a.y;
  add[2] = a.z;
  return S_OK;
}

// A failed colour read is not detected: the caller's default goes through the
// curve and the modifier as if it had been read.
PackInfo MaterialParameterReader::ReadColorParameter(const std::string& name, float color[3]) const {
  PackInfo result;
  result.kind = kPackColor;
  if (color == nullptr) {
    Check_TRUE_Failed__("color", kReportUnit, kNullColorReportLine);
    return result;
  }
  const int index = ParameterIndex(name);
  if (index < 0) return result;
  ReadMADModifier3f(index, result.mul, result.add);
  material->GetParameterValue3f(index, color[0], color[1], color[2]);
  for (int i = 0; i < 3; ++i) {
    color[i] = result.mul[i] * SrgbToLinear(color[i]) + result.add[i];
    result.value[i] = color[i];
  }
  result.name = name;
  return result;
}

PackInfo MaterialParameterReader::ReadScalarParameter(const std::string& name, float& value) const {
  PackInfo result;
  result.kind = kPackScalar;
  const int index = ParameterIndex(name);
  if (index < 0) return result;
  float read = 0;
  if (material->GetParameterValue1f(index, read) != S_OK) return result;
  float mul = 1;
  float add = 0;
  bool supported = false;
  if (material->IsMADSupported(index, supported) == S_OK && supported)
    material->GetParameterMADModifier1f(index, mul, add);
  value = mul * read + add;
  result.name = name;
  result.value[0] = value;
  result.mul[0] = mul;
  result.add[0] = add;
  return result;
}

PackInfo MaterialParameterReader::ReadNormalParameter(const std::string& name) const {
  PackInfo result;
  result.kind = kPackNormalMap;
  const int index = ParameterIndex(name);
  if (index < 0) return result;
  ReadMADModifier3f(index, result.mul, result.add);
  result.name = name;
  return result;
}

// The answer is the status of the lookup that decided: a performance lookup
// that succeeds without giving a texture still counts.
bool MaterialParameterReader::HasParameterTexture(std::string name) const {
  const int index = ParameterIndex(name);
  IOrbTexturePtr texture;
  HRESULT status = material->GetParameterTexture(index, texture);
  if (texture == IOrbTexturePtr::kNullPtr) status = material->GetParameterPerformanceTexture(index, texture);
  return status == S_OK;
}
