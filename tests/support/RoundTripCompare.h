#pragma once
// Compares the occurrences of a host hierarchy with those of the hierarchy that
// came back from exporting it and importing the file.
//
// The export sends host (x, y, z) to glTF (x, z, -y) and the import sends glTF
// (x, y, z) to host (z, x, y) (both with the unit change), so what comes back is
// the original turned a quarter counter-clockwise about host Z: (x, y, z) comes
// back as (-y, x, z).
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "HostOccurrences.h"

namespace orbtest {

struct RoundTripDifferences {
  std::size_t count = 0;           // every difference found
  std::vector<std::string> lines;  // the first few, described
  // Material differences of the kinds the module is known to lose (see
  // MaterialDifference), by kind; they do not count as differences.
  std::map<std::string, std::size_t> knownLosses;
  void Add(const std::string& line);
};

// Where host point p lands after one export and import.
KOVMathPoint AfterRoundTrip(const KOVMathPoint& p);

// Occurrence by occurrence and face by face, in order: the same number of each,
// the same vertex and triangle counts, every corner at its turned place within
// 1e-4 relative to its distance from the origin (or to a hundredth of the
// model's extent, whichever is larger), and, for faces under a material
// application, the same texture coordinates (or zeros for none) and the same
// material (CompareMaterials), apart from its known losses.
RoundTripDifferences CompareRoundTrip(const std::vector<Occurrence>& first, const std::vector<Occurrence>& second);

// Occurrence i of first against the occurrences that came back under node i
// of the exported file (named "0/i/..." by the second import: the file's root,
// then its nodes), as sets of triangles. The export groups an occurrence's
// faces into primitives by colour and material, which may change the order of
// faces and triangles, but never a triangle's corners or winding. Corners agree
// within the bound of CompareRoundTrip.
RoundTripDifferences CompareTriangleSets(const std::vector<Occurrence>& first, const std::vector<Occurrence>& second);

}  // namespace orbtest
