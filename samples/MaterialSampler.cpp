/*
 * Builds seven materials by hand and puts each on a textured square of its own, all in a row under
 * one root bag. Materials come either from a parameter model, filled by name through small
 * callbacks, or from a plain legacy description. They travel as raw pointers that each carry one
 * reference: the list hands them to the tile builder, and the outer loop gives each reference up
 * once its tile exists. A tile ties its material to its texture coordinates through a shared set
 * name.
 */
#include "MaterialSampler.h"

#include <functional>
#include <vector>

#include "KOV3DBagRep.h"
#include "KOVGraphicMaterial.h"
#include "KOVMaterialApplication.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVPixelImage.h"
#include "KOVSurfacicRep.h"
#include "KOVVizVertexBuffer.h"
#include "OrbMaterial.h"
#include "OrbMaterialFactory.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialStrings.h"
#include "OrbTextureFactory.h"
#include "SceneParts.h"

namespace {
using namespace samples;
using namespace OrbMaterialStrings;

// The pitch leaves a gap of 10 mm between neighbours: tile 2 spans x = 80 to 110 and tile 3 starts
// at 120.
constexpr float kTile = 30, kPitch = 40;
const char* const kUVSet = "tile";

// 2 x 2 pixels of the format, copied.
IOrbTexturePtr texture(KOVPixelImageFormat format, std::vector<unsigned char> pixels) {
  // The vector must fill the image exactly: 12 bytes for RGB8 (2 x 2 x 3), 4 for L8. Its storage
  // ends with this function, so the image needs a copy of the pixels.
  auto* image = new KOVPixelImage(2, 2, format, pixels.data(), KOVPixelsCopied);
  IOrbTexturePtr result = OrbTextureFactory::CreateTexture(image, false, true);
  image->Release();
  return result;
}

IOrbTexturePtr checker() { return texture(KOVPixelRGB8, {230, 200, 40, 40, 60, 200, 40, 60, 200, 230, 200, 40}); }
IOrbTexturePtr greyRamp() { return texture(KOVPixelL8, {0, 85, 170, 255}); }
IOrbTexturePtr bumps() { return texture(KOVPixelRGB8, {128, 128, 255, 160, 128, 240, 128, 160, 240, 96, 96, 230}); }

void set(OrbMaterial& material, const char* name, const std::vector<float>& values) {
  SetParameterValues(material, name, values);
}

// The name is looked up in the material's own model, so one helper serves both the Basic and the
// physically based materials.
void setTexture(OrbMaterial& material, const char* name, const IOrbTexturePtr& texture) {
  material.SetParameterTexture(material.GetMaterialModel()->GetParameterIndex(name), texture);
}

// A kind-9 graphic material over a new material of the model, filled by fill;
// one reference for the caller.
KOVGraphicMaterial* wrap(const OrbMaterialModel* model, const std::function<void(OrbMaterial&)>& fill) {
  // The material has to be filled through its own pointer; after the release below, the caller
  // holds only the graphic material around it.
  OrbMaterial* material = OrbMaterialFactory().CreateMaterial(model);
  fill(*material);
  KOVGraphicMaterial* graphicMaterial = KOVGraphicMaterial::Create(9);
  graphicMaterial->SetOrbMaterial(material);
  material->Release();
  return graphicMaterial;
}

// No parameter model is involved here: the description goes straight into a graphic material of
// the given kind. The caller gets one reference, as from wrap.
KOVGraphicMaterial* legacy(int kind, const KOVLegacyMaterial& description) {
  KOVGraphicMaterial* graphicMaterial = KOVGraphicMaterial::Create(kind);
  graphicMaterial->SetLegacyMaterial(description);
  return graphicMaterial;
}

// Every physically based tile asks for this same release, so the parameter names set on them are
// all looked up in one version of the model.
const OrbMaterialModel* pbrModel() {
  return OrbMaterialFactory().GetKBXPBRModel_Versioned(OrbMaterialModelVersion::Release::R4230);
}

// The position in the list decides the tile's place in the row, so inserting an entry shifts all
// later tiles by 40 mm. The vector does not release its pointers; whoever receives it must release
// each one.
std::vector<KOVGraphicMaterial*> materials() {
  const OrbMaterialModel* basic = OrbMaterialFactory().GetBasicMaterialModel();
  KOVLegacyMaterial textured;
  textured.diffuseColor[0] = 0.9f;
  textured.specularCoeff = 0.3f;
  textured.texture = checker();
  KOVLegacyMaterial plain;
  plain.diffuseColor[2] = 0.4f;
  plain.shininessCoeff = 0.5f;
  return {
      wrap(basic,
           [](OrbMaterial& m) {
             set(m, g_DiffuseColor, {0.8f, 0.3f, 0.2f});
             set(m, g_SpecularCoeff, {0.5f});
             set(m, g_ShininessCoeff, {0.6f});
           }),
      wrap(basic,
           [](OrbMaterial& m) {
             setTexture(m, g_Texture, checker());
             setTexture(m, g_normalMap, bumps());
             set(m, g_TransparencyCoeff, {0.3f});
           }),
      legacy(0, textured),
      legacy(4, plain),
      wrap(pbrModel(),
           [](OrbMaterial& m) {
             set(m, g_albedo, {0.7f, 0.7f, 0.75f});
             set(m, g_cutoutOpacity, {0.8f});
             set(m, g_metallic, {0.3f});
             set(m, g_roughness, {0.4f});
             set(m, g_emissionColor, {1, 0.5f, 0});
             set(m, g_emissionValue, {2});
             set(m, g_transparency, {0.2f});
             set(m, g_translucency, {0.1f});
             set(m, g_ior, {1.45f});
             set(m, g_specular, {0.5f});
             set(m, g_specularTint, {1, 0.9f, 0.8f});
             set(m, g_sheen, {0.5f});
             set(m, g_sheenColor, {0.2f, 0.4f, 1});
             set(m, g_sheenRoughness, {0.3f});
             set(m, g_clearcoat, {0.8f});
             set(m, g_clearcoatRoughness, {0.1f});
             set(m, g_thinWalled, {0});
             set(m, g_attenuationDistance, {500});
             set(m, g_attenuationColor, {0.9f, 0.6f, 0.5f});
           }),
      wrap(pbrModel(),
           [](OrbMaterial& m) {
             // Parameters with a colour value get three-channel images, the twelve single-valued
             // ones below get one-channel greys, and the two normals get the bump image. Each pass
             // makes a new texture, so this material ends up with 18 separate ones.
             for (const char* name : {g_albedo, g_emissionColor, g_specularTint, g_sheenColor})
               setTexture(m, name, checker());
             for (const char* name : {g_cutoutOpacity, g_roughness, g_metallic, g_transparency, g_translucency,
                                      g_specular, g_sheen, g_sheenRoughness, g_clearcoat, g_clearcoatRoughness,
                                      g_anisotropy, g_anisotropyRotation})
               setTexture(m, name, greyRamp());
             setTexture(m, g_normal, bumps());
             setTexture(m, g_clearcoatNormal, bumps());
             set(m, g_emissionValue, {1});
           }),
      wrap(pbrModel(),
           [](OrbMaterial& m) {
             set(m, g_subsurfaceColor, {0.8f, 0.3f, 0.2f});
             set(m, g_subsurfaceAnisotropy, {0.2f});
             set(m, g_anisotropy, {0.6f});
             set(m, g_anisotropyRotation, {0.25f});
           }),
  };
}

// The tile's face reads its texture coordinates from the set that UV slot 1 names.
KOVSurfacicRep* buildTile(KOVGraphicMaterial* graphicMaterial) {
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  // The corners run counter-clockwise seen from +z, which agrees with the normals and with the
  // triangles 0 1 2 and 0 2 3.
  KOVVizVertexBuffer* buffer = MakeBuffer({0, 0, 0, kTile, 0, 0, kTile, kTile, 0, 0, kTile, 0},
                                          {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
  // The second coordinate runs against y: corner 0 at the origin has (0, 1) and corner 3 at (0,
  // 30) has (0, 0).
  KOVOrbTextureCoordinateSet* set = KOVOrbTextureCoordinateSet::Create(kUVSet, 2, {0, 1, 1, 1, 1, 0, 0, 0});
  buffer->AddTextureCoordinateSet(set);
  set->Release();
  // The buffer goes to the face itself and the rep gets no shared one. This also creates face 0,
  // which the material application below refers to.
  AddFace(*rep, {.triangles = {0, 1, 2, 0, 2, 3}}, KOVGraphicAttribute{}, buffer);
  buffer->Release();
  KOVMaterialApplication application;
  KOVMaterialApplicationOperations::SetMaterial(&application, graphicMaterial);
  // The name must equal the one the coordinate set was created with, as it is the only link
  // between slot 1 and the set. No projection is passed, since the buffer brings coordinates.
  KOVMaterialApplicationOperations::SetExplicitMapping(&application, OrbMaterialEnum::UVSlot1, kUVSet, nullptr);
  rep->SetFaceMaterialApplication(0, &application);
  return rep;
}
}  // namespace

KOV3DBagRep* BuildMaterialSampler() {
  KOV3DBagRep* root = KOV3DBagRep::CreateRep();
  float x = 0;
  for (KOVGraphicMaterial* graphicMaterial : materials()) {
    KOVSurfacicRep* tile = buildTile(graphicMaterial);
    // This gives up the reference that came with the list, and only after buildTile has put the
    // material into the tile's application.
    graphicMaterial->Release();
    Place(*root, tile, Move(x, 0, 0));
    tile->Release();
    x += kPitch;
  }
  return root;
}
