// The export of a textured scene: a grid of 40 000 triangles under a physically
// based material whose albedo, roughness, metallic and normal parameters have
// 2048 x 2048 textures (three packed images: base colour with opacity,
// metallic-roughness, normal map). Besides the whole export to .gltf with image
// files, the runs time its parts: translating the material (packing its images
// from the host textures), encoding the images as PNG (as the writer does), and
// the same export without textures (geometry, materials and writing).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "ExportDocument.h"
#include "BenchSupport.h"
#include "KOV3DBagRep.h"
#include "KOVGraphicMaterial.h"
#include "KOVMaterialApplication.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVPixelImage.h"
#include "KOVSurfacicRep.h"
#include "KOVUnicodeString.h"
#include "KOVVizVertexBuffer.h"
#include "OrbExportToGltf.h"
#include "OrbMaterial.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialApplicationInfo.h"
#include "OrbMaterialFactory.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialStrings.h"
#include "OrbTextureFactory.h"
#include "PngEncoder.h"
#include "SceneParts.h"

namespace {

constexpr int kTextureSize = 2048;
constexpr int kGridWidth = 200, kGridHeight = 100;  // quads

// Pixels with smooth gradients and some noise, so that PNG has work to do as
// with a photographed texture.
IOrbTexturePtr makeTexture(KOVPixelImageFormat format, uint32_t seed) {
  const int components = KOVPixelImage::GetComponentCount(format);
  std::vector<unsigned char> pixels(std::size_t(kTextureSize) * kTextureSize * components);
  uint32_t state = seed;
  for (int y = 0; y < kTextureSize; ++y)
    for (int x = 0; x < kTextureSize; ++x) {
      state = state * 1664525u + 1013904223u;
      unsigned char* p = &pixels[(std::size_t(y) * kTextureSize + x) * components];
      for (int c = 0; c < components; ++c)
        p[c] = static_cast<unsigned char>(((x + c * y) >> (3 + c)) + (state >> (29 - c)));
    }
  auto* image = new KOVPixelImage(kTextureSize, kTextureSize, format, pixels.data(), KOVPixelsCopied);
  IOrbTexturePtr texture = OrbTextureFactory::CreateTexture(image, false, true);
  image->Release();
  return texture;
}

// A grid of quads with texture coordinates 0 to 1 across it.
KOVSurfacicRep* buildGrid(const KOVMaterialApplication& application) {
  std::vector<float> positions, normals, uvs;
  for (int j = 0; j <= kGridHeight; ++j)
    for (int i = 0; i <= kGridWidth; ++i) {
      positions.insert(positions.end(), {float(i), float(j), 0});
      normals.insert(normals.end(), {0, 0, 1});
      uvs.insert(uvs.end(), {float(i) / kGridWidth, 1 - float(j) / kGridHeight});
    }
  KOVPackedBlockContent block;
  for (int j = 0; j < kGridHeight; ++j)
    for (int i = 0; i < kGridWidth; ++i) {
      const uint32_t a = uint32_t(j * (kGridWidth + 1) + i), b = a + 1, c = a + kGridWidth + 2, d = a + kGridWidth + 1;
      block.triangles.insert(block.triangles.end(), {a, b, c, a, c, d});
    }
  block.flags = KOVBlockList | KOVBlockIndex32 | KOVBlockVertexIndices;
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  KOVVizVertexBuffer* buffer = samples::MakeBuffer(std::move(positions), std::move(normals));
  KOVOrbTextureCoordinateSet* set =
      KOVOrbTextureCoordinateSet::Create(KOVOrbTextureCoordinateSet::s_DefaultTCSet, 2, std::move(uvs));
  buffer->AddTextureCoordinateSet(set);
  set->Release();
  rep->SetVertexBuffer(buffer);
  buffer->Release();
  samples::AddFace(*rep, block, KOVGraphicAttribute{});
  rep->SetFaceMaterialApplication(0, &application);
  return rep;
}

struct Scene {
  explicit Scene(bool textured)
      : material(factory.CreateMaterial(factory.GetKBXPBRModel_Versioned(OrbMaterialModelVersion::Release::R4230))),
        root(KOV3DBagRep::CreateRep()) {
    using namespace OrbMaterialStrings;
    const OrbMaterialModel* model = material->GetMaterialModel();
    if (textured) {
      material->SetParameterTexture(model->GetParameterIndex(g_albedo), makeTexture(KOVPixelRGB8, 1));
      material->SetParameterTexture(model->GetParameterIndex(g_roughness), makeTexture(KOVPixelL8, 2));
      material->SetParameterTexture(model->GetParameterIndex(g_metallic), makeTexture(KOVPixelL8, 3));
      material->SetParameterTexture(model->GetParameterIndex(g_normal), makeTexture(KOVPixelRGB8, 4));
    }
    KOVMaterialApplicationOperations::SetMaterial(&application, factory.CreateGraphicMaterialWrapper(material));
    KOVSurfacicRep* grid = buildGrid(application);
    root->AddChild(grid);
    grid->Release();
  }
  ~Scene() {
    root->Release();
    material->Release();
  }
  OrbMaterialFactory factory;
  OrbMaterial* material;
  KOVMaterialApplication application;
  KOV3DBagRep* root;
};

const Scene& scene(bool textured) {
  static const Scene withTextures(true), without(false);
  return textured ? withTextures : without;
}

void BM_Export(benchmark::State& state) {
  const bool textured = state.range(0) != 0;
  const std::string path = (bench::ScratchDirectory() / "textured.gltf").string();
  for (auto _ : state) {
    const long status = bench::WithoutStandardOutput([&] {
      return OrbExportToGltf().Export(KOVUnicodeString(path.c_str()), *scene(textured).root, OrbGltfExportSettings());
    });
    if (status != 0) state.SkipWithError("the export failed");
  }
}

// The material's translation, which packs its three images.
tinygltf::Model translateMaterial() {
  ExportDocument document;
  const KOV3x3Matrix uv;
  const Scene& textured = scene(true);
  document.materialTranslator.TranslateMaterial(
      textured.material, {KOVMaterialApplicationOperations::GetImpl(textured.application), &uv});
  document.model->images = std::move(document.textureTranslator.images);
  return std::move(*document.model);
}

void BM_TranslateMaterial(benchmark::State& state) {
  std::size_t images = 0;
  for (auto _ : state) images = bench::WithoutStandardOutput([] { return translateMaterial().images.size(); });
  if (images != 3) state.SkipWithError("the material did not give three images");
  state.counters["pixels"] = benchmark::Counter(double(images) * kTextureSize * kTextureSize,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// The PNG encoding that the writer runs, every image side by side.
void BM_EncodePng(benchmark::State& state) {
  const tinygltf::Model model = bench::WithoutStandardOutput(translateMaterial);
  std::size_t encoded = 0;
  for (auto _ : state) {
    EncodedPngImages files(model.images);
    encoded = 0;
    for (const tinygltf::Image& image : model.images) encoded += files.Take(&image).size();
  }
  state.counters["png bytes"] = double(encoded);
}
}  // namespace

BENCHMARK(BM_Export)->ArgName("textured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateMaterial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
