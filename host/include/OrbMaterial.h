#pragma once
// Trellis: a material: the values of its model's parameters, addressed by
// parameter index (OrbMaterialModel::GetParameterIndex).
//
// Where things are: OrbMaterialFactory gives the models (OrbMaterialModel, whose
// parameters OrbMaterialStrings lists), new materials and their kind-9 graphic
// material wrappers (KOVGraphicMaterial); OrbMaterialPrivateFactory converts
// legacy applications. Textures come from OrbTextureFactory over a KOVPixelImage
// and are held by IOrbTexturePtr; IOrbTextureExporter gives their pixels back.
// UV transforms: KOV3x3Matrix (convention), OrbMaterialApplication (the
// application's and each parameter's), OrbMaterialTextureSampler (the sampler's),
// KOVMaterialApplicationOperations::UVTransformation (building one).
//
// Every operation returns S_OK or E_FAIL. It fails, leaving its outputs as the
// caller gave them, for an index that names no parameter (negative or out of
// range) and for a parameter that does not fit the call:
//   values:      1f for a one-float parameter, 3f for a three-float one, 1i for
//                an integer one, Valuesf for a float parameter of exactly count values;
//   modifiers:   only where the parameter supports one (IsMADSupported), 1f for
//                one value, 3f for three. A parameter's effective value is
//                mul x value + add per component; textures are modified alike.
//                A new material has mul 1 and add 0;
//   textures:    only where the parameter accepts one; the getters fail when the
//                parameter has no texture (or no performance texture). A
//                performance texture is one the host prepared for display in
//                place of the parameter's own;
//   samplers:    only where the parameter has one;
//   UV slots:    every parameter has one (textures map through UV slot 1 unless set).
// A material holds one reference to each of its textures.
#include <vector>

#include "IOrbTexturePtr.h"
#include "KOVBaseUnknown.h"
#include "KOVMathTypes.h"
#include "OrbMaterialEnum.h"
#include "OrbMaterialTextureSampler.h"

class OrbMaterialModel;
class OrbMaterialParameter;

class OrbMaterial : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(OrbMaterial)
public:
  // One reference for the caller; the parameters take the model's defaults.
  // Null for a null model.
  static OrbMaterial* Create(const OrbMaterialModel* model);

  const OrbMaterialModel* GetMaterialModel() const { return model_; }

  HRESULT GetParameterValue1f(int index, float& value) const;
  HRESULT SetParameterValue1f(int index, float value);
  HRESULT GetParameterValue3f(int index, float& x, float& y, float& z) const;
  HRESULT SetParameterValue3f(int index, float x, float y, float z);
  HRESULT GetParameterValue1i(int index, int& value) const;
  HRESULT SetParameterValue1i(int index, int value);
  HRESULT GetParameterValuesf(int index, float* values, int count) const;
  HRESULT SetParameterValuesf(int index, const float* values, int count);

  HRESULT IsMADSupported(int index, bool& supported) const;
  HRESULT GetParameterMADModifier1f(int index, float& mul, float& add) const;
  HRESULT SetParameterMADModifier1f(int index, float mul, float add);
  HRESULT GetParameterMADModifier3f(int index, KOVMathVectorf& mul, KOVMathVectorf& add) const;
  HRESULT SetParameterMADModifier3f(int index, const KOVMathVectorf& mul, const KOVMathVectorf& add);

  HRESULT GetParameterTexture(int index, IOrbTexturePtr& texture) const;
  HRESULT SetParameterTexture(int index, const IOrbTexturePtr& texture);  // kNullPtr removes it
  HRESULT GetParameterPerformanceTexture(int index, IOrbTexturePtr& texture) const;
  HRESULT SetParameterPerformanceTexture(int index, const IOrbTexturePtr& texture);

  HRESULT GetParameterSampler(int index, OrbMaterialTextureSampler& sampler) const;
  HRESULT SetParameterSampler(int index, const OrbMaterialTextureSampler& sampler);

  HRESULT GetParameterUvSlot(int index, OrbMaterialEnum::UVSlot& slot) const;
  HRESULT SetParameterUvSlot(int index, OrbMaterialEnum::UVSlot slot);

protected:
  explicit OrbMaterial(const OrbMaterialModel* model);
  ~OrbMaterial() override = default;

private:
  struct Parameter {
    std::vector<float> values;
    int integer = 0;
    float mul[3] = {1, 1, 1};
    float add[3] = {0, 0, 0};
    IOrbTexturePtr texture;
    IOrbTexturePtr performanceTexture;
    OrbMaterialTextureSampler sampler;
    OrbMaterialEnum::UVSlot uvSlot;
  };
  // The parameter at index when its descriptor passes the test, else null.
  template <typename Test>
  const Parameter* Find(int index, Test test) const;
  template <typename Test>
  Parameter* Find(int index, Test test);
  HRESULT ReadTexture(int index, IOrbTexturePtr Parameter::*which, IOrbTexturePtr& texture) const;
  HRESULT WriteTexture(int index, IOrbTexturePtr Parameter::*which, const IOrbTexturePtr& texture);

  const OrbMaterialModel* model_;
  std::vector<Parameter> parameters_;
};
