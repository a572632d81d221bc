/*
 * Maps a basic host material, with its diffuse, specular, transparency and shininess values, to a
 * glTF metallic-roughness material, and holds the reading and clamping helpers that the physically
 * based mapping uses too. Numbers come in through ReadFiniteScalar and ReadFiniteColor and go out
 * clamped through UnitFactor or ColorValue. Texture slots come from the MaterialTranslator; a
 * negative slot index means that there is no texture, and the plain colour is written instead.
 */
#include "MaterialMapping.h"

#include <algorithm>
#include <cmath>

#include "OrbMaterialStrings.h"

// The value passed in doubles as the fallback, so callers must preset it. The record is corrected
// together with it, because the record is what goes on to the texture packer.
PackInfo ReadFiniteScalar(const MaterialParameterReader& reader, const char* name, float& value) {
  const float fallback = value;
  PackInfo record = reader.ReadScalarParameter(name, value);
  if (!std::isfinite(value)) value = record.value[0] = fallback;
  return record;
}

PackInfo ReadFiniteColor(const MaterialParameterReader& reader, const char* name, float color[3]) {
  const float fallback[3] = {color[0], color[1], color[2]};
  PackInfo record = reader.ReadColorParameter(name, color);
  // Components fall back one by one: with presets of 1, a read of (0.2, NaN, 0.5) becomes (0.2, 1,
  // 0.5).
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(color[i])) color[i] = record.value[i] = fallback[i];
  return record;
}

void SetNormalTexture(tinygltf::Material& m, const TextureSlot& slot) {
  if (slot.index < 0) return;
  const tinygltf::TextureInfo texture = MakeTextureInfo(slot);
  m.normalTexture.index = texture.index;
  m.normalTexture.texCoord = texture.texCoord;
  m.normalTexture.scale = 1;
  m.normalTexture.extensions = texture.extensions;
}

// Clamping does not remove a NaN, so values have to be made finite before they get here.
double UnitFactor(double value) { return std::clamp(value, 0.0, 1.0); }

void SetBaseColor(tinygltf::Material& m, const float color[3]) {
  for (int i = 0; i < 3; ++i) m.pbrMetallicRoughness.baseColorFactor[i] = UnitFactor(color[i]);
}

tinygltf::Value ColorValue(const float color[3], float highest) {
  const float clamped[3] = {std::clamp(color[0], 0.0f, highest), std::clamp(color[1], 0.0f, highest),
                            std::clamp(color[2], 0.0f, highest)};
  return tinygltf::Value(ToValueArray(clamped, 3));
}

namespace {
// The diffuse texture carries the diffuse colour's modifier, but neither the
// colour nor its coefficient.
PackInfo DiffuseTextureRecord(const PackInfo& diffuseColor) {
  PackInfo record;
  record.name = OrbMaterialStrings::g_Texture;
  record.kind = kPackColor;
  for (int i = 0; i < 3; ++i) {
    record.add[i] = diffuseColor.add[i];
    record.mul[i] = diffuseColor.mul[i];
  }
  return record;
}

void MapBasicSpecular(const MaterialParameterReader& reader, tinygltf::Material& m) {
  float coefficient = 0;
  ReadFiniteScalar(reader, OrbMaterialStrings::g_SpecularCoeff, coefficient);
  float color[3] = {1, 1, 1};
  ReadFiniteColor(reader, OrbMaterialStrings::g_SpecularColor, color);
  bool anyColor = false;
  for (float& c : color) {
    c *= coefficient;
    anyColor = anyColor || c > 0;
  }
  // The coefficient is preset to 0, so a material that gives none gets no specular extension; a
  // black colour gets none either.
  if (!(coefficient > 0 && anyColor)) return;
  tinygltf::Value::Object specular;
  specular["specularFactor"] = tinygltf::Value(UnitFactor(coefficient));
  specular["specularColorFactor"] = ColorValue(color, kUnboundedColor);
  m.extensions["KHR_materials_specular"] = tinygltf::Value(std::move(specular));
}
}  // namespace

void MapBasicMaterial(MaterialTranslator& translator, const MaterialParameterReader& reader,
                      const OrbMaterialApplicationInfo& info, tinygltf::Material& m) {
  using namespace OrbMaterialStrings;
  float color[3] = {1, 1, 1};
  const PackInfo diffuse = ReadFiniteColor(reader, g_DiffuseColor, color);
  float coefficient = 1;
  ReadFiniteScalar(reader, g_DiffuseCoeff, coefficient);
  for (float& c : color) c *= coefficient;

  tinygltf::PbrMetallicRoughness& pbr = m.pbrMetallicRoughness;
  const TextureSlot base = translator.TranslateTextureSlot(reader.material, info, {DiffuseTextureRecord(diffuse)});
  // With a texture the colour factor keeps its default, and neither the diffuse colour nor its
  // coefficient reaches the material.
  if (base.index >= 0)
    pbr.baseColorTexture = MakeTextureInfo(base);
  else
    SetBaseColor(m, color);

  SetNormalTexture(m, translator.TranslateTextureSlot(reader.material, info, {reader.ReadNormalParameter(g_normalMap)}));

  float transparency = 0;
  ReadFiniteScalar(reader, g_TransparencyCoeff, transparency);
  // A transparency of 0.25 gives alpha 0.75 and blending; at 0 or below, both alpha and alpha mode
  // stay as they were.
  if (transparency > 0) {
    pbr.baseColorFactor[3] = UnitFactor(1.0 - double{transparency});
    m.alphaMode = "BLEND";
  }

  float shininess = 0;
  ReadFiniteScalar(reader, g_ShininessCoeff, shininess);
  // Shininess is turned round into roughness: 0 gives 1, 0.75 gives 0.25, and anything above 1
  // gives 0.
  pbr.roughnessFactor = UnitFactor(1.0 - double{shininess});
  pbr.metallicFactor = 0;

  MapBasicSpecular(reader, m);
}
