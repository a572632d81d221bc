/*
 * Converts each glTF material of a model into a host material held by a material application, one
 * application per material index. ConvertMaterials sizes the list of applications first;
 * ConvertMaterial then creates a material, puts it in its slot and has a writer fill in alpha
 * mode, core properties and extensions. Factors that may come with a texture go through the
 * context's SetScalarParameter and SetColorParameter, while plain numbers are set on the material
 * directly.
 */
#include <limits>

#include "ImportContext.h"
#include "ImportMaterialParameters.h"
#include "ImportMessages.h"
#include "KOVMaterialApplication.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "OrbMaterial.h"
#include "OrbMaterialFactory.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialStrings.h"

ImportMaterialApplication::~ImportMaterialApplication() = default;

// Copies the fields that a normal texture shares with an ordinary texture reference, so that
// normal maps can take the same path through Color as colour textures.
tinygltf::TextureInfo ToTextureInfo(const tinygltf::NormalTextureInfo& normal) {
  tinygltf::TextureInfo info;
  info.index = normal.index;
  info.texCoord = normal.texCoord;
  info.extras = normal.extras;
  info.extensions = normal.extensions;
  info.extras_json_string = normal.extras_json_string;
  info.extensions_json_string = normal.extensions_json_string;
  return info;
}

namespace {
using namespace OrbMaterialStrings;

// Writes the properties of one glTF material into its host material.
class MaterialWriter {
public:
  // The writer keeps references only, so the context, material and model have to outlive it, and
  // materialIndex must be a valid index into model.materials.
  MaterialWriter(ImportContext& context, OrbMaterial& material, const OrbMaterialModel& materialModel,
                 int materialIndex, const tinygltf::Model& model)
      : context_(context), material_(material), materialModel_(materialModel), materialIndex_(materialIndex),
        model_(model), gltf_(model.materials[materialIndex]) {}

  // Any other text leaves both parameters at the model's defaults.
  void AlphaMode() {
    struct Mode {
      const char* name;
      int useAlphaDiffuseChannel, isAlphaTestEnabled;
    };
    // MASK and BLEND both take opacity from the diffuse alpha; only MASK also cuts it off with a
    // test. OPAQUE writes zeros explicitly instead of relying on the model's defaults.
    static constexpr Mode kModes[] = {{"OPAQUE", 0, 0}, {"MASK", 1, 1}, {"BLEND", 1, 0}};
    for (const Mode& mode : kModes)
      if (gltf_.alphaMode == mode.name) {
        Integer(g_UseAlphaDiffuseChannel, mode.useAlphaDiffuseChannel);
        Integer(g_IsAlphaTestEnabled, mode.isAlphaTestEnabled);
      }
  }

  void CoreProperties() {
    const tinygltf::PbrMetallicRoughness& pbr = gltf_.pbrMetallicRoughness;
    Color(pbr.baseColorFactor, pbr.baseColorTexture, g_albedo);
    // A normal map has no colour factor, hence the empty value list.
    Color({}, ToTextureInfo(gltf_.normalTexture), g_normal);
    Emission(gltf_.emissiveFactor);
    // glTF packs both values into one texture, roughness in green and metalness in blue, so the
    // same texture is passed twice with channel 2 and then channel 1.
    Scalar(pbr.metallicFactor, pbr.metallicRoughnessTexture, g_metallic, 2);
    Scalar(pbr.roughnessFactor, pbr.metallicRoughnessTexture, g_roughness, 1);
  }

  void Extensions() {
    using Write = void (MaterialWriter::*)(const tinygltf::Value&);
    // Only the extensions named here are converted, in this order. To support another one, add its
    // name and a member function with the same signature.
    static const std::pair<const char*, Write> kExtensions[] = {
        {"KHR_materials_volume", &MaterialWriter::Volume},
        {"KHR_materials_transmission", &MaterialWriter::Transmission},
        {"KHR_materials_specular", &MaterialWriter::Specular},
        {"KHR_materials_sheen", &MaterialWriter::Sheen},
        {"KHR_materials_clearcoat", &MaterialWriter::Clearcoat}};
    for (const auto& [name, write] : kExtensions) {
      const auto found = gltf_.extensions.find(name);
      if (found == gltf_.extensions.end()) continue;
      ReportExtension(name, found->second);
      (this->*write)(found->second);
    }
  }

private:
  // The host shows emission as colour times strength; the strength is the
  // factor's mean, so the colour is the factor over it, and exporting the
  // material gives the same factor back.
  void Emission(std::vector<double> emissive) {
    // Worked example: a factor of (0.5, 0.25, 0) has strength 0.75 / 3 = 0.25 and colour (2, 1,
    // 0). The list is a copy, so dividing it leaves the model alone. A list of any other length is
    // passed on undivided, with no strength written.
    if (emissive.size() == 3 || emissive.size() == 4) {
      const float strength = static_cast<float>(emissive[1] + emissive[0] + emissive[2]) / 3;
      Float(g_emissionValue, strength);
      // A black factor has strength 0 and must not be divided by it; the colour then stays black.
      if (strength > 0)
        for (int c = 0; c < 3; ++c) emissive[c] /= strength;
    }
    Color(emissive, gltf_.emissiveTexture, g_emissionColor);
  }

  void Volume(const tinygltf::Value& extension) {
    // In glTF a thickness of 0, the default, means a thin surface, so only a positive one turns
    // thin walls off.
    if (ReadNumber("thicknessFactor", extension, 0) > 0) {
      ImportWarning("OrbGltfReader Warning: KHR_materials_volume thicknessFactor not yet supported for rasterizer\n");
      Integer(g_thinWalled, 0);
    }
    const double distance = ReadNumber("attenuationDistance", extension, std::numeric_limits<double>::infinity());
    // glTF gives this distance in metres: 0.5 is written as 500. The default, infinity, means no
    // attenuation and stays infinite when multiplied.
    Float(g_attenuationDistance, static_cast<float>(distance * 1000));
    const std::vector<double> color = ReadVec3("attenuationColor", extension, 1);
    // This colour has no texture in glTF, so it is set as a plain value and does not go through
    // Color.
    SetColorValue(material_, Index(g_attenuationColor),
                  KOVMathVectorf(static_cast<float>(color[0]), static_cast<float>(color[1]), static_cast<float>(color[2])));
  }

  void Transmission(const tinygltf::Value& extension) {
    Scalar(ReadNumber("transmissionFactor", extension, 0), ReadTextureInfo("transmissionTexture", extension),
           g_transparency, -1);
  }

  void Specular(const tinygltf::Value& extension) {
    // The specular strength sits in the alpha of its texture, channel 3. The defaults of 1 here
    // and for the tint are glTF's own and leave the reflection unchanged.
    Scalar(ReadNumber("specularFactor", extension, 1), ReadTextureInfo("specularTexture", extension), g_specular, 3);
    Color(ReadVec3("specularColorFactor", extension, 1), ReadTextureInfo("specularColorTexture", extension),
          g_specularTint);
  }

  // glTF's sheen has no weight: its presence is the host's full weight, which
  // is off in a new material.
  void Sheen(const tinygltf::Value& extension) {
    Float(g_sheen, 1);
    Color(ReadVec3("sheenColorFactor", extension, 0), ReadTextureInfo("sheenColorTexture", extension), g_sheenColor);
    // Sheen roughness is also stored in alpha, unlike the roughness of the base layer and the
    // clearcoat, which is in green.
    Scalar(ReadNumber("sheenRoughnessFactor", extension, 0), ReadTextureInfo("sheenRoughnessTexture", extension),
           g_sheenRoughness, 3);
  }

  void Clearcoat(const tinygltf::Value& extension) {
    Scalar(ReadNumber("clearcoatFactor", extension, 0), ReadTextureInfo("clearcoatTexture", extension), g_clearcoat,
           -1);
    Scalar(ReadNumber("clearcoatRoughnessFactor", extension, 0),
           ReadTextureInfo("clearcoatRoughnessTexture", extension), g_clearcoatRoughness, 1);
    Color({}, ToTextureInfo(ReadNormalTextureInfo("clearcoatNormalTexture", extension)), g_clearcoatNormal);
  }

  int Index(const char* name) const { return ParameterIndex(materialModel_, name); }
  void Integer(const char* name, int value) { material_.SetParameterValue1i(Index(name), value); }
  void Float(const char* name, float value) { material_.SetParameterValue1f(Index(name), value); }
  // The channel is the component of the texture that holds the value, counted from red at 0.
  void Scalar(double factor, const tinygltf::TextureInfo& texture, const char* name, int channel) {
    context_.SetScalarParameter(&material_, &materialModel_, materialIndex_, model_, factor, texture, name, channel);
  }
  void Color(const std::vector<double>& values, const tinygltf::TextureInfo& texture, const char* name) {
    context_.SetColorParameter(&material_, &materialModel_, materialIndex_, model_, values, texture, name);
  }

  ImportContext& context_;
  OrbMaterial& material_;
  const OrbMaterialModel& materialModel_;
  const int materialIndex_;
  const tinygltf::Model& model_;
  const tinygltf::Material& gltf_;
};
}  // namespace

void ImportContext::ConvertMaterials(const tinygltf::Model& model) {
  ImportProgress("Converting %zd Materials:\n", model.materials.size());
  // The list gets its full size before the loop because ConvertMaterial writes to it by index and
  // ConvertPrimitive later takes the addresses of its elements.
  materialApplications.resize(model.materials.size());
  for (std::size_t i = 0; i < model.materials.size(); ++i) ConvertMaterial(static_cast<int>(i), model);
}

void ImportContext::ConvertMaterial(int materialIndex, const tinygltf::Model& model) {
  OrbMaterialFactory factory;
  const OrbMaterialModel* materialModel = factory.GetKBXPBRModel_Versioned(OrbMaterialModelVersion::Release::R4230);
  // Returning early leaves the slot as resize made it, so the other materials keep their indices.
  if (!materialModel) return;
  OrbMaterial* material = factory.CreateMaterial(materialModel);
  if (!material) return;
  KOVMaterialApplication* application = &materialApplications[materialIndex];
  KOVMaterialApplicationOperations::SetMaterial(application, factory.CreateGraphicMaterialWrapper(material));
  KOVMaterialApplicationOperations::SetInheritance(application, 1, 0xFFFFFFFE);
  KOVMaterialApplicationOperations::SetExplicitMapping(application, OrbMaterialEnum::UVSlot1,
                                                       KOVOrbTextureCoordinateSet::s_DefaultTCSet, nullptr);
  MaterialWriter writer(*this, *material, *materialModel, materialIndex, model);
  writer.AlphaMode();
  writer.CoreProperties();
  writer.Extensions();
  // Gives up this function's own reference, which is why it comes after the writer's last use of
  // the material.
  material->Release();
}
