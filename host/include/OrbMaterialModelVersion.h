#pragma once
// Trellis: which material model a material follows, as a (type, release) pair.
//
// Types: 1 the Basic model (diffuse and specular colours with coefficients, one
// texture), 2 the specular-glossiness model, 4 the physically based KBXPBR model;
// the other numbers name models this host does not ship. Releases are the host
// releases a model's parameter set belongs to: 4200, 4210, 4220 and 4230.
// Numbers outside the named values are valid descriptors too (they compare and
// print, but no factory makes such a model).
#include "KOVUnicodeString.h"

namespace OrbMaterialModelVersion {

enum class Type : int { Orbu_Basic = 1, Orbu_SpecularGlossiness = 2, Orbu_KBXPBR = 4 };

enum class Release : int { R4200 = 4200, R4210 = 4210, R4220 = 4220, R4230 = 4230 };

struct TypeDesc {
  TypeDesc(Type modelType, Release modelRelease) : type(modelType), release(modelRelease) {}

  bool operator==(const TypeDesc& other) const { return type == other.type && release == other.release; }
  // "Orbu_Basic", "Orbu_SpecularGlossiness", "Orbu_KBXPBR", else "Orbu_Model<type>".
  KOVUnicodeString GetTypeName() const;

  Type type;
  Release release;
};

}  // namespace OrbMaterialModelVersion
