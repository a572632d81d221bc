#pragma once
// Typed values out of the JSON objects of glTF extensions, each with its
// default when the object lacks the key, and the glTF sampler of a material
// parameter.
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "KOVMathTypes.h"

class OrbMaterial;
class OrbMaterialModel;

// The index of a parameter by its name constant; negative when the model lacks it.
int ParameterIndex(const OrbMaterialModel& model, const char* parameterName);

// Writes a glTF colour factor (linear) as a host colour value, which is sRGB.
void SetColorValue(OrbMaterial& material, int parameterIndex, const KOVMathVectorf& linear);

// A number: an integer or real member as its value, any other member as 0.
double ReadNumber(const std::string& key, const tinygltf::Value& extension, double defaultValue);
// Elements 0, 1 and 2 of an array member through single precision (missing
// ones 0); the default three times when the member is no array.
std::vector<double> ReadVec3(const std::string& key, const tinygltf::Value& extension, double defaultValue);
// An array member of exactly count numbers through single precision; the
// default count times otherwise (with an error for an array of another length).
std::vector<double> ReadNumberArray(const std::string& key, const tinygltf::Value& extension, int count,
                                    double defaultValue);
// The "index" and "texCoord" of an object member; nothing else of it.
tinygltf::TextureInfo ReadTextureInfo(const std::string& key, const tinygltf::Value& extension);
// As ReadTextureInfo, with "scale".
tinygltf::NormalTextureInfo ReadNormalTextureInfo(const std::string& key, const tinygltf::Value& extension);

// A normal texture reference as a plain one, with everything but its scale.
tinygltf::TextureInfo ToTextureInfo(const tinygltf::NormalTextureInfo& normal);

// The progress lines of an extension found: its name and its keys.
void ReportExtension(const char* name, const tinygltf::Value& extension);

// Writes the glTF sampler's filters and wraps into the parameter's host
// sampler; a parameter without one is left alone.
void ApplySampler(OrbMaterial* material, int parameterIndex, const tinygltf::Sampler& sampler);
