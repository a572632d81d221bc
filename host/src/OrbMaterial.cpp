/*
 * Stores the parameter values of one material, while the model it was created from describes what
 * each parameter is. An access goes through Find, which looks up the descriptor at the index,
 * tests whether it supports the wanted kind of access and only then gives out the stored entry.
 * Unknown indexes and unsuitable parameters therefore fail alike with E_FAIL and change nothing.
 * Setters touch only this material's entries, not the model's defaults.
 */
#include "OrbMaterial.h"

#include <utility>

#include "OrbMaterialModel.h"

KOV_IMPLEMENT_CLASS(OrbMaterial, KOVBaseUnknown)

namespace {
// The count must match exactly: three floats cannot be read from a parameter that has four.
auto floats(unsigned int count) {
  return [count](const OrbMaterialParameter& p) {
    return p.GetValueKind() == OrbMaterialFloatValue && p.GetNumberOfValues() == count;
  };
}
// Modifiers are chosen by value count alone, once the descriptor says it supports them.
auto modifier(unsigned int count) {
  return [count](const OrbMaterialParameter& p) { return p.IsMADSupported() && p.GetNumberOfValues() == count; };
}
bool integer(const OrbMaterialParameter& p) { return p.GetValueKind() == OrbMaterialIntegerValue; }
bool textured(const OrbMaterialParameter& p) { return p.AcceptsTexture(); }
bool sampled(const OrbMaterialParameter& p) { return p.HasSampler(); }
// Accepts each parameter the model knows; Find still turns down an unknown index.
bool any(const OrbMaterialParameter&) { return true; }

KOVMathVectorf vector(const float v[3]) { return {v[0], v[1], v[2]}; }
void store(const KOVMathVectorf& from, float to[3]) {
  to[0] = from.x;
  to[1] = from.y;
  to[2] = from.z;
}
}  // namespace

// The constructor reads the model at once, so a null model has to be stopped here.
OrbMaterial* OrbMaterial::Create(const OrbMaterialModel* model) { return model ? new OrbMaterial(model) : nullptr; }

OrbMaterial::OrbMaterial(const OrbMaterialModel* model)
    : model_(model), parameters_(static_cast<std::size_t>(model->GetNumberOfParameters())) {
  // Entries follow the model's order, which lets one index serve both the descriptor and
  // parameters_.
  for (int i = 0; i < model->GetNumberOfParameters(); ++i) {
    const OrbMaterialParameter& descriptor = *model->FindParameter(i);
    Parameter& parameter = parameters_[static_cast<std::size_t>(i)];
    parameter.values = descriptor.GetDefaultValues();
    // Defaults arrive as floats, so an integer parameter takes the first one with its fraction cut
    // off.
    if (integer(descriptor) && !parameter.values.empty()) parameter.integer = static_cast<int>(parameter.values[0]);
    parameter.uvSlot = descriptor.GetUVSlot();
  }
}

template <typename Test>
const OrbMaterial::Parameter* OrbMaterial::Find(int index, Test test) const {
  // A null descriptor marks an index the model does not have, so it must be checked before
  // parameters_ is indexed.
  const OrbMaterialParameter* descriptor = model_->FindParameter(index);
  return descriptor && test(*descriptor) ? &parameters_[static_cast<std::size_t>(index)] : nullptr;
}

template <typename Test>
OrbMaterial::Parameter* OrbMaterial::Find(int index, Test test) {
  // Reuses the const lookup; casting const away is valid because this object is not const here.
  return const_cast<Parameter*>(std::as_const(*this).Find(index, test));
}

HRESULT OrbMaterial::GetParameterValue1f(int index, float& value) const {
  return GetParameterValuesf(index, &value, 1);
}

HRESULT OrbMaterial::SetParameterValue1f(int index, float value) { return SetParameterValuesf(index, &value, 1); }

HRESULT OrbMaterial::GetParameterValue3f(int index, float& x, float& y, float& z) const {
  float v[3];
  // Reading into a local array leaves x, y and z untouched on failure.
  if (GetParameterValuesf(index, v, 3) != S_OK) return E_FAIL;
  x = v[0];
  y = v[1];
  z = v[2];
  return S_OK;
}

HRESULT OrbMaterial::SetParameterValue3f(int index, float x, float y, float z) {
  const float v[3] = {x, y, z};
  return SetParameterValuesf(index, v, 3);
}

// Integers live in their own field, so the float getters do not see them, and the other way round.
HRESULT OrbMaterial::GetParameterValue1i(int index, int& value) const {
  const Parameter* p = Find(index, integer);
  if (!p) return E_FAIL;
  value = p->integer;
  return S_OK;
}

HRESULT OrbMaterial::SetParameterValue1i(int index, int value) {
  Parameter* p = Find(index, integer);
  if (!p) return E_FAIL;
  p->integer = value;
  return S_OK;
}

HRESULT OrbMaterial::GetParameterValuesf(int index, float* values, int count) const {
  // The sign is checked before the cast, as a negative count would turn into a huge unsigned one.
  const Parameter* p = values && count > 0 ? Find(index, floats(static_cast<unsigned>(count))) : nullptr;
  if (!p) return E_FAIL;
  std::copy(p->values.begin(), p->values.end(), values);
  return S_OK;
}

HRESULT OrbMaterial::SetParameterValuesf(int index, const float* values, int count) {
  Parameter* p = values && count > 0 ? Find(index, floats(static_cast<unsigned>(count))) : nullptr;
  if (!p) return E_FAIL;
  // Stores exactly count values, which the test has matched to the descriptor, so the getter's
  // copy stays within the caller's array.
  p->values.assign(values, values + count);
  return S_OK;
}

// Asks the descriptor directly: false is a valid answer, and only an unknown index is an error.
HRESULT OrbMaterial::IsMADSupported(int index, bool& supported) const {
  const OrbMaterialParameter* descriptor = model_->FindParameter(index);
  if (!descriptor) return E_FAIL;
  supported = descriptor->IsMADSupported();
  return S_OK;
}

HRESULT OrbMaterial::GetParameterMADModifier1f(int index, float& mul, float& add) const {
  const Parameter* p = Find(index, modifier(1));
  if (!p) return E_FAIL;
  // A parameter with one value uses just the first element of the arrays; one with three values
  // fails here and needs the 3f form.
  mul = p->mul[0];
  add = p->add[0];
  return S_OK;
}

HRESULT OrbMaterial::SetParameterMADModifier1f(int index, float mul, float add) {
  Parameter* p = Find(index, modifier(1));
  if (!p) return E_FAIL;
  p->mul[0] = mul;
  p->add[0] = add;
  return S_OK;
}

HRESULT OrbMaterial::GetParameterMADModifier3f(int index, KOVMathVectorf& mul, KOVMathVectorf& add) const {
  const Parameter* p = Find(index, modifier(3));
  if (!p) return E_FAIL;
  mul = vector(p->mul);
  add = vector(p->add);
  return S_OK;
}

HRESULT OrbMaterial::SetParameterMADModifier3f(int index, const KOVMathVectorf& mul, const KOVMathVectorf& add) {
  Parameter* p = Find(index, modifier(3));
  if (!p) return E_FAIL;
  store(mul, p->mul);
  store(add, p->add);
  return S_OK;
}

// The member pointer picks which of the two textures to read, so both getters share these checks.
// A texture that was not set is reported as E_FAIL, and the output keeps its value.
HRESULT OrbMaterial::ReadTexture(int index, IOrbTexturePtr Parameter::*which, IOrbTexturePtr& texture) const {
  const Parameter* p = Find(index, textured);
  if (!p || !(p->*which)) return E_FAIL;
  texture = p->*which;
  return S_OK;
}

HRESULT OrbMaterial::WriteTexture(int index, IOrbTexturePtr Parameter::*which, const IOrbTexturePtr& texture) {
  Parameter* p = Find(index, textured);
  if (!p) return E_FAIL;
  // An empty pointer is accepted and clears the texture, after which reading it fails.
  p->*which = texture;
  return S_OK;
}

HRESULT OrbMaterial::GetParameterTexture(int index, IOrbTexturePtr& texture) const {
  return ReadTexture(index, &Parameter::texture, texture);
}

HRESULT OrbMaterial::SetParameterTexture(int index, const IOrbTexturePtr& texture) {
  return WriteTexture(index, &Parameter::texture, texture);
}

// Does not fall back to the ordinary texture; the two are stored and set independently.
HRESULT OrbMaterial::GetParameterPerformanceTexture(int index, IOrbTexturePtr& texture) const {
  return ReadTexture(index, &Parameter::performanceTexture, texture);
}

HRESULT OrbMaterial::SetParameterPerformanceTexture(int index, const IOrbTexturePtr& texture) {
  return WriteTexture(index, &Parameter::performanceTexture, texture);
}

// Depends on the descriptor having a sampler, which is tested separately from accepting a texture.
HRESULT OrbMaterial::GetParameterSampler(int index, OrbMaterialTextureSampler& sampler) const {
  const Parameter* p = Find(index, sampled);
  if (!p) return E_FAIL;
  sampler = p->sampler;
  return S_OK;
}

HRESULT OrbMaterial::SetParameterSampler(int index, const OrbMaterialTextureSampler& sampler) {
  Parameter* p = Find(index, sampled);
  if (!p) return E_FAIL;
  p->sampler = sampler;
  return S_OK;
}

// Works for parameters of any kind and gives the model's slot until another is set.
HRESULT OrbMaterial::GetParameterUvSlot(int index, OrbMaterialEnum::UVSlot& slot) const {
  const Parameter* p = Find(index, any);
  if (!p) return E_FAIL;
  slot = p->uvSlot;
  return S_OK;
}

HRESULT OrbMaterial::SetParameterUvSlot(int index, OrbMaterialEnum::UVSlot slot) {
  Parameter* p = Find(index, any);
  if (!p) return E_FAIL;
  p->uvSlot = slot;
  return S_OK;
}
