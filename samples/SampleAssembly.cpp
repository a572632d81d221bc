/*
 * Builds a plate, a bracket and a shaft once each and places them through bags under one root, so
 * repeated occurrences share a geometry and differ only in their bag. Each builder describes faces
 * as packed blocks and appends them in order; that order fixes the face index by which a material
 * application is later attached. Between them the bracket's and shaft's faces use lists, strips
 * and fans, three index widths and both index forms. Builders return one reference, which is
 * released after the last placement.
 */
#include "SampleAssembly.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "KOV3DBagRep.h"
#include "KOVGraphicMaterial.h"
#include "KOVMaterialApplication.h"
#include "KOVSurfacicRep.h"
#include "KOVVizVertexBuffer.h"
#include "OrbMappingOperatorInfo.h"
#include "SceneParts.h"

namespace {
using namespace samples;

const KOVGraphicAttribute kGrey = KOVMakeColorAttribute(128, 128, 128, 255);
const KOVGraphicAttribute kRed = KOVMakeColorAttribute(200, 30, 30, 255);
const KOVGraphicAttribute kBlue = KOVMakeCodedAttribute(KOVColorBlue);
const KOVGraphicAttribute kGreen = KOVMakeCodedAttribute(KOVColorGreen);
const KOVGraphicAttribute kDarkGrey = KOVMakeColorAttribute(60, 60, 60, 255);
const KOVGraphicAttribute kWhite{};

// A face with a single normal: the normal comes first in its block.
KOVPackedBlockContent flat(uint32_t flags, const KOVMathVectorf& normal) {
  // The normal flag is added here together with the normal, so callers pass only the block kind,
  // the index width and the index form.
  KOVPackedBlockContent block;
  block.flags = flags | KOVBlockNormal;
  block.normal[0] = normal.x;
  block.normal[1] = normal.y;
  block.normal[2] = normal.z;
  return block;
}

// A float offset is the position of a vertex's first float, at 3 floats a vertex: vertex 5 becomes
// 15. The results must still fit the block's index width; the bracket's 8-bit left face reaches
// 21.
std::vector<uint32_t> asFloatOffsets(std::vector<uint32_t> indices) {
  for (uint32_t& index : indices) index *= 3;
  return indices;
}

// The corners 0 to 3 lie at z = 0 counter-clockwise from the origin, 4 to 7 above them.
KOVSurfacicRep* buildBracket() {
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  // Only positions are given. The normals stay empty because every face of the bracket brings its
  // own through flat.
  KOVVizVertexBuffer* corners = MakeBuffer({0, 0, 0, 40, 0, 0, 40, 20, 0, 0, 20, 0,  //
                                            0, 0, 10, 40, 0, 10, 40, 20, 10, 0, 20, 10});
  rep->SetVertexBuffer(corners);
  corners->Release();

  KOVPackedBlockContent bottom = flat(KOVBlockList | KOVBlockIndex16 | kVertexIndices, {0, 0, -1});
  // Seen from above these triangles run clockwise, so they face down, as the normal says.
  bottom.triangles = {0, 2, 1, 0, 3, 2};
  KOVPackedBlockContent top = flat(KOVBlockStrips | KOVBlockIndex8 | kVertexIndices, {0, 0, 1});
  // A strip zigzags across the quad instead of going round it: 4 5 7 6 yields the triangles 4 5 7
  // and 7 5 6, both facing up. In the order 4 5 6 7 the two would overlap.
  top.strips = {{4, 5, 7, 6}};
  KOVPackedBlockContent front = flat(KOVBlockFans | KOVBlockIndex32 | kFloatOffsets, {0, -1, 0});
  // A fan goes round the quad from its first corner, giving 0 1 5 and 0 5 4. As offsets the block
  // holds 0, 3, 15, 12.
  front.fans = {asFloatOffsets({0, 1, 5, 4})};
  KOVPackedBlockContent back = flat(KOVBlockList | KOVBlockIndex16 | kFloatOffsets, {0, 1, 0});
  back.triangles = asFloatOffsets({3, 7, 6, 3, 6, 2});
  KOVPackedBlockContent left = flat(KOVBlockStrips | KOVBlockIndex8 | kFloatOffsets, {-1, 0, 0});
  left.strips = {asFloatOffsets({0, 4, 3, 7})};
  KOVPackedBlockContent right = flat(KOVBlockFans | KOVBlockIndex32 | kVertexIndices, {1, 0, 0});
  right.fans = {{1, 2, 6, 5}};

  AddFace(*rep, bottom, kGrey);
  AddFace(*rep, top, kRed);
  AddFace(*rep, front, kBlue);
  AddFace(*rep, back, kBlue);
  AddFace(*rep, left, kGrey);
  AddFace(*rep, right, kGrey);
  return rep;
}

constexpr int kShaftSegments = 16;
constexpr float kShaftRadius = 6, kShaftHeight = 30;

// Ring vertex i of the bottom (0 to 15) and of the top (16 to 31).
uint32_t bottomRing(int i) { return static_cast<uint32_t>(i % kShaftSegments); }
// The remainder applies to i alone, before the offset is added, so topRing(16) is 16, the first
// top vertex again, and not 32, which is past the buffer.
uint32_t topRing(int i) { return static_cast<uint32_t>(kShaftSegments + i % kShaftSegments); }

KOVVizVertexBuffer* shaftBuffer() {
  std::vector<float> positions, normals;
  // The bottom ring has to be written first, since the two ring functions count on vertices 0 to
  // 15 lying at z = 0.
  for (float z : {0.0f, kShaftHeight})
    for (int i = 0; i < kShaftSegments; ++i) {
      const float angle = 2 * std::numbers::pi_v<float> * float(i) / kShaftSegments;
      positions.insert(positions.end(), {kShaftRadius * std::cos(angle), kShaftRadius * std::sin(angle), z});
      // These normals point straight out from the axis and suit the side only; the caps use single
      // normals instead.
      normals.insert(normals.end(), {std::cos(angle), std::sin(angle), 0});
    }
  return MakeBuffer(std::move(positions), std::move(normals));
}

KOVMaterialApplication cylindricalApplication() {
  KOVMaterialApplication application;
  KOVGraphicMaterial* material = KOVGraphicMaterial::Create(0);
  KOVMaterialApplicationOperations::SetMaterial(&application, material);
  material->Release();
  OrbMappingOperatorInfo mapping;
  mapping.mappingType = 5;
  // The shaft's buffer has no texture coordinate set, so slot 1 gets a projection to compute
  // coordinates from.
  KOVMaterialApplicationOperations::SetExplicitMapping(&application, OrbMaterialEnum::UVSlot1, "", &mapping);
  return application;
}

KOVSurfacicRep* buildShaft() {
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  KOVVizVertexBuffer* rings = shaftBuffer();
  rep->SetVertexBuffer(rings);
  rings->Release();

  KOVPackedBlockContent side{.flags = KOVBlockStrips | KOVBlockIndex16 | kVertexIndices};
  side.strips.emplace_back();
  // The bound is inclusive, so the 17th pair repeats vertices 16 and 0 and closes the tube: 34
  // indices make 32 triangles. Taking the top vertex first in each pair turns the triangles
  // outward.
  for (int i = 0; i <= kShaftSegments; ++i) side.strips[0].insert(side.strips[0].end(), {topRing(i), bottomRing(i)});
  // Seen from below the bottom ring runs clockwise.
  KOVPackedBlockContent bottom = flat(KOVBlockFans | KOVBlockIndex8 | kFloatOffsets, {0, 0, -1});
  KOVPackedBlockContent top = flat(KOVBlockFans | KOVBlockIndex32 | kVertexIndices, {0, 0, 1});
  bottom.fans.emplace_back();
  top.fans.emplace_back();
  for (int i = 0; i < kShaftSegments; ++i) {
    // Counting down reverses the ring: the vertices are 0, 15, 14 down to 1, stored as offsets 0,
    // 45, 42 down to 3.
    bottom.fans[0].push_back(3 * bottomRing(kShaftSegments - i));
    top.fans[0].push_back(topRing(i));
  }

  // The side must be added first, because the application below is attached to face 0.
  AddFace(*rep, side, kWhite);
  const KOVMaterialApplication application = cylindricalApplication();
  rep->SetFaceMaterialApplication(0, &application);
  AddFace(*rep, bottom, kDarkGrey);
  AddFace(*rep, top, kDarkGrey);
  return rep;
}

// Each face has a buffer of its own, with per-vertex normals.
KOVSurfacicRep* buildPlate() {
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  const KOVPackedBlockContent quad{.triangles = {0, 1, 2, 0, 2, 3}};
  KOVVizVertexBuffer* top = MakeBuffer({0, 0, 5, 400, 0, 5, 400, 120, 5, 0, 120, 5},
                                       {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
  // Both faces use the same quad indices, so the facing comes from the corner order: these run
  // clockwise seen from above, those of the top counter-clockwise.
  KOVVizVertexBuffer* bottom = MakeBuffer({0, 0, 0, 0, 120, 0, 400, 120, 0, 400, 0, 0},
                                          {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1});
  AddFace(*rep, quad, kGreen, top);
  AddFace(*rep, quad, kWhite, bottom);
  top->Release();
  bottom->Release();
  return rep;
}
}  // namespace

KOV3DBagRep* BuildSampleAssembly() {
  KOV3DBagRep* root = KOV3DBagRep::CreateRep();
  KOVSurfacicRep* plate = buildPlate();
  KOVSurfacicRep* bracket = buildBracket();
  KOVSurfacicRep* shaft = buildShaft();

  // The plate is 5 mm thick, so moving it down by 5 brings its top to z = 0. It then covers x from
  // -20 to 380 and y from -40 to 80.
  Place(*root, plate, Move(-20, -40, -5));
  KOV3DBagRep* row = KOV3DBagRep::CreateRep();
  Place(*row, bracket, Move(0, 0, 0));
  // The left factor applies first. The turned bracket covers x from -20 to 0, and the move takes
  // it to 100 to 120. With the factors swapped, its origin would land at (0, 120).
  Place(*row, bracket, Turn({0, 0, 1}, 90) * Move(120, 0, 0));
  // The bag that Place returns is held by its parent, so it is used for settings here and not
  // released.
  Place(*row, bracket, Move(240, 0, 0))->SetOverrideColor(0x2080E0FFu);
  Place(*row, bracket, Move(360, 0, 0))->SetExcluded(true);
  Place(*root, row, Move(0, 10, 0));
  row->Release();
  Place(*root, shaft, Move(60, 60, 0));
  // The turn takes the shaft's +Z axis to -Y, so it reaches from y = 100 to y = 70 at a height of
  // 20.
  Place(*root, shaft, Turn({1, 0, 0}, 90) * Move(200, 100, 20));

  plate->Release();
  bracket->Release();
  shaft->Release();
  return root;
}
