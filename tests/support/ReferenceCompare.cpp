/*
 * Decides whether two sets of triangles show the same scene: an original against its export, a
 * file against its import, or a host scene against its export. The three public comparisons first
 * bring both sides into the same file coordinates and then call matchTriangles. That puts the
 * actual triangles into a TriangleGrid, from which each expected triangle takes at most one, so
 * whatever stays behind is extra. Missing, extra and recoloured triangles become differences,
 * while colour changes that an entry of kReferenceLosses explains are only counted under its name.
 */
#include "ReferenceCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <unordered_map>

namespace orbtest {

// matchTriangles takes the first entry that fits, so the order decides which name a triangle with
// several traits is counted under.
const ReferenceLoss kReferenceLosses[5] = {
    {kNoMaterial, kEveryProperty, "no material"},
    {kVertexColours, kBaseColour, "vertex colours"},
    {kOtherTexCoordSet, kEveryProperty, "texture coordinate set"},
    {kUndecodedImage, kEveryProperty, "undecoded image"},
    {kEmissiveTexture, kEmissive, "emission", LossBound::kDarker},
};

namespace {
// Corner tolerance as a share of the scene's diagonal: a diagonal of 1000 allows 0.01.
constexpr double kExtentShare = 1e-5;
constexpr float kColourSteps = 3;

double distance(const Point3& a, const Point3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

std::string describe(const Point3& p) {
  std::ostringstream text;
  text << '(' << p[0] << ", " << p[1] << ", " << p[2] << ')';
  return text.str();
}

std::string describe(const ShownMaterial& m) {
  std::ostringstream text;
  text << "base (" << m.baseColour[0] << ", " << m.baseColour[1] << ", " << m.baseColour[2] << ") metallic "
       << m.metallic << " roughness " << m.roughness << " emissive (" << m.emissive[0] << ", " << m.emissive[1] << ", "
       << m.emissive[2] << ')';
  return text.str();
}

// Metallic and roughness are compared as they are, without the sRGB encoding that within applies
// to colours.
bool close(float a, float b) { return std::fabs(a - b) * 255 <= kColourSteps; }

// Every component within steps below and above where it was, sRGB encoded as a display shows it.
bool within(const Colour3& before, const Colour3& after, float below, float above) {
  for (std::size_t c = 0; c < 3; ++c) {
    // Positive means brighter. Clamping comes first, so emissive values of 1.5 and 2 both count as
    // full brightness and do not differ.
    const float change =
        (LinearToSrgb(std::clamp(after[c], 0.0f, 1.0f)) - LinearToSrgb(std::clamp(before[c], 0.0f, 1.0f))) * 255;
    if (change > above || change < -below) return false;
  }
  return true;
}

bool withinBound(const ReferenceLoss& loss, const ShownMaterial& before, const ShownMaterial& after) {
  switch (loss.bound) {
    case LossBound::kDarker:
      // 255 steps below allows any darkening, while brightening stays limited to the usual colour
      // tolerance.
      return within(before.emissive, after.emissive, 255, kColourSteps);
    default:
      return true;
  }
}

Point3 centroid(const ReferenceTriangle& t) {
  Point3 c;
  for (std::size_t k = 0; k < 3; ++k) c[k] = (t.corners[0][k] + t.corners[1][k] + t.corners[2][k]) / 3;
  return c;
}

// The diagonal of the box of the finite corners.
double extentOf(const std::vector<ReferenceTriangle>& triangles) {
  // Starting inside out lets the first finite corner set both ends. If there is none, low stays
  // above high and the extent is 0.
  Point3 low = {INFINITY, INFINITY, INFINITY}, high = {-INFINITY, -INFINITY, -INFINITY};
  for (const ReferenceTriangle& t : triangles)
    for (const Point3& p : t.corners)
      if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
        for (std::size_t k = 0; k < 3; ++k) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
  return low[0] <= high[0] ? distance(low, high) : 0;
}

// The same corners in the same cyclic order.
bool sameCorners(const ReferenceTriangle& a, const ReferenceTriangle& b, double tolerance) {
  // Tries each rotation: with r = 1, corners 0, 1, 2 of a meet 1, 2, 0 of b. The reversed order 0,
  // 2, 1 is not among them, so a flipped triangle does not match unless corners coincide.
  for (int r = 0; r < 3; ++r) {
    bool all = true;
    for (int k = 0; k < 3 && all; ++k) all = distance(a.corners[k], b.corners[(k + r) % 3]) <= tolerance;
    if (all) return true;
  }
  return false;
}

// Triangles by the cell of their centroid, in cells wider than twice the
// tolerance, so that a matching triangle lies in one of the 27 cells around.
class TriangleGrid {
public:
  // Matching corners lie within the tolerance, and so do the centroids, apart from rounding; a
  // cell four times as wide puts them in the same or adjoining cells. The tiny minimum avoids
  // dividing by 0 when the tolerance is 0.
  TriangleGrid(std::vector<ReferenceTriangle> triangles, double tolerance)
      : triangles_(std::move(triangles)), cell_(std::max(4 * tolerance, 1e-300)) {
    for (std::size_t t = 0; t < triangles_.size(); ++t) cells_[KeyOf(centroid(triangles_[t]), 0, 0, 0)].push_back(t);
  }

  // Takes an unused triangle with e's corners, and with its colours when
  // asked; null when there is none.
  const ReferenceTriangle* Take(const ReferenceTriangle& e, double tolerance, bool colours) {
    const Point3 c = centroid(e);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const auto cell = cells_.find(KeyOf(c, dx, dy, dz));
          if (cell == cells_.end()) continue;
          for (std::size_t at = 0; at < cell->second.size(); ++at) {
            const ReferenceTriangle& candidate = triangles_[cell->second[at]];
            // Corners decide first; colours are looked at only for a triangle already in the right
            // place.
            if (sameCorners(e, candidate, tolerance) &&
                (!colours || DifferingProperties(e.shown, candidate.shown) == 0))
              return Remove(cell->second, at);
          }
        }
    return nullptr;
  }

  std::size_t Left() const { return left_; }
  const ReferenceTriangle* AnyLeft() const {
    // Remove leaves emptied cells in the map, so they are skipped here. Which triangle is returned
    // depends on the map's order, so it serves only as an example in a message.
    for (const auto& [key, cell] : cells_)
      if (!cell.empty()) return &triangles_[cell.front()];
    return nullptr;
  }

private:
  struct Key {
    int64_t x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      // Converting to unsigned makes negative cell numbers usable and lets the products wrap
      // without undefined behaviour. Cells whose hashes collide are still told apart by
      // operator==.
      return std::hash<uint64_t>()(uint64_t(k.x) * 73856093u ^ uint64_t(k.y) * 19349663u ^ uint64_t(k.z) * 83492791u);
    }
  };

  // Coordinates beyond a cell number's range (or not finite) share one cell.
  Key KeyOf(const Point3& p, int dx, int dy, int dz) const {
    int64_t q[3];
    for (std::size_t k = 0; k < 3; ++k) {
      // Floor, not truncation, keeps the cells around 0 as wide as the others: -0.5 goes to cell
      // -1, not 0.
      const double n = std::floor(p[k] / cell_);
      // Written as a negation so that NaN, which fails every comparison, also ends up in the
      // shared cell. The limit keeps the cast to int64_t in range.
      if (!(std::fabs(n) < 1e15)) return {INT64_MIN, INT64_MIN, INT64_MIN};
      q[k] = static_cast<int64_t>(n);
    }
    return {q[0] + dx, q[1] + dy, q[2] + dz};
  }

  // Only the index list changes: the last index fills the gap. triangles_ is left alone, so the
  // returned pointer and the indices in other cells stay valid.
  const ReferenceTriangle* Remove(std::vector<std::size_t>& cell, std::size_t at) {
    const ReferenceTriangle* taken = &triangles_[cell[at]];
    cell[at] = cell.back();
    cell.pop_back();
    --left_;
    return taken;
  }

  std::vector<ReferenceTriangle> triangles_;
  double cell_;
  std::unordered_map<Key, std::vector<std::size_t>, KeyHash> cells_;
  // Must be declared after triangles_, since members are initialised in that order and this reads
  // its size.
  std::size_t left_ = triangles_.size();
};

// Every triangle of expected against those of actual; colours too when asked.
RoundTripDifferences matchTriangles(const std::vector<ReferenceTriangle>& expected,
                                    std::vector<ReferenceTriangle> actual, double extent, bool colours) {
  RoundTripDifferences differences;
  const double tolerance = kExtentShare * extent;
  TriangleGrid grid(std::move(actual), tolerance);
  std::size_t missing = 0, recoloured = 0;
  std::string firstMissing, firstRecoloured;
  // Those of the same colours first, then the rest by their corners alone,
  // so that of coincident triangles each finds its own before any is taken
  // for another's.
  std::vector<const ReferenceTriangle*> unmatched;
  // Colours count only if the caller asks for them and the expected triangle's own are known.
  const auto judged = [colours](const ReferenceTriangle& e) { return colours && !(e.traits & kColourUnknown); };
  // Triangles whose colours are not judged skip the first pass, so they cannot use up one that a
  // coloured triangle would match exactly.
  for (const ReferenceTriangle& e : expected)
    if (!judged(e) || !grid.Take(e, tolerance, true)) unmatched.push_back(&e);
  for (const ReferenceTriangle* shape : unmatched) {
    const ReferenceTriangle& e = *shape;
    // Only the corners have to match now, so a triangle that has changed colour is reported as
    // recoloured and not as one missing and one extra.
    const ReferenceTriangle* found = grid.Take(e, tolerance, false);
    if (!found) {
      if (missing++ == 0) firstMissing = describe(e.corners[0]);
      continue;
    }
    const unsigned differing = judged(e) ? DifferingProperties(e.shown, found->shown) : 0;
    if (differing == 0) continue;
    const auto loss =
        std::find_if(std::begin(kReferenceLosses), std::end(kReferenceLosses), [&](const ReferenceLoss& l) {
          // One entry has to cover every property that changed. If base colour and roughness both
          // differ, an entry for base colour alone does not excuse the triangle.
          return (e.traits & l.trait) && (differing & ~l.properties) == 0 && withinBound(l, e.shown, found->shown);
        });
    if (loss != std::end(kReferenceLosses))
      ++differences.knownLosses[loss->name];
    else if (recoloured++ == 0)
      firstRecoloured = "at " + describe(e.corners[0]) + ": " + describe(e.shown) + " became " + describe(found->shown);
  }
  std::ostringstream tolerated;
  tolerated << " (within " << tolerance << ")";
  if (missing > 0) {
    // One line speaks for all the missing triangles, so the other missing - 1 are added to the
    // count here.
    differences.count += missing - 1;
    differences.Add(std::to_string(missing) + " of " + std::to_string(expected.size()) +
                    " triangles not found, the first at " + firstMissing + tolerated.str());
  }
  if (const std::size_t extra = grid.Left()) {
    differences.count += extra - 1;
    differences.Add(std::to_string(extra) + " triangles that were not there, one at " +
                    describe(grid.AnyLeft()->corners[0]));
  }
  if (recoloured > 0) {
    differences.count += recoloured - 1;
    differences.Add(std::to_string(recoloured) + " triangles show other colours, the first " + firstRecoloured);
  }
  return differences;
}

// What a host face shows when the tests can tell: its explicit colour, as
// the base colour of an otherwise default material.
ShownMaterial shownBy(const OccurrenceFace& face, unsigned& traits) {
  ShownMaterial shown;
  // The face's shape is still compared; only its colours are left unjudged.
  if (face.application || !face.colour) {
    traits = kColourUnknown;
    return shown;
  }
  for (std::size_t c = 0; c < 3; ++c) shown.baseColour[c] = SrgbToLinear((*face.colour)[c] / 255.0f);
  return shown;
}

std::vector<ReferenceTriangle> hostTriangles(const std::vector<Occurrence>& occurrences,
                                             Point3 (*toFile)(const KOVMathPoint&)) {
  std::vector<ReferenceTriangle> triangles;
  for (const Occurrence& occurrence : occurrences)
    for (const OccurrenceFace& face : occurrence.faces) {
      ReferenceTriangle t;
      t.shown = shownBy(face, t.traits);
      // Corners come in threes, and one or two left over at the end are ignored. t keeps the
      // face's colours and traits while its corners are overwritten for each triangle.
      for (std::size_t c = 0; c + 2 < face.corners.size(); c += 3) {
        for (std::size_t k = 0; k < 3; ++k) t.corners[k] = toFile(face.corners[c + k]);
        triangles.push_back(t);
      }
    }
  return triangles;
}

// The import sends glTF (x, y, z) to host (1000 z, 1000 x, 1000 y).
Point3 fileOfImported(const KOVMathPoint& p) { return {p.y / 1000, p.z / 1000, p.x / 1000}; }
// The export sends host (x, y, z) to glTF (x, z, -y) / 1000.
Point3 fileOfExported(const KOVMathPoint& p) { return {p.x / 1000, p.z / 1000, -p.y / 1000}; }

}  // namespace

// The import followed by the export: file (1, 2, 3) becomes host (3000, 1000, 2000), which is
// written as (3, 2, -1).
Point3 FileAfterRoundTrip(const Point3& p) { return {p[2], p[1], -p[0]}; }

unsigned DifferingProperties(const ShownMaterial& a, const ShownMaterial& b) {
  unsigned differing = 0;
  if (!within(a.baseColour, b.baseColour, kColourSteps, kColourSteps)) differing |= kBaseColour;
  if (!close(a.metallic, b.metallic)) differing |= kMetallic;
  if (!close(a.roughness, b.roughness)) differing |= kRoughness;
  if (!within(a.emissive, b.emissive, kColourSteps, kColourSteps)) differing |= kEmissive;
  return differing;
}

RoundTripDifferences CompareWithOriginal(const ReferenceScene& original, const ReferenceScene& exported) {
  std::vector<ReferenceTriangle> turned = original.triangles;
  for (ReferenceTriangle& t : turned)
    for (Point3& p : t.corners) p = FileAfterRoundTrip(p);
  // The turn only swaps and negates axes, so the extent of the unturned original serves as well.
  return matchTriangles(turned, exported.triangles, extentOf(original.triangles), true);
}

RoundTripDifferences CompareImportWithFile(const ReferenceScene& file, const std::vector<Occurrence>& imported) {
  // Colours are not asked for, so only corners count here and knownLosses stays empty.
  return matchTriangles(file.triangles, hostTriangles(imported, fileOfImported), extentOf(file.triangles), false);
}

RoundTripDifferences CompareExportWithHost(const std::vector<Occurrence>& host, const ReferenceScene& exported) {
  const std::vector<ReferenceTriangle> expected = hostTriangles(host, fileOfExported);
  // The extent is taken after conversion to file units, so the tolerance is in the same units as
  // the corners it is applied to.
  return matchTriangles(expected, exported.triangles, extentOf(expected), true);
}

}  // namespace orbtest
