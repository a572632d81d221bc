// The physically based host model as a glTF metallic-roughness material with
// the KHR material extensions and, when enabled, two vendor extensions. Each
// extension decides on its own whether it is written.
//
// Where a slot has a texture, the packed image carries the values of the
// slot's untextured channels too, so the slot's factors are 1; anything else
// would apply those values twice.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "KOVGetEnv.h"
#include "MaterialMapping.h"
#include "OrbMaterial.h"
#include "OrbMaterialStrings.h"
#include "TextureTranslator.h"

namespace {
using namespace OrbMaterialStrings;
using Object = tinygltf::Value::Object;

// Host millimetres to glTF metres.
constexpr float kMillimetresToMetres = 0.001f;
// Above this the host's index of refraction stands for none; glTF writes 0.
constexpr float kLargestIor = 10000;

tinygltf::Value Number(double value) { return tinygltf::Value(value); }

// A channel that no host parameter feeds: it packs as 0.
PackInfo Placeholder(int32_t kind) {
  PackInfo record;
  record.kind = kind;
  return record;
}

class PbrMapping {
public:
  PbrMapping(MaterialTranslator& translator, const MaterialParameterReader& reader,
             const OrbMaterialApplicationInfo& info, tinygltf::Material& m)
      : translator_(translator), reader_(reader), info_(info), m_(m) {}

  void Map() {
    MapBaseColor();
    MapNormal();
    MapMetallicRoughness();
    MapEmission();
    MapWeightExtension(g_transparency, "transmissionTexture", "transmissionFactor", "KHR_materials_transmission");
    MapWeightExtension(g_translucency, "translucencyTexture", "translucencyFactor", "KHR_materials_translucency");
    MapIor();
    MapSpecular();
    MapSheen();
    MapClearcoat();
    MapVolume();
    if (KOVGetEnv("_GLTF_EXPORT_UNOFFICIAL_EXTENSIONS") == nullptr) return;
    MapSubsurface();
    MapAnisotropy();
  }

private:
  PackInfo Scalar(const char* name, float& value) const { return ReadFiniteScalar(reader_, name, value); }
  PackInfo Color(const char* name, float color[3]) const { return ReadFiniteColor(reader_, name, color); }
  bool HasTexture(const char* name) const { return reader_.HasParameterTexture(name); }

  // glTF colour textures are sRGB, and an untextured colour channel packs its
  // value as it is; so such a value goes to the packer encoded.
  TextureSlot Slot(std::vector<PackInfo> records) const {
    for (PackInfo& record : records)
      if (record.kind == kPackColor)
        for (float& v : record.value) v = encode(v);
    return translator_.TranslateTextureSlot(reader_.material, info_, std::move(records));
  }
  static tinygltf::Value TextureValue(const TextureSlot& slot) { return MakeTextureInfoValue(slot, nullptr); }
  void Write(const char* extension, Object members) { m_.extensions[extension] = tinygltf::Value(std::move(members)); }

  void MapBaseColor() {
    float color[3] = {1, 1, 1};
    const PackInfo albedo = Color(g_albedo, color);
    float opacity = 1;
    const PackInfo cutout = Scalar(g_cutoutOpacity, opacity);
    const TextureSlot slot = Slot({albedo, cutout});
    const bool opacityTextured = HasTexture(g_cutoutOpacity);
    if (slot.index >= 0) {
      m_.pbrMetallicRoughness.baseColorTexture = MakeTextureInfo(slot);
    } else {
      if (!HasTexture(g_albedo)) SetBaseColor(m_, color);
      m_.pbrMetallicRoughness.baseColorFactor[3] = opacityTextured ? 1 : UnitFactor(opacity);
    }
    // "MASK" is never written: a cut-out blends.
    if (opacity < 1 || opacityTextured) m_.alphaMode = "BLEND";
  }

  void MapNormal() { SetNormalTexture(m_, Slot({reader_.ReadNormalParameter(g_normal)})); }

  void MapMetallicRoughness() {
    float roughness = 1;
    const PackInfo r = Scalar(g_roughness, roughness);
    float metallic = 0;
    const PackInfo mt = Scalar(g_metallic, metallic);
    tinygltf::PbrMetallicRoughness& pbr = m_.pbrMetallicRoughness;
    pbr.roughnessFactor = UnitFactor(roughness);
    pbr.metallicFactor = UnitFactor(metallic);
    const TextureSlot slot = Slot({Placeholder(kPackScalar), r, mt});
    if (slot.index < 0) return;
    pbr.metallicRoughnessTexture = MakeTextureInfo(slot);
    pbr.roughnessFactor = 1;
    pbr.metallicFactor = 1;
  }

  // The strength is in no image, so it stays in the factor even with a texture.
  void MapEmission() {
    float color[3] = {1, 1, 1};
    const PackInfo emission = Color(g_emissionColor, color);
    float strength = 0;
    Scalar(g_emissionValue, strength);
    const TextureSlot slot = Slot({emission});
    if (slot.index >= 0) {
      m_.emissiveTexture = MakeTextureInfo(slot);
      std::fill(color, color + 3, 1.0f);
    }
    m_.emissiveFactor.clear();
    for (float c : color) m_.emissiveFactor.push_back(UnitFactor(c * strength));
  }

  // An extension of one weight with an optional texture, written when the weight is above 0.
  void MapWeightExtension(const char* name, const char* textureMember, const char* factorMember,
                          const char* extension) {
    float weight = 0;
    const TextureSlot slot = Slot({Scalar(name, weight)});
    Object x;
    if (slot.index >= 0) {
      weight = 1;
      x[textureMember] = TextureValue(slot);
    }
    x[factorMember] = Number(UnitFactor(weight));
    if (weight > 0) Write(extension, std::move(x));
  }

  // A value that is not a number writes no index of refraction. glTF's lies
  // at 1 or above, or is 0.
  void MapIor() {
    float ior = 1.5f;
    reader_.ReadScalarParameter(g_ior, ior);
    if (ior > kLargestIor) ior = 0;
    if (ior == 1.5f || !std::isfinite(ior)) return;
    if (ior < 1 && ior != 0) ior = 1;
    Write("KHR_materials_ior", Object{{"ior", Number(ior)}});
  }

  // The specular weight is read from the alpha channel of its texture.
  void MapSpecular() {
    float specular = 1;
    const PackInfo s = Scalar(g_specular, specular);
    float tint[3] = {1, 1, 1};
    const PackInfo t = Color(g_specularTint, tint);
    const TextureSlot slotS = Slot({Placeholder(kPackColor), s});
    const TextureSlot slotT = Slot({t});
    Object x;
    if (slotS.index >= 0) {
      specular = 1;
      x["specularTexture"] = TextureValue(slotS);
    }
    if (slotT.index >= 0) {
      std::fill(tint, tint + 3, 1.0f);
      x["specularColorTexture"] = TextureValue(slotT);
    }
    x["specularFactor"] = Number(UnitFactor(specular));
    x["specularColorFactor"] = ColorValue(tint, kUnboundedColor);
    if (specular > 0) Write("KHR_materials_specular", std::move(x));
  }

  // One texture holds the colour in red, green and blue and the roughness in
  // alpha. The weight's own texture is not exported; it only makes the weight 1.
  void MapSheen() {
    float weight = 0;
    Scalar(g_sheen, weight);
    float roughness = 1;
    const PackInfo r = Scalar(g_sheenRoughness, roughness);
    float color[3] = {1, 1, 1};
    const PackInfo c = Color(g_sheenColor, color);
    if (HasTexture(g_sheen)) weight = 1;
    if (HasTexture(g_sheenRoughness)) roughness = 1;
    if (HasTexture(g_sheenColor)) std::fill(color, color + 3, 1.0f);
    const TextureSlot slot = Slot({c, r});
    Object x;
    if (slot.index >= 0) {
      roughness = 1;
      std::fill(color, color + 3, 1.0f);
      x["sheenColorTexture"] = TextureValue(slot);
      x["sheenRoughnessTexture"] = TextureValue(slot);
    }
    for (float& component : color) component *= weight;
    x["sheenRoughnessFactor"] = Number(UnitFactor(roughness));
    x["sheenColorFactor"] = ColorValue(color);
    if (weight > 0) Write("KHR_materials_sheen", std::move(x));
  }

  void MapClearcoat() {
    float clearcoat = 0;
    const PackInfo cc = Scalar(g_clearcoat, clearcoat);
    float roughness = 0;
    const PackInfo ccr = Scalar(g_clearcoatRoughness, roughness);
    const TextureSlot slotC = Slot({cc});
    const TextureSlot slotR = Slot({ccr});
    const TextureSlot slotN = Slot({reader_.ReadNormalParameter(g_clearcoatNormal)});
    Object x;
    if (slotC.index >= 0) {
      clearcoat = 1;
      x["clearcoatTexture"] = TextureValue(slotC);
    }
    x["clearcoatFactor"] = Number(UnitFactor(clearcoat));
    if (slotR.index >= 0) {
      roughness = 1;
      x["clearcoatRoughnessTexture"] = TextureValue(slotR);
    }
    x["clearcoatRoughnessFactor"] = Number(UnitFactor(roughness));
    if (slotN.index >= 0) {
      const double scale = 1;
      x["clearcoatNormalTexture"] = MakeTextureInfoValue(slotN, &scale);
    }
    if (clearcoat > 0) Write("KHR_materials_clearcoat", std::move(x));
  }

  // A flag that cannot be read counts as thin-walled, which has no volume. An
  // infinite distance, the host's "no attenuation", is glTF's default and so
  // is left out; glTF's distance lies above 0, so a host distance at or below
  // 0 (or too short for a float in metres) becomes the shortest there is.
  void MapVolume() {
    int thinWalled = 1;
    reader_.material->GetParameterValue1i(reader_.ParameterIndex(g_thinWalled), thinWalled);
    float distance = 1000000;
    reader_.ReadScalarParameter(g_attenuationDistance, distance);
    if (std::isnan(distance)) distance = 1000000;
    float color[3] = {1, 1, 1};
    Color(g_attenuationColor, color);
    if (thinWalled != 0 || !((distance * color[1] + distance * color[0]) + distance * color[2] > 0)) return;
    Object x{{"thicknessFactor", tinygltf::Value(1 - thinWalled)}, {"attenuationColor", ColorValue(color)}};
    if (std::isfinite(distance))
      x["attenuationDistance"] = Number(std::max(distance * kMillimetresToMetres, std::numeric_limits<float>::min()));
    Write("KHR_materials_volume", std::move(x));
  }

  void MapSubsurface() {
    float anisotropy = 0;
    Scalar(g_subsurfaceAnisotropy, anisotropy);
    float color[3] = {0, 0, 0};
    Color(g_subsurfaceColor, color);
    if (!std::any_of(color, color + 3, [](float c) { return c > 0; })) return;
    // A vendor extension without documented ranges: its values go out as they are.
    Write("KBX_materials_sss", Object{{"subsurfaceAnisotropy", Number(anisotropy)},
                                      {"subsurfaceColor", tinygltf::Value(ToValueArray(color, 3))}});
  }

  void MapAnisotropy() {
    float anisotropy = 0;
    const PackInfo an = Scalar(g_anisotropy, anisotropy);
    float rotation = 0;
    const PackInfo rot = Scalar(g_anisotropyRotation, rotation);
    const TextureSlot slot = Slot({an, rot, Placeholder(kPackScalar)});
    Object x;
    if (slot.index >= 0) {
      anisotropy = 1;
      rotation = 1;
      x["anisotropyTexture"] = TextureValue(slot);
    }
    x["anisotropyFactor"] = Number(anisotropy);
    x["anisotropyRotationFactor"] = Number(rotation);
    if (anisotropy > 0) Write("KBX_materials_anisotropy", std::move(x));
  }

  MaterialTranslator& translator_;
  const MaterialParameterReader& reader_;
  const OrbMaterialApplicationInfo& info_;
  tinygltf::Material& m_;
};
}  // namespace

void MapPbrMaterial(MaterialTranslator& translator, const MaterialParameterReader& reader,
                    const OrbMaterialApplicationInfo& info, tinygltf::Material& m) {
  PbrMapping(translator, reader, info, m).Map();
}
