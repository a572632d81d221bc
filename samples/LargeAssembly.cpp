#include "LargeAssembly.h"

#include <cmath>
#include <vector>

#include "KOV3DBagRep.h"
#include "KOVSurfacicRep.h"
#include "KOVVizVertexBuffer.h"
#include "SceneParts.h"

namespace {
using namespace samples;

constexpr float kSpacing = 5;  // millimetres between grid lines

struct Grid {
  int size;  // quads per side
  uint32_t vertex(int i, int j) const { return static_cast<uint32_t>(j * (size + 1) + i); }
};

// A gentle wave that differs from part to part, with its normals.
KOVVizVertexBuffer* waveBuffer(const Grid& grid, int part) {
  std::vector<float> positions, normals;
  const float phase = 0.7f * float(part);
  for (int j = 0; j <= grid.size; ++j)
    for (int i = 0; i <= grid.size; ++i) {
      const float a = 0.3f * float(i) + phase, b = 0.2f * float(j);
      positions.insert(positions.end(), {kSpacing * float(i), kSpacing * float(j), 3 * std::sin(a) * std::cos(b)});
      // The surface's slopes along x and y give its normal (-dz/dx, -dz/dy, 1).
      const float dx = 3 * 0.3f * std::cos(a) * std::cos(b) / kSpacing;
      const float dy = -3 * 0.2f * std::sin(a) * std::sin(b) / kSpacing;
      const float length = std::sqrt(dx * dx + dy * dy + 1);
      normals.insert(normals.end(), {-dx / length, -dy / length, 1 / length});
    }
  return MakeBuffer(std::move(positions), std::move(normals));
}

// Rows [first, last) of the grid: one strip per row, facing up.
std::vector<std::vector<uint32_t>> rowStrips(const Grid& grid, int first, int last, uint32_t scale) {
  std::vector<std::vector<uint32_t>> strips;
  for (int j = first; j < last; ++j) {
    std::vector<uint32_t>& strip = strips.emplace_back();
    for (int i = 0; i <= grid.size; ++i)
      strip.insert(strip.end(), {scale * grid.vertex(i, j + 1), scale * grid.vertex(i, j)});
  }
  return strips;
}

// Rows [first, last) of the grid: one fan of 4 per quad.
std::vector<std::vector<uint32_t>> quadFans(const Grid& grid, int first, int last, uint32_t scale) {
  std::vector<std::vector<uint32_t>> fans;
  for (int j = first; j < last; ++j)
    for (int i = 0; i < grid.size; ++i)
      fans.push_back({scale * grid.vertex(i, j), scale * grid.vertex(i + 1, j), scale * grid.vertex(i + 1, j + 1),
                      scale * grid.vertex(i, j + 1)});
  return fans;
}

// Rows [first, last) of the grid: two listed triangles per quad.
std::vector<uint32_t> quadList(const Grid& grid, int first, int last) {
  std::vector<uint32_t> triangles;
  for (int j = first; j < last; ++j)
    for (int i = 0; i < grid.size; ++i)
      triangles.insert(triangles.end(), {grid.vertex(i, j), grid.vertex(i + 1, j), grid.vertex(i + 1, j + 1),
                                         grid.vertex(i, j), grid.vertex(i + 1, j + 1), grid.vertex(i, j + 1)});
  return triangles;
}

// Four bands of rows, each a face of its own kind: strips, a list, fans, and
// strips of float offsets; two colours in turn.
KOVSurfacicRep* buildPart(const Grid& grid, int part) {
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  KOVVizVertexBuffer* buffer = waveBuffer(grid, part);
  rep->SetVertexBuffer(buffer);
  buffer->Release();

  const int band[5] = {0, grid.size / 4, grid.size / 2, 3 * grid.size / 4, grid.size};
  const KOVGraphicAttribute first = KOVMakeColorAttribute(uint8_t(40 + part % 200), 120, 200, 255);
  const KOVGraphicAttribute second = KOVMakeColorAttribute(220, uint8_t(90 + part % 150), 40, 255);
  AddFace(*rep,
          {.flags = KOVBlockStrips | KOVBlockIndex16 | kVertexIndices, .strips = rowStrips(grid, band[0], band[1], 1)},
          first);
  AddFace(*rep,
          {.flags = KOVBlockList | KOVBlockIndex32 | kVertexIndices, .triangles = quadList(grid, band[1], band[2])},
          second);
  AddFace(*rep, {.flags = KOVBlockFans | KOVBlockIndex16 | kFloatOffsets, .fans = quadFans(grid, band[2], band[3], 3)},
          first);
  AddFace(*rep,
          {.flags = KOVBlockStrips | KOVBlockIndex32 | kFloatOffsets, .strips = rowStrips(grid, band[3], band[4], 3)},
          second);
  return rep;
}
}  // namespace

uint64_t TrianglesPerPart(const LargeAssemblyShape& shape) {
  return 2 * uint64_t(shape.gridSize) * uint64_t(shape.gridSize);
}

KOV3DBagRep* BuildLargeAssembly(const LargeAssemblyShape& shape) {
  KOV3DBagRep* root = KOV3DBagRep::CreateRep();
  const Grid grid{shape.gridSize};
  const float partWidth = kSpacing * float(shape.gridSize) * 1.25f;
  for (int part = 0; part < shape.numParts; ++part) {
    KOVSurfacicRep* rep = buildPart(grid, part);
    for (int instance = 0; instance < shape.instancesPerPart; ++instance)
      Place(*root, rep, Move(partWidth * float(part), partWidth * float(instance), 0));
    rep->Release();
  }
  return root;
}
