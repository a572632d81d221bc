// Export under random host scenes: assemblies drawn from a fixed list of seeds,
// with faces in every block layout (lists, strips and fans in 8-, 16- and
// 32-bit indices, vertex indices or float offsets, with and without a face
// normal or a long header), shared and own vertex buffers, parts placed
// several times under nested, turned, scaled and mirrored bags, colours and
// override colours, excluded bags, and physically based or Basic materials,
// some of them textured, with values also beyond the ranges of glTF's factors,
// under applications that map a set through a UV matrix (turned, scaled, and
// sometimes mirrored) or map none. Every scene is exported in every form, every
// other one under an output name that a uri cannot carry as it is; every output
// must pass the validator (0 errors, no warning but those the module causes on
// purpose), import again with the same triangles in the same places, and leave
// no host object behind; read by the tests' reference reader, every output
// must hold the scene's triangles in glTF's frame, faces of an explicit colour
// (without material or override colour) showing it as their base colour.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <random>

#include "HostMaterials.h"
#include "KOV3DBagRep.h"
#include "KOV3DFaceGP.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVVizVertexBuffer.h"
#include "OrbMappingOperatorInfo.h"
#include "OrbMaterialStrings.h"
#include "OutputNames.h"
#include "ReferenceCompare.h"
#include "RoundTrip.h"
#include "SceneParts.h"

namespace {
using namespace orbtest;
using Random = std::mt19937;

const char* const kUVSet = "uv";

int uniform(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
float uniform(Random& random, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random);
}
bool chance(Random& random, double p) { return std::bernoulli_distribution(p)(random); }

KOVMathVectorf unitVector(Random& random) {
  std::normal_distribution<float> normal;
  for (;;) {
    const KOVMathVectorf v(normal(random), normal(random), normal(random));
    if (v.Norm() > 1e-3f) return v * (1 / v.Norm());
  }
}

// A buffer of count vertices in a 200 mm box, with unit normals unless the
// faces over it carry their own, and sometimes a set of texture coordinates:
// the one that applications map, or the host's default set.
HostRef<KOVVizVertexBuffer> randomBuffer(Random& random, int count, bool withNormals) {
  std::vector<float> positions, normals, uvs;
  for (int v = 0; v < count; ++v) {
    for (int c = 0; c < 3; ++c) positions.push_back(uniform(random, -100.0f, 100.0f));
    const KOVMathVectorf n = unitVector(random);
    if (withNormals) normals.insert(normals.end(), {n.x, n.y, n.z});
    uvs.insert(uvs.end(), {uniform(random, -1.0f, 2.0f), uniform(random, -1.0f, 2.0f)});
  }
  HostRef<KOVVizVertexBuffer> buffer(KOVVizVertexBuffer::Create(std::move(positions), std::move(normals)));
  if (chance(random, 0.5)) {
    const KOVUnicodeString name =
        chance(random, 0.7) ? KOVUnicodeString(kUVSet) : KOVOrbTextureCoordinateSet::s_DefaultTCSet;
    HostRef<KOVOrbTextureCoordinateSet> set(KOVOrbTextureCoordinateSet::Create(name, 2, std::move(uvs)));
    buffer->AddTextureCoordinateSet(set.get());
  }
  return buffer;
}

// length distinct vertices of count.
std::vector<uint32_t> distinctVertices(Random& random, int count, int length) {
  std::vector<uint32_t> all(static_cast<std::size_t>(count));
  for (int v = 0; v < count; ++v) all[v] = static_cast<uint32_t>(v);
  std::shuffle(all.begin(), all.end(), random);
  all.resize(static_cast<std::size_t>(length));
  return all;
}

std::vector<std::vector<uint32_t>> randomRuns(Random& random, int vertices) {
  std::vector<std::vector<uint32_t>> runs(static_cast<std::size_t>(uniform(random, 1, 3)));
  for (auto& run : runs) run = distinctVertices(random, vertices, uniform(random, 3, std::min(vertices, 8)));
  return runs;
}

// Some of list, strips and fans, in one of the index widths and forms. A
// buffer without normals needs the face normal.
KOVPackedBlockContent randomBlock(Random& random, int vertices, bool bufferHasNormals) {
  static const uint32_t kWidths[] = {KOVBlockIndex8, KOVBlockIndex16, KOVBlockIndex32, 0};
  KOVPackedBlockContent block;
  do {
    block.flags = (chance(random, 0.6) ? KOVBlockList : 0u) | (chance(random, 0.4) ? KOVBlockStrips : 0u) |
                  (chance(random, 0.4) ? KOVBlockFans : 0u);
  } while (block.flags == 0);
  block.flags |= kWidths[uniform(random, 0, 3)] | (chance(random, 0.5) ? KOVBlockVertexIndices : 0u) |
                 (!bufferHasNormals || chance(random, 0.2) ? KOVBlockNormal : 0u) |
                 (chance(random, 0.2) ? KOVBlockLongHeader : 0u);
  if (block.flags & KOVBlockList)
    for (int t = uniform(random, 1, 6); t > 0; --t) {
      const std::vector<uint32_t> corners = distinctVertices(random, vertices, 3);
      block.triangles.insert(block.triangles.end(), corners.begin(), corners.end());
    }
  if (block.flags & KOVBlockStrips) block.strips = randomRuns(random, vertices);
  if (block.flags & KOVBlockFans) block.fans = randomRuns(random, vertices);
  if (!(block.flags & KOVBlockVertexIndices)) {
    for (uint32_t& i : block.triangles) i *= 3;
    for (auto* runs : {&block.strips, &block.fans})
      for (auto& run : *runs)
        for (uint32_t& i : run) i *= 3;
  }
  const KOVMathVectorf n = unitVector(random);
  block.normal[0] = n.x, block.normal[1] = n.y, block.normal[2] = n.z;
  return block;
}

KOVGraphicAttribute randomColour(Random& random) {
  static const uint8_t kCodes[] = {KOVColorCyan,  KOVColorMagenta, KOVColorYellow, KOVColorBlue,
                                   KOVColorGreen, KOVColorRed,     KOVColorBlack};
  switch (uniform(random, 0, 2)) {
    case 0:
      return KOVMakeColorAttribute(uint8_t(uniform(random, 0, 255)), uint8_t(uniform(random, 0, 255)),
                                   uint8_t(uniform(random, 0, 255)),
                                   chance(random, 0.8) ? 255 : uint8_t(uniform(random, 0, 255)));
    case 1:
      return KOVMakeCodedAttribute(kCodes[uniform(random, 0, 6)]);
    default:
      return KOVGraphicAttribute{};
  }
}

IOrbTexturePtr randomTexture(Random& random) {
  const int width = uniform(random, 1, 8), height = uniform(random, 1, 8);
  const bool grey = chance(random, 0.3);
  std::vector<unsigned char> pixels(std::size_t(width * height * (grey ? 1 : 3)));
  for (unsigned char& p : pixels) p = static_cast<unsigned char>(uniform(random, 0, 255));
  return MakeTexture(width, height, grey ? KOVPixelL8 : KOVPixelRGB8, std::move(pixels), chance(random, 0.3));
}

// A host value of a factor: mostly within glTF's [0, 1], sometimes beyond it.
float randomFactor(Random& random) {
  return chance(random, 0.7) ? uniform(random, 0.0f, 1.0f) : uniform(random, -2.0f, 3.0f);
}

// Sets each of the parameters, one or three values, with a chance of one half.
void setSomeFactors(Random& random, OrbMaterial* material, std::initializer_list<const char*> names, int count) {
  for (const char* name : names) {
    if (!chance(random, 0.5)) continue;
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(randomFactor(random));
    SetValues(material, name, values);
  }
}

// A physically based material with random values, some textured, or a Basic one.
HostRef<OrbMaterial> randomMaterial(Random& random) {
  using namespace OrbMaterialStrings;
  if (chance(random, 0.25)) {
    HostRef<OrbMaterial> basic = MakeMaterial(BasicModel());
    setSomeFactors(random, basic.get(), {g_DiffuseColor, g_SpecularColor}, 3);
    setSomeFactors(random, basic.get(), {g_DiffuseCoeff, g_TransparencyCoeff, g_ShininessCoeff, g_SpecularCoeff}, 1);
    if (chance(random, 0.5)) SetTexture(basic.get(), g_Texture, randomTexture(random));
    return basic;
  }
  HostRef<OrbMaterial> pbr = MakeMaterial(PbrModel());
  setSomeFactors(random, pbr.get(),
                 {g_metallic, g_roughness, g_cutoutOpacity, g_clearcoat, g_clearcoatRoughness, g_sheen,
                  g_sheenRoughness, g_specular, g_transparency, g_translucency},
                 1);
  setSomeFactors(random, pbr.get(), {g_albedo, g_emissionColor, g_sheenColor, g_specularTint, g_attenuationColor}, 3);
  if (chance(random, 0.3)) SetValues(pbr.get(), g_ior, {uniform(random, -1.0f, 3.0f)});
  if (chance(random, 0.3)) SetValues(pbr.get(), g_attenuationDistance, {uniform(random, -100.0f, 1000.0f)});
  // A volume (not thin-walled) lets light through: without transmission the
  // validator would warn of a volume that shows nothing.
  if (chance(random, 0.3)) {
    SetValues(pbr.get(), g_thinWalled, {0});
    SetValues(pbr.get(), g_transparency, {uniform(random, 0.1f, 1.5f)});
  }
  for (const char* textured : {g_albedo, g_roughness, g_metallic, g_normal, g_clearcoat})
    if (chance(random, 0.25)) SetTexture(pbr.get(), textured, randomTexture(random));
  return pbr;
}

// Scale, turn and move of texture coordinates; a negative scale mirrors.
KOV3x3Matrix randomUVMatrix(Random& random) {
  const float turn = uniform(random, -3.1f, 3.1f), c = std::cos(turn), s = std::sin(turn);
  const float su = (chance(random, 0.3) ? -1 : 1) * uniform(random, 0.2f, 4.0f);
  const float sv = (chance(random, 0.3) ? -1 : 1) * uniform(random, 0.2f, 4.0f);
  return KOV3x3Matrix(KOVMathVector2Df(su * c, su * s), KOVMathVector2Df(-sv * s, sv * c),
                      KOVMathPoint2Df(uniform(random, -1.0f, 1.0f), uniform(random, -1.0f, 1.0f)));
}

// The application maps the buffers' set through a UV matrix, or maps no set.
KOVMaterialApplication randomApplication(Random& random) {
  const HostRef<OrbMaterial> material = randomMaterial(random);
  const HostRef<KOVGraphicMaterial> graphic = MakeGraphicMaterial(9, material.get());
  KOVMaterialApplication application;
  KOVMaterialApplicationOperations::SetMaterial(&application, graphic.get());
  if (chance(random, 0.2)) return application;
  OrbMappingOperatorInfo mapping;
  mapping.setName = kUVSet;
  if (chance(random, 0.6)) mapping.uvMatrix = randomUVMatrix(random);
  KOVMaterialApplicationOperations::SetExplicitMapping(&application, OrbMaterialEnum::UVSlot1, kUVSet, &mapping);
  return application;
}

// A part of a few faces over a shared buffer, or each over a buffer of its own.
// (The export draws every face of a rep that has a shared buffer from that
// buffer, so a face's own buffer counts only in a rep without one.) Vertex
// counts stay below 86, so that even 8-bit float offsets reach every vertex.
HostRef<KOVSurfacicRep> randomPart(Random& random) {
  HostRef<KOVSurfacicRep> part(KOVSurfacicRep::CreateRep());
  HostRef<KOVVizVertexBuffer> shared;
  if (chance(random, 0.6)) {
    shared = randomBuffer(random, uniform(random, 3, 85), chance(random, 0.8));
    part->SetVertexBuffer(shared.get());
  }
  for (int f = uniform(random, 1, 4); f > 0; --f) {
    HostRef<KOVVizVertexBuffer> own;
    if (!shared.get()) own = randomBuffer(random, uniform(random, 3, 85), chance(random, 0.8));
    const KOVVizVertexBuffer& drawn = shared.get() ? *shared.get() : *own.get();
    samples::AddFace(*part.get(),
                     randomBlock(random, static_cast<int>(drawn.GetNumberOfVertices()), drawn.GetNumberOfNormals() > 0),
                     randomColour(random), own.get());
    if (chance(random, 0.3)) {
      const KOVMaterialApplication application = randomApplication(random);
      part->SetFaceMaterialApplication(part->GetNumberOfFaces() - 1, &application);
    }
  }
  return part;
}

// A turn about a random axis, sometimes a uniform scale or a mirror, and a move.
KOV4x4Matrix randomPlacement(Random& random) {
  KOV4x4Matrix placement = samples::Turn(unitVector(random), uniform(random, -180.0f, 180.0f));
  const float scale = chance(random, 0.3) ? uniform(random, 0.5f, 2.0f) : 1.0f;
  KOV4x4Matrix scaling;
  for (int axis = 0; axis < 3; ++axis) scaling.SetCoefficient(axis, axis, scale);
  if (chance(random, 0.15)) scaling.SetCoefficient(0, 0, -scale);
  return scaling * placement *
         samples::Move(uniform(random, -500.0f, 500.0f), uniform(random, -500.0f, 500.0f),
                       uniform(random, -500.0f, 500.0f));
}

// Each part placed one to three times, each placement one to three bags deep.
HostRef<KOV3DBagRep> randomAssembly(Random& random) {
  HostRef<KOV3DBagRep> root(KOV3DBagRep::CreateRep());
  for (int p = uniform(random, 1, 3); p > 0; --p) {
    const HostRef<KOVSurfacicRep> part = randomPart(random);
    for (int i = uniform(random, 1, 3); i > 0; --i) {
      KOV3DBagRep* parent = root.get();
      for (int depth = uniform(random, 1, 3); depth > 1; --depth) {
        HostRef<KOV3DBagRep> bag(KOV3DBagRep::CreateRep());
        bag->SetMatrix(randomPlacement(random));
        parent->AddChild(bag.get());
        parent = bag.get();
      }
      KOV3DBagRep* placed = samples::Place(*parent, part.get(), randomPlacement(random));
      if (chance(random, 0.15)) placed->SetOverrideColor(static_cast<uint32_t>(uniform(random, 0, 0x7fffffff)) | 0xffu);
      if (chance(random, 0.1)) placed->SetExcluded(true);
    }
  }
  return root;
}

class RandomSceneExport : public testing::TestWithParam<unsigned> {};

TEST_P(RandomSceneExport, ValidatesAndImportsBackWithTheSameTriangles) {
  Random random(GetParam());
  const long before = KOVBaseUnknown::GetLiveObjectCount();
  {
    const HostRef<KOV3DBagRep> scene = randomAssembly(random);
    const std::vector<Occurrence> first = FlattenOccurrences(*scene.get());
    if (first.empty()) GTEST_SKIP() << "every placement of this scene is excluded";
    const TempDirectory directory;
    const char* const stem = GetParam() % 2 ? "scene" : kAwkwardOutputStems[GetParam() / 2 % 6];
    for (const ExportForm& form : kRoundTripForms) {
      SCOPED_TRACE(form.name);
      const FormOutcome outcome = RoundTripForm(*scene.get(), form, directory, stem, [&first](const KOVRep& second) {
        return CompareTriangleSets(first, FlattenOccurrences(second));
      });
      for (const std::string& fault : OutcomeFaults(outcome, {}, true)) ADD_FAILURE() << fault;
      if (!outcome.exported) continue;
      const RoundTripDifferences read = CompareExportWithHost(first, ReadReferenceScene(outcome.path));
      for (const std::string& line : read.lines) ADD_FAILURE() << "read by the reference reader: " << line;
    }
  }
  EXPECT_EQ(KOVBaseUnknown::GetLiveObjectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSceneExport, testing::Range(1u, 65u));
}  // namespace
