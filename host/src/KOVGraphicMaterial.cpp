/*
 * Keeps one counted reference to an OrbMaterial.
 */
#include "KOVGraphicMaterial.h"

#include "OrbMaterial.h"

KOV_IMPLEMENT_CLASS(KOVGraphicMaterial, KOVBaseUnknown)

KOVGraphicMaterial* KOVGraphicMaterial::Create(int kind) { return new KOVGraphicMaterial(kind); }

KOVGraphicMaterial::~KOVGraphicMaterial() {
  if (material_) material_->Release();
}

void KOVGraphicMaterial::SetOrbMaterial(OrbMaterial* material) {
  // AddRef comes first, so setting the material already held cannot drop its last reference.
  if (material) material->AddRef();
  if (material_) material_->Release();
  material_ = material;
}
