#pragma once
// Trellis: the value handle of a material application. Copies share one
// OrbMaterialApplication, so every holder of a copy sees one application.
class OrbMaterialApplication;
class KOVGraphicMaterial;
class KOVUnicodeString;
struct OrbMappingOperatorInfo;
#include "KOV3x3Matrix.h"
#include "OrbMaterialEnum.h"

class KOVMaterialApplication {
public:
  KOVMaterialApplication();  // a new, empty application
  KOVMaterialApplication(const KOVMaterialApplication& other);
  KOVMaterialApplication& operator=(const KOVMaterialApplication& other);
  virtual ~KOVMaterialApplication();

private:
  friend class KOVMaterialApplicationOperations;
  OrbMaterialApplication* impl_;
};

class KOVMaterialApplicationOperations {
public:
  static OrbMaterialApplication* GetImpl(const KOVMaterialApplication& application);
  static OrbMaterialApplication* GetImpl(const KOVMaterialApplication* application);
  static long SetMaterial(KOVMaterialApplication* application, KOVGraphicMaterial* material);
  static long SetInheritance(KOVMaterialApplication* application, unsigned int mode, unsigned int priority);
  // Maps the slot onto the named texture-coordinate set; with a mapping operator,
  // onto that operator instead.
  static long SetExplicitMapping(KOVMaterialApplication* application, OrbMaterialEnum::UVSlot slot,
                                 const KOVUnicodeString& setName, const OrbMappingOperatorInfo* mapping);

  // A UV transform being built, starting from the identity. Each operation
  // appends its step: T.ApplyX(...) makes T "T, then X".
  //   ApplyRotation(a):      U axis (cos a, sin a), V axis (-sin a, cos a): a
  //                          positive a turns texture coordinates clockwise on the
  //                          image (v downwards), so KHR_texture_transform's
  //                          counter-clockwise rotation r is ApplyRotation(-r).
  //   ApplyTranslation(u, v): adds (u, v).
  // A KHR_texture_transform (offset o, rotation r, scale s) is thus
  // KOV3x3Matrix(U (s.x, 0), V (0, s.y), origin (0, 0)) * T, with T the identity
  // after ApplyRotation(-r) and ApplyTranslation(o.x, o.y).
  class UVTransformation : public KOV3x3Matrix {
  public:
    UVTransformation() = default;
    UVTransformation(const KOV3x3Matrix& matrix) : KOV3x3Matrix(matrix) {}
    UVTransformation& operator=(const KOV3x3Matrix& matrix) {
      KOV3x3Matrix::operator=(matrix);
      return *this;
    }
    void ApplyRotation(float radians);
    void ApplyTranslation(float u, float v);
  };

  // Gives the parameter (by its index in the material's model) the UV transform
  // on this application (OrbMaterialApplication::GetParameterUVTransform).
  static long SetParameterUVTransform(KOVMaterialApplication* application, int parameterIndex,
                                      const KOV3x3Matrix& transformation);
};
