#pragma once
// Judges what the module makes of a file against what the file itself shows,
// both seen through the reference reader (ReferenceReader.h): triangle to
// triangle, one to one, in any order, with the same corners in the same
// cyclic order within 1e-5 of the model's extent (the diagonal of the
// original's box), and, where both sides are files, the same colours within
// a few 8-bit steps: base and emissive colour compared sRGB encoded, metallic
// and roughness as they are.
//
// An export of an import turns the model a quarter about the up axis (see
// RoundTripCompare.h): in glTF's frame, (x, y, z) comes back as (z, y, -x).
#include <vector>

#include "HostOccurrences.h"
#include "ReferenceReader.h"
#include "RoundTripCompare.h"

namespace orbtest {

// What a viewer shows of a material, one bit each.
enum ShownProperty : unsigned { kBaseColour = 1, kMetallic = 2, kRoughness = 4, kEmissive = 8, kEveryProperty = 15 };

// The colour differences that the module is known to cause: a trait of the
// original's triangle and the properties it may change. They count as known
// losses, by name, not as differences.
enum class LossBound {
  kAny,
  kDarker,  // clipped by an 8-bit image: only darker
};
struct ReferenceLoss {
  unsigned trait;
  unsigned properties;
  const char* name;
  LossBound bound = LossBound::kAny;
};
extern const ReferenceLoss kReferenceLosses[5];

// Where a point of a file lands after one import and export.
Point3 FileAfterRoundTrip(const Point3& p);

// The exported file against the original it came from (through an import).
RoundTripDifferences CompareWithOriginal(const ReferenceScene& original, const ReferenceScene& exported);

// The triangles of the module's import (host occurrences) against the file's.
RoundTripDifferences CompareImportWithFile(const ReferenceScene& file, const std::vector<Occurrence>& imported);

// The triangles of an exported file against the host occurrences it was
// exported from, and the colours of faces that show their own explicit colour.
RoundTripDifferences CompareExportWithHost(const std::vector<Occurrence>& host, const ReferenceScene& exported);

// The properties that differ by more than a few 8-bit steps.
unsigned DifferingProperties(const ShownMaterial& a, const ShownMaterial& b);

}  // namespace orbtest
