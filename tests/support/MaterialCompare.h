#pragma once
// Compares the materials that two material applications show, parameter by
// parameter, by what each parameter shows: a value, or, where it has a
// texture, every texel through the parameter's multiply-add modifier (the
// export bakes modifiers into the pixels it writes and packs parameters into
// shared images, so only the product can be compared). Also the samplers and
// the applications' UV transforms of textured parameters.
#include <string>
#include <vector>

class KOVMaterialApplication;

namespace orbtest {

struct MaterialDifference {
  std::string line;
  // The name of a loss that an export and import of the module are known
  // for, or null:
  // "emission": the import sets the emission value to the mean of the glTF
  //   emissive factor and the colour to the factor, and the export writes
  //   colour times value, so emission is multiplied by its mean on every round
  //   trip.
  // "alpha mode": the import turns glTF's alpha mode into the two alpha
  //   switches of the host material and leaves the base colour's alpha out;
  //   the export derives the mode from the cut-out opacity alone, so BLEND and
  //   MASK come back as OPAQUE.
  // "mip filter": the export writes a sampler's minFilter as NEAREST or
  //   LINEAR, without a mipmap filter, which the import then reads as none.
  const char* knownLoss = nullptr;
};

// Values agree within 1e-4 relative (or 1e-6 near 0), texels within one step
// of 8 bits (the export truncates when it bakes a modifier).
std::vector<MaterialDifference> CompareMaterials(const KOVMaterialApplication& first,
                                                 const KOVMaterialApplication& second);

}  // namespace orbtest
