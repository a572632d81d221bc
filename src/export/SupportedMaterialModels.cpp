/*
 * Holds the pairs of material model type and release that the exporter accepts, built once during
 * static initialization, and answers whether a given pair is among them.
 */
#include "SupportedMaterialModels.h"

#include <algorithm>

namespace {
using OrbMaterialModelVersion::Release;
using OrbMaterialModelVersion::Type;
using OrbMaterialModelVersion::TypeDesc;

void AddTypes(std::vector<TypeDesc>& list, int first, int last, Release release) {
  // The last type is included, so 20 to 33 adds 14 entries, all under the one release.
  for (int type = first; type <= last; ++type) list.emplace_back(static_cast<Type>(type), release);
}

std::vector<TypeDesc> MakeSupportedMaterialModels() {
  std::vector<TypeDesc> list;
  list.emplace_back(Type::Orbu_Basic, Release::R4210);
  list.emplace_back(Type::Orbu_SpecularGlossiness, Release::R4210);
  list.emplace_back(Type::Orbu_SpecularGlossiness, Release::R4200);
  list.emplace_back(Type::Orbu_KBXPBR, Release::R4210);
  list.emplace_back(Type::Orbu_KBXPBR, Release::R4230);
  // Repeated entries are harmless: only membership is ever asked.
  for (int copy = 0; copy < 3; ++copy) list.emplace_back(static_cast<Type>(34), Release::R4220);
  AddTypes(list, 20, 33, Release::R4210);
  AddTypes(list, 5, 19, Release::R4210);
  AddTypes(list, 20, 33, Release::R4200);
  AddTypes(list, 5, 19, Release::R4200);
  list.emplace_back(static_cast<Type>(3), Release::R4210);
  return list;
}
}  // namespace

// Filled by dynamic initialization, so initializers of statics in other source files must not rely
// on it.
const std::vector<TypeDesc> SupportedMaterialModels = MakeSupportedMaterialModels();

bool IsSupportedMaterialModel(const TypeDesc& typeDesc) {
  return std::find(SupportedMaterialModels.begin(), SupportedMaterialModels.end(), typeDesc) !=
         SupportedMaterialModels.end();
}
