/*
 * Defines the parameter names that the model tables are built from and that lookups compare
 * against. Using the constant on both sides keeps table and lookup in step, since a misspelt
 * literal would only show up as index -1 at run time.
 */
#include "OrbMaterialStrings.h"

namespace OrbMaterialStrings {
// This name and g_SpecularColor serve both the Basic and the SpecularGlossiness tables, so
// changing the text affects two models at once.
const char* const g_DiffuseColor = "DiffuseColor";
const char* const g_DiffuseCoeff = "DiffuseCoeff";
const char* const g_SpecularColor = "SpecularColor";
const char* const g_SpecularCoeff = "SpecularCoeff";
const char* const g_TransparencyCoeff = "TransparencyCoeff";
const char* const g_ShininessCoeff = "ShininessCoeff";
const char* const g_Texture = "Texture";
const char* const g_TextureUVTransform = "TextureUVTransform";
// Used by the Basic table only; the SpecularGlossiness and KBXPBR tables use g_normal instead. The
// two names are not interchangeable in a lookup.
const char* const g_normalMap = "normalMap";
const char* const g_glossiness = "glossiness";
// From here on, most names belong to the KBXPBR table alone.
const char* const g_albedo = "albedo";
const char* const g_cutoutOpacity = "cutoutOpacity";
const char* const g_normal = "normal";
const char* const g_roughness = "roughness";
const char* const g_metallic = "metallic";
const char* const g_emissionColor = "emissionColor";
const char* const g_emissionValue = "emissionValue";
const char* const g_transparency = "transparency";
const char* const g_translucency = "translucency";
const char* const g_ior = "ior";
const char* const g_specular = "specular";
const char* const g_specularTint = "specularTint";
const char* const g_sheen = "sheen";
const char* const g_sheenRoughness = "sheenRoughness";
const char* const g_sheenColor = "sheenColor";
const char* const g_clearcoat = "clearcoat";
const char* const g_clearcoatRoughness = "clearcoatRoughness";
const char* const g_clearcoatNormal = "clearcoatNormal";
const char* const g_thinWalled = "thinWalled";
const char* const g_attenuationDistance = "attenuationDistance";
const char* const g_attenuationColor = "attenuationColor";
const char* const g_subsurfaceAnisotropy = "subsurfaceAnisotropy";
const char* const g_subsurfaceColor = "subsurfaceColor";
const char* const g_anisotropy = "anisotropy";
const char* const g_anisotropyRotation = "anisotropyRotation";
const char* const g_UseAlphaDiffuseChannel = "UseAlphaDiffuseChannel";
const char* const g_IsAlphaTestEnabled = "IsAlphaTestEnabled";
}  // namespace OrbMaterialStrings
