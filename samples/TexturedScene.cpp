/*
 * Builds a row of flat grids, each with a geometry, a material and a generated image of its own,
 * so the amount of texture data grows with the number of parts. For each part the grid's buffer
 * and triangle list are made first, then the image is wrapped in a texture, a Basic material and a
 * material application, which is attached to the only face. Grid buffer and triangle list must
 * agree on one vertex numbering.
 */
#include "TexturedScene.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "KOV3DBagRep.h"
#include "KOVGraphicMaterial.h"
#include "KOVMaterialApplication.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVPixelImage.h"
#include "KOVSurfacicRep.h"
#include "KOVVizVertexBuffer.h"
#include "OrbMaterial.h"
#include "OrbMaterialFactory.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialStrings.h"
#include "OrbTextureFactory.h"
#include "SceneParts.h"

namespace {
using namespace samples;

constexpr float kSpacing = 2;  // millimetres between grid lines

// Rings over a gradient, different for every part, so that the images
// compress as photographs of real surfaces would rather than as flat colours.
IOrbTexturePtr partTexture(int size, int part) {
  // Rows are packed without padding at three bytes a pixel. The casts make the product a size_t,
  // so a large size does not overflow int.
  std::vector<unsigned char> pixels(3 * std::size_t(size) * std::size_t(size));
  unsigned char* pixel = pixels.data();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x, pixel += 3) {
      const float dx = float(x - size / 2), dy = float(y - size / 2);
      // The sine is brought into the range 0 to 1, so the red byte stays within 255. Rings repeat
      // about every 126 pixels (2 pi / 0.05), and the part number shifts their phase.
      const float ring = 0.5f + 0.5f * std::sin(0.05f * std::sqrt(dx * dx + dy * dy) + float(part));
      pixel[0] = static_cast<unsigned char>(255 * ring);
      pixel[1] = static_cast<unsigned char>(255 * x / size);
      // The part's offset can pass 255 and wraps round: part 7 starts at 259, which becomes 3.
      pixel[2] = static_cast<unsigned char>((37 * part + 255 * y / size) % 256);
    }
  auto* image = new KOVPixelImage(size, size, KOVPixelRGB8, pixels.data(), KOVPixelsCopied);
  IOrbTexturePtr texture = OrbTextureFactory::CreateTexture(image, false, true);
  image->Release();
  return texture;
}

KOVMaterialApplication texturedApplication(const IOrbTexturePtr& texture) {
  OrbMaterialFactory factory;
  const OrbMaterialModel* model = factory.GetBasicMaterialModel();
  OrbMaterial* material = factory.CreateMaterial(model);
  material->SetParameterTexture(model->GetParameterIndex(OrbMaterialStrings::g_Texture), texture);
  // The application takes a reference of its own to the factory's wrapper.
  KOVMaterialApplication application;
  KOVMaterialApplicationOperations::SetMaterial(&application, factory.CreateGraphicMaterialWrapper(material));
  // The local reference may go only now, after the wrapper has been created around the material.
  material->Release();
  return application;
}

// Makes (n + 1) x (n + 1) vertices row by row. n must be at least 1, because the texture
// coordinates divide by it.
KOVVizVertexBuffer* gridBuffer(int n) {
  std::vector<float> positions, normals, uvs;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      positions.insert(positions.end(), {kSpacing * float(i), kSpacing * float(j), 0});
      normals.insert(normals.end(), {0, 0, 1});
      uvs.insert(uvs.end(), {float(i) / float(n), float(j) / float(n)});
    }
  KOVVizVertexBuffer* buffer = MakeBuffer(std::move(positions), std::move(normals));
  // The application made for this part names no coordinate set, so the coordinates are stored
  // under the default name.
  KOVOrbTextureCoordinateSet* set =
      KOVOrbTextureCoordinateSet::Create(KOVOrbTextureCoordinateSet::s_DefaultTCSet, 2, std::move(uvs));
  buffer->AddTextureCoordinateSet(set);
  set->Release();
  return buffer;
}

// A flat grid facing up, its texture stretched once over it.
KOVSurfacicRep* buildPart(const TexturedSceneShape& shape, int part) {
  const int n = shape.gridSize;
  KOVPackedBlockContent block{.flags = KOVBlockList | KOVBlockIndex32 | kVertexIndices};
  // This must follow the order in which gridBuffer writes its vertices. With n = 2 a row has 3
  // vertices, so vertex(1, 1) is 4 and the first quad becomes 0 1 4 and 0 4 3.
  const auto vertex = [n](int i, int j) { return static_cast<uint32_t>(j * (n + 1) + i); };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      block.triangles.insert(block.triangles.end(), {vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1),
                                                     vertex(i, j), vertex(i + 1, j + 1), vertex(i, j + 1)});
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  KOVVizVertexBuffer* buffer = gridBuffer(n);
  rep->SetVertexBuffer(buffer);
  buffer->Release();
  AddFace(*rep, block, KOVGraphicAttribute{});
  const KOVMaterialApplication application = texturedApplication(partTexture(shape.textureSize, part));
  // Face 0 exists only once AddFace has run, so the application comes after it.
  rep->SetFaceMaterialApplication(0, &application);
  return rep;
}
}  // namespace

KOV3DBagRep* BuildTexturedScene(const TexturedSceneShape& shape) {
  KOV3DBagRep* root = KOV3DBagRep::CreateRep();
  // The factor leaves a gap of a tenth of a part's width: a grid of 10 quads is 20 mm wide and the
  // next one starts at 22 mm.
  const float partWidth = kSpacing * float(shape.gridSize) * 1.1f;
  for (int part = 0; part < shape.numParts; ++part) {
    KOVSurfacicRep* rep = buildPart(shape, part);
    Place(*root, rep, Move(partWidth * float(part), 0, 0));
    rep->Release();
  }
  return root;
}
