#pragma once
// Trellis: the names of material-model parameters. Look a name up with
// OrbMaterialModel::GetParameterIndex (KOVUnicodeString(OrbMaterialStrings::g_albedo));
// a model that lacks the parameter gives a negative index.
//
// Which model has which parameter, with its kind, size, default, and whether it
// accepts a texture (every parameter that accepts a texture also has a sampler):
//
// Basic (type 1, release 4210):
//   g_DiffuseColor       3 floats (1, 1, 1)   multiply-add modifier (applied to "Texture" too)
//   g_DiffuseCoeff       1 float  1
//   g_SpecularColor      3 floats (1, 1, 1)
//   g_SpecularCoeff      1 float  0
//   g_TransparencyCoeff  1 float  0
//   g_ShininessCoeff     1 float  0
//   g_Texture            texture only          the diffuse texture
//   g_TextureUVTransform 6 floats identity     U axis, V axis, origin of "Texture"'s own UV transform
//   g_normalMap          texture only
//
// Specular-glossiness (type 2, releases 4200 and 4210):
//   g_DiffuseColor 3 floats (1, 1, 1) texture; g_SpecularColor 3 floats (1, 1, 1) texture;
//   g_glossiness 1 float 1 texture; g_normal texture only.
//
// KBXPBR (type 4, releases 4200 to 4230, one parameter set): every parameter
// marked "texture" accepts a texture, has a sampler and, when it has values, a
// multiply-add modifier.
//   g_albedo 3 floats (1, 1, 1) texture       g_cutoutOpacity 1 float 1 texture
//   g_normal texture only                     g_roughness 1 float 1 texture
//   g_metallic 1 float 0 texture              g_emissionColor 3 floats (1, 1, 1) texture
//   g_emissionValue 1 float 0                 g_transparency 1 float 0 texture
//   g_translucency 1 float 0 texture          g_ior 1 float 1.5
//   g_specular 1 float 1 texture              g_specularTint 3 floats (1, 1, 1) texture
//   g_sheen 1 float 0 texture                 g_sheenRoughness 1 float 1 texture
//   g_sheenColor 3 floats (1, 1, 1) texture   g_clearcoat 1 float 0 texture
//   g_clearcoatRoughness 1 float 0 texture    g_clearcoatNormal texture only
//   g_thinWalled 1 integer 1 (a thin surface, no volume)
//   g_attenuationDistance 1 float +infinity (millimetres; no attenuation)
//   g_attenuationColor 3 floats (1, 1, 1)     g_subsurfaceAnisotropy 1 float 0
//   g_subsurfaceColor 3 floats (0, 0, 0)      g_anisotropy 1 float 0 texture
//   g_anisotropyRotation 1 float 0 texture    g_UseAlphaDiffuseChannel 1 integer 0
//   g_IsAlphaTestEnabled 1 integer 0
//
// Colours are sRGB values; textures are mapped through UV slot 1.
namespace OrbMaterialStrings {
extern const char* const g_DiffuseColor;
extern const char* const g_DiffuseCoeff;
extern const char* const g_SpecularColor;
extern const char* const g_SpecularCoeff;
extern const char* const g_TransparencyCoeff;
extern const char* const g_ShininessCoeff;
extern const char* const g_Texture;
extern const char* const g_TextureUVTransform;
extern const char* const g_normalMap;
extern const char* const g_glossiness;
extern const char* const g_albedo;
extern const char* const g_cutoutOpacity;
extern const char* const g_normal;
extern const char* const g_roughness;
extern const char* const g_metallic;
extern const char* const g_emissionColor;
extern const char* const g_emissionValue;
extern const char* const g_transparency;
extern const char* const g_translucency;
extern const char* const g_ior;
extern const char* const g_specular;
extern const char* const g_specularTint;
extern const char* const g_sheen;
extern const char* const g_sheenRoughness;
extern const char* const g_sheenColor;
extern const char* const g_clearcoat;
extern const char* const g_clearcoatRoughness;
extern const char* const g_clearcoatNormal;
extern const char* const g_thinWalled;
extern const char* const g_attenuationDistance;
extern const char* const g_attenuationColor;
extern const char* const g_subsurfaceAnisotropy;
extern const char* const g_subsurfaceColor;
extern const char* const g_anisotropy;
extern const char* const g_anisotropyRotation;
extern const char* const g_UseAlphaDiffuseChannel;
extern const char* const g_IsAlphaTestEnabled;
}  // namespace OrbMaterialStrings
