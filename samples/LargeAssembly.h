#pragma once
// Large host scenes for measuring the export.
#include <cstdint>

class KOV3DBagRep;

struct LargeAssemblyShape {
  int numParts = 300;
  int instancesPerPart = 4;
  // Each part is a wavy grid of gridSize x gridSize quads (2 triangles each),
  // split into four faces of strips, lists and fans over one shared buffer.
  int gridSize = 41;
};

// Triangles of one part; the scene has numParts times as many distinct ones.
uint64_t TrianglesPerPart(const LargeAssemblyShape& shape);

// Every part placed instancesPerPart times, each under a bag of its own. One
// reference for the caller.
KOV3DBagRep* BuildLargeAssembly(const LargeAssemblyShape& shape);
