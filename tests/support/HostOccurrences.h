#pragma once
// A host hierarchy seen as the export sees it: every path from the root to a
// surfacic rep is one occurrence, placed by the product of the bag matrices on
// the way, with each face's triangles in world coordinates.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "KOV3DFaceGP.h"
#include "KOVMathTypes.h"
#include "KOVRep.h"

class KOVMaterialApplication;
class KOVSurfacicRep;

namespace orbtest {

struct OccurrenceFace {
  std::size_t vertices = 0;           // of the buffer the face draws from
  std::vector<KOVMathPoint> corners;  // three per triangle, in world coordinates
  std::vector<float> texCoords;       // two per corner, when the buffer has a first set
  // The application that shows a material on the face: its own, else its rep's.
  const KOVMaterialApplication* application = nullptr;
  // Its own explicit colour (red, green, blue, alpha), unless a rep on its
  // path overrides the colour.
  std::optional<std::array<uint8_t, 4>> colour;
};

struct Occurrence {
  std::string path;                   // child positions from the root, for messages ("0/2/1")
  std::vector<OccurrenceFace> faces;  // the faces that have triangles
};

// The triangles of a face's block as vertex indices, three a triangle: the
// list, then the strips, then the fans, whatever the index width and form;
// nothing when the block is cut short.
std::optional<std::vector<uint32_t>> FaceTriangleVertices(const KOV3DFaceGP& face);

// The occurrences below root that have at least one triangle, depth first in
// child order. Excluded reps are left out, as the export leaves them out.
std::vector<Occurrence> FlattenOccurrences(const KOVRep& root);

std::size_t TriangleCount(const std::vector<Occurrence>& occurrences);

}  // namespace orbtest
