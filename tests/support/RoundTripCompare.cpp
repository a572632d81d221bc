/*
 * Two ways to check a model that was exported and imported again: in order, face by face, or as an
 * unordered set of triangles for each exported node. Both turn the original's corners with
 * AfterRoundTrip and allow a deviation that grows with the distance from the origin, never below a
 * floor taken from the model's extent. The helpers append what they find to one
 * RoundTripDifferences passed by reference. A mismatch in the number of occurrences, faces or
 * triangles is reported and ends the comparison at that level, because the loops below index both
 * sides together.
 */
#include "RoundTripCompare.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "MaterialCompare.h"

namespace orbtest {

namespace {
// Add keeps this many lines at most; the count goes on rising past it.
constexpr std::size_t kDescribed = 8;
// Shared by corners, texture coordinates and the triangle search: at 500 units from the origin a
// corner may be off by 0.05.
constexpr double kRelative = 1e-4;

double norm(const KOVMathPoint& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

double distance(const KOVMathPoint& a, const KOVMathPoint& b) {
  return norm(KOVMathPoint(a.x - b.x, a.y - b.y, a.z - b.z));
}

std::string describe(const KOVMathPoint& p) {
  std::ostringstream text;
  text << '(' << p.x << ", " << p.y << ", " << p.z << ')';
  return text.str();
}

// The largest distance of a corner from the origin, not the size of the model: a small part placed
// far away has a large extent. Without corners it is 0.
double extentOf(const std::vector<Occurrence>& occurrences) {
  double extent = 0;
  for (const Occurrence& occurrence : occurrences)
    for (const OccurrenceFace& face : occurrence.faces)
      for (const KOVMathPoint& p : face.corners) extent = std::max(extent, norm(p));
  return extent;
}

// Returns whether the counts agree so that a caller can stop before it indexes the shorter side. A
// mismatch reads like "occurrence 0 (path): faces 3 became 2".
template <class T>
bool sameCount(const char* what, T first, T second, const std::string& where, RoundTripDifferences& differences) {
  if (first == second) return true;
  std::ostringstream line;
  line << where << what << ' ' << first << " became " << second;
  differences.Add(line.str());
  return false;
}

// Counts every corner out of place and describes the first.
void compareCorners(const OccurrenceFace& first, const OccurrenceFace& second, double floor, const std::string& where,
                    RoundTripDifferences& differences) {
  std::size_t wrong = 0, firstWrong = 0;
  for (std::size_t c = 0; c < first.corners.size(); ++c) {
    const KOVMathPoint expected = AfterRoundTrip(first.corners[c]);
    const double limit = kRelative * std::max({norm(expected), norm(second.corners[c]), floor});
    // The increment runs only for a corner beyond its limit, and its old value is 0 only for the
    // first of them, so firstWrong is set once.
    if (distance(expected, second.corners[c]) > limit && wrong++ == 0) firstWrong = c;
  }
  if (wrong == 0) return;
  // Add counts one difference itself. With 5 wrong corners this adds 4 and Add the fifth, for a
  // single line of text.
  differences.count += wrong - 1;
  differences.Add(where + std::to_string(wrong) + " corners moved, the first (" + std::to_string(firstWrong) +
                  ") from " + describe(AfterRoundTrip(first.corners[firstWrong])) + " to " +
                  describe(second.corners[firstWrong]));
}

bool allZero(const std::vector<float>& values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return v == 0; });
}

// A face under an application that had no coordinates gets zeros.
void compareTexCoords(const OccurrenceFace& first, const OccurrenceFace& second, const std::string& where,
                      RoundTripDifferences& differences) {
  // This must come before the count check, which would report 0 coordinates becoming two per
  // corner as a difference.
  if (first.texCoords.empty() && second.texCoords.size() == 2 * second.corners.size() && allZero(second.texCoords))
    return;
  if (!sameCount("texture coordinates", first.texCoords.size(), second.texCoords.size(), where, differences)) return;
  std::size_t wrong = 0;
  for (std::size_t k = 0; k < first.texCoords.size(); ++k) {
    const float a = first.texCoords[k], b = second.texCoords[k];
    // The 1.0 makes the tolerance absolute for coordinates between -1 and 1, so values near zero
    // are not held to a vanishing limit; beyond that it is relative.
    if (std::fabs(a - b) > kRelative * std::max({1.0f, std::fabs(a), std::fabs(b)})) ++wrong;
  }
  if (wrong > 0) differences.Add(where + std::to_string(wrong) + " texture coordinates changed");
}

void compareFace(const OccurrenceFace& first, const OccurrenceFace& second, double floor, const std::string& where,
                 RoundTripDifferences& differences) {
  // The result is ignored on purpose: corners are compared per triangle, so a different vertex
  // count does not prevent the rest.
  sameCount("vertices", first.vertices, second.vertices, where, differences);
  if (!sameCount("triangles", first.corners.size() / 3, second.corners.size() / 3, where, differences)) return;
  compareCorners(first, second, floor, where, differences);
  // The export writes texture coordinates, and a material of its own, for faces
  // under a material application only.
  if (!first.application) return;
  compareTexCoords(first, second, where, differences);
  if (!second.application) {
    differences.Add(where + "the material application was lost");
    return;
  }
  for (const MaterialDifference& difference : CompareMaterials(*first.application, *second.application)) {
    if (difference.knownLoss)
      ++differences.knownLosses[difference.knownLoss];
    else
      differences.Add(where + difference.line);
  }
}
struct Triangle {
  KOVMathPoint corners[3];
  double key;  // the smallest x of its corners, for the search
};

// Flattens the faces into separate triangles, leaving out corners that do not fill a last group of
// three. With turned set they are moved into the frame of the second import, which only the
// original needs.
std::vector<Triangle> trianglesOf(const Occurrence& occurrence, bool turned) {
  std::vector<Triangle> triangles;
  for (const OccurrenceFace& face : occurrence.faces)
    for (std::size_t c = 0; c + 2 < face.corners.size(); c += 3) {
      Triangle t;
      for (int k = 0; k < 3; ++k) t.corners[k] = turned ? AfterRoundTrip(face.corners[c + k]) : face.corners[c + k];
      // Taken after the turn, so the keys of both sides can be compared.
      t.key = std::min({t.corners[0].x, t.corners[1].x, t.corners[2].x});
      triangles.push_back(t);
    }
  return triangles;
}

double limitFor(const KOVMathPoint& a, const KOVMathPoint& b, double floor) {
  return kRelative * std::max({norm(a), norm(b), floor});
}

// The same corners in the same cyclic order.
bool sameTriangle(const Triangle& a, const Triangle& b, double floor) {
  // Tries the three rotations of b: (0, 1, 2) matches (1, 2, 0) but never (0, 2, 1), so a triangle
  // that was turned over does not match.
  for (int r = 0; r < 3; ++r) {
    bool all = true;
    for (int k = 0; k < 3 && all; ++k)
      all = distance(a.corners[k], b.corners[(k + r) % 3]) <= limitFor(a.corners[k], b.corners[(k + r) % 3], floor);
    if (all) return true;
  }
  return false;
}

// The triangles of expected that no triangle of actual matches, each used once.
std::size_t unmatched(const std::vector<Triangle>& expected, std::vector<Triangle> actual, double floor,
                      double window) {
  // actual is a copy, so sorting leaves the caller's order alone. The flags in used refer to
  // positions after this sort.
  std::sort(actual.begin(), actual.end(), [](const Triangle& a, const Triangle& b) { return a.key < b.key; });
  std::vector<bool> used(actual.size(), false);
  std::size_t missing = 0;
  for (const Triangle& e : expected) {
    // Only triangles whose key lies within window of e.key are tried: for key 10 and window 0.01,
    // those from 9.99 to 10.01.
    auto it = std::lower_bound(actual.begin(), actual.end(), e.key - window,
                               [](const Triangle& t, double value) { return t.key < value; });
    bool found = false;
    for (; it != actual.end() && it->key <= e.key + window && !found; ++it) {
      const std::size_t at = static_cast<std::size_t>(it - actual.begin());
      // A triangle already taken is passed over, so two coincident triangles in expected need two
      // in actual; with one, the second counts as missing.
      found = !used[at] && sameTriangle(e, *it, floor);
      if (found) used[at] = true;
    }
    if (!found) ++missing;
  }
  return missing;
}

// The node of the exported file that an occurrence of the second import came from.
std::size_t nodeOf(const std::string& path) {
  // "0/3/1" gives 3, as stoul stops at the next slash. A path without a slash belongs to node 0;
  // one with no number after the slash makes stoul throw.
  const std::size_t first = path.find('/');
  return first == std::string::npos ? 0 : std::stoul(path.substr(first + 1));
}
}  // namespace

void RoundTripDifferences::Add(const std::string& line) {
  ++count;
  if (lines.size() < kDescribed) lines.push_back(line);
}

// (1, 2, 3) becomes (-2, 1, 3). The turn keeps distances from the origin, so an extent measured on
// the original holds for the turned corners too.
KOVMathPoint AfterRoundTrip(const KOVMathPoint& p) { return KOVMathPoint(-p.y, p.x, p.z); }

RoundTripDifferences CompareRoundTrip(const std::vector<Occurrence>& first, const std::vector<Occurrence>& second) {
  RoundTripDifferences differences;
  if (!sameCount("occurrences", first.size(), second.size(), "", differences)) return differences;
  // With an extent of 200 the floor is 2, so even a corner at the origin may be off by 0.0002.
  const double floor = extentOf(first) / 100;
  for (std::size_t o = 0; o < first.size(); ++o) {
    const std::string where = "occurrence " + std::to_string(o) + " (" + first[o].path + "): ";
    if (!sameCount("faces", first[o].faces.size(), second[o].faces.size(), where, differences)) continue;
    for (std::size_t f = 0; f < first[o].faces.size(); ++f)
      compareFace(first[o].faces[f], second[o].faces[f], floor, where + "face " + std::to_string(f) + ": ",
                  differences);
  }
  return differences;
}

RoundTripDifferences CompareTriangleSets(const std::vector<Occurrence>& first, const std::vector<Occurrence>& second) {
  RoundTripDifferences differences;
  std::vector<Occurrence> nodes;
  for (const Occurrence& occurrence : second) {
    const std::size_t node = nodeOf(occurrence.path);
    // Nodes skipped over become occurrences without faces, so a gap shows up later as a triangle
    // count that differs.
    if (node >= nodes.size()) nodes.resize(node + 1);
    nodes[node].faces.insert(nodes[node].faces.end(), occurrence.faces.begin(), occurrence.faces.end());
  }
  if (!sameCount("occurrences", first.size(), nodes.size(), "", differences)) return differences;
  // The smallest x of a triangle moves no further than its corners do, so the search window is
  // sized by the tolerance at the model's furthest corner.
  const double extent = extentOf(first), floor = extent / 100, window = kRelative * std::max(extent, floor);
  for (std::size_t o = 0; o < first.size(); ++o) {
    const std::string where = "occurrence " + std::to_string(o) + " (" + first[o].path + "): ";
    const std::vector<Triangle> expected = trianglesOf(first[o], true), actual = trianglesOf(nodes[o], false);
    if (!sameCount("triangles", expected.size(), actual.size(), where, differences)) continue;
    // However many triangles are missing, the occurrence adds one to the count, unlike moved
    // corners, which are counted singly.
    if (const std::size_t missing = unmatched(expected, actual, floor, window))
      differences.Add(where + std::to_string(missing) + " triangles moved or turned over");
  }
  return differences;
}

}  // namespace orbtest
