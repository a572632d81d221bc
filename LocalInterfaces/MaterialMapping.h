#pragma once
// The mappings of host material models onto a glTF metallic-roughness
// material, and what they share. Factors are floats widened to double.
#include <limits>

#include <tiny_gltf.h>

#include "MaterialParameterReader.h"
#include "MaterialTranslator.h"
#include "OrbMaterialApplicationInfo.h"

void MapBasicMaterial(MaterialTranslator& translator, const MaterialParameterReader& reader,
                      const OrbMaterialApplicationInfo& info, tinygltf::Material& m);
void MapPbrMaterial(MaterialTranslator& translator, const MaterialParameterReader& reader,
                    const OrbMaterialApplicationInfo& info, tinygltf::Material& m);

// The readers' values, where a host value that is not finite takes the
// caller's default (in the record too): a glTF file holds finite numbers only.
PackInfo ReadFiniteScalar(const MaterialParameterReader& reader, const char* name, float& value);
PackInfo ReadFiniteColor(const MaterialParameterReader& reader, const char* name, float color[3]);

// A factor that glTF bounds by 0 and 1: a host value beyond either is written
// at that bound, since a reader may refuse the file otherwise.
double UnitFactor(double value);

// The normal texture of a slot with texture, with scale 1 and the slot's transform.
void SetNormalTexture(tinygltf::Material& m, const TextureSlot& slot);
// The first three components of the base colour factor, each a unit factor.
void SetBaseColor(tinygltf::Material& m, const float color[3]);
// A JSON array of the three components, each clamped into [0, highest].
tinygltf::Value ColorValue(const float color[3], float highest = 1);
// The highest of a specular colour, which glTF does not bound above.
inline constexpr float kUnboundedColor = std::numeric_limits<float>::infinity();
