#pragma once
// Builds host materials for tests: materials of the host's models with
// parameters set by name, textures over small images, and the graphic
// materials and applications that carry them.
#include <vector>

#include "IOrbTexturePtr.h"
#include "KOVGraphicMaterial.h"
#include "KOVPixelImage.h"
#include "OrbMaterial.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialModel.h"
#include "SurfacicSceneBuilder.h"

namespace orbtest {

const OrbMaterialModel* BasicModel();
const OrbMaterialModel* PbrModel(OrbMaterialModelVersion::Release release = OrbMaterialModelVersion::Release::R4230);

HostRef<OrbMaterial> MakeMaterial(const OrbMaterialModel* model);
int ParameterIndex(const OrbMaterial* material, const char* name);
// As samples::SetParameterValues; a failed write fails the test.
void SetValues(OrbMaterial* material, const char* name, const std::vector<float>& values);
void SetModifier(OrbMaterial* material, const char* name, const std::vector<float>& mul, const std::vector<float>& add);

// Gives the parameter the texture; a failed write fails the test.
void SetTexture(OrbMaterial* material, const char* name, const IOrbTexturePtr& texture);

// A texture over a copy of the pixels (width x height pixels of the format);
// a mipmapped one exports with its mipmap chain.
IOrbTexturePtr MakeTexture(int width, int height, KOVPixelImageFormat format, std::vector<unsigned char> pixels,
                           bool mipMapped = false);

// A graphic material of the kind, one reference for the caller; kind 9 wraps material.
HostRef<KOVGraphicMaterial> MakeGraphicMaterial(int kind, OrbMaterial* material = nullptr);

}  // namespace orbtest
