#pragma once
// The faces of one rep that share a FaceGroupKey; each group becomes one
// primitive of the occurrence's mesh node.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FaceGroupKey.h"

class FaceProxy;

struct FaceGroup {
  // Appends face and folds its host face primitive into hash. A null face is
  // reported and left out; a face without triangles is reported and kept.
  void AddFace(const FaceProxy* face);

  std::vector<const FaceProxy*> faces;  // in rep order; they belong to the RepProxy of the call
  uint64_t numTriangles = 0;
  uint64_t hash = 0;       // of the host face primitives, in order; 0 while empty
  std::string uvSet0Name;  // the set that the group's application maps (else the default set); empty for a colour group
  std::string uvSet1Name;  // the host's external set, when a face's buffer has a valid one
};

// Ordered by key: colour groups first, then application groups. The order is
// the order of the primitives and of the geometry hash.
using FaceGroupMap = std::map<FaceGroupKey, FaceGroup>;
