// The export of a textured scene: two grids of 20 000 triangles, each under a
// Basic material with a 2048 x 2048 diffuse texture and normal map (four
// textures, four packed images). Besides the whole export to .gltf with image
// files, the runs time its parts: packing the four images from the host
// textures, encoding them as PNG (as the writer does), and the same export
// without textures (geometry, materials and writing).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <tiny_gltf.h>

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
#include "OrbMaterialFactory.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialStrings.h"
#include "OrbTextureFactory.h"
#include "SceneParts.h"
#include "TextureTranslator.h"

namespace {
namespace fs = std::filesystem;

constexpr int kTextureSize = 2048;
constexpr int kGrid = 100;  // quads a side, per material
constexpr int kMaterials = 2;

const fs::path& outputDirectory() {
  static const struct Directory {
    Directory() : path(fs::temp_directory_path() / ("orb-texture-bench-" + std::to_string(::getpid()))) {
      fs::create_directories(path);
    }
    ~Directory() { fs::remove_all(path); }
    fs::path path;
  } directory;
  return directory.path;
}

// RGB pixels with smooth gradients and some noise, so that PNG has work to do
// as with a photographed texture.
IOrbTexturePtr makeTexture(uint32_t seed) {
  std::vector<unsigned char> pixels(std::size_t(kTextureSize) * kTextureSize * 3);
  uint32_t state = seed;
  for (int y = 0; y < kTextureSize; ++y)
    for (int x = 0; x < kTextureSize; ++x) {
      state = state * 1664525u + 1013904223u;
      unsigned char* p = &pixels[(std::size_t(y) * kTextureSize + x) * 3];
      p[0] = static_cast<unsigned char>((x >> 3) + (state >> 29));
      p[1] = static_cast<unsigned char>((y >> 3) + (state >> 28 & 7));
      p[2] = static_cast<unsigned char>(((x + y) >> 4) + (state >> 30));
    }
  auto* image = new KOVPixelImage(kTextureSize, kTextureSize, KOVPixelRGB8, pixels.data(), KOVPixelsCopied);
  IOrbTexturePtr texture = OrbTextureFactory::CreateTexture(image, false, true);
  image->Release();
  return texture;
}

// A kGrid x kGrid grid of quads with texture coordinates 0 to 1 across it.
KOVSurfacicRep* buildGrid(float x0, const KOVMaterialApplication& application) {
  std::vector<float> positions, normals, uvs;
  for (int j = 0; j <= kGrid; ++j)
    for (int i = 0; i <= kGrid; ++i) {
      positions.insert(positions.end(), {x0 + float(i), float(j), 0});
      normals.insert(normals.end(), {0, 0, 1});
      uvs.insert(uvs.end(), {float(i) / kGrid, 1 - float(j) / kGrid});
    }
  KOVPackedBlockContent block;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const uint32_t a = uint32_t(j * (kGrid + 1) + i), b = a + 1, c = a + kGrid + 2, d = a + kGrid + 1;
      block.triangles.insert(block.triangles.end(), {a, b, c, a, c, d});
    }
  block.flags = KOVBlockList | KOVBlockIndex32 | KOVBlockVertexIndices;
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  KOVVizVertexBuffer* buffer = samples::MakeBuffer(std::move(positions), std::move(normals));
  KOVOrbTextureCoordinateSet* set = KOVOrbTextureCoordinateSet::Create(KOVOrbTextureCoordinateSet::s_DefaultTCSet, 2,
                                                                       std::move(uvs));
  buffer->AddTextureCoordinateSet(set);
  set->Release();
  rep->SetVertexBuffer(buffer);
  buffer->Release();
  samples::AddFace(*rep, block, KOVGraphicAttribute{});
  rep->SetFaceMaterialApplication(0, &application);
  return rep;
}

struct Scene {
  explicit Scene(bool textured) : root(KOV3DBagRep::CreateRep()) {
    const OrbMaterialModel* basic = factory.GetBasicMaterialModel();
    for (int m = 0; m < kMaterials; ++m) {
      OrbMaterial* material = factory.CreateMaterial(basic);
      if (textured) {
        material->SetParameterTexture(basic->GetParameterIndex(OrbMaterialStrings::g_Texture), makeTexture(2 * m + 1));
        material->SetParameterTexture(basic->GetParameterIndex(OrbMaterialStrings::g_normalMap),
                                      makeTexture(2 * m + 2));
      }
      KOVMaterialApplication application;
      KOVMaterialApplicationOperations::SetMaterial(&application, factory.CreateGraphicMaterialWrapper(material));
      material->Release();
      KOVSurfacicRep* grid = buildGrid(float(m * (kGrid + 10)), application);
      root->AddChild(grid);
      grid->Release();
    }
  }
  ~Scene() { root->Release(); }
  OrbMaterialFactory factory;
  KOV3DBagRep* root;
};

const Scene& scene(bool textured) {
  static const Scene withTextures(true), without(false);
  return textured ? withTextures : without;
}

// Standard output goes to /dev/null while the export prints its lines.
template <class Run>
auto quietly(Run run) {
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  ::close(null);
  const auto result = run();
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  return result;
}

void BM_Export(benchmark::State& state) {
  const bool textured = state.range(0) != 0;
  const std::string path = (outputDirectory() / "textured.gltf").string();
  for (auto _ : state) {
    const long status = quietly([&] {
      return OrbExportToGltf().Export(KOVUnicodeString(path.c_str()), *scene(textured).root, OrbGltfExportSettings());
    });
    if (status != 0) state.SkipWithError("the export failed");
  }
}

// The lists that the Basic mapping packs for the scene's materials: the diffuse
// texture as a colour, the normal map.
std::vector<std::vector<PackInfo>> allPackLists() {
  std::vector<std::vector<PackInfo>> lists;
  for (int m = 0; m < kMaterials; ++m) {
    const IOrbTexturePtr diffuse = makeTexture(2 * m + 1), bumps = makeTexture(2 * m + 2);
    PackInfo colour, normal;
    colour.kind = kPackColor;
    colour.texture = diffuse;
    normal.kind = kPackNormalMap;
    normal.texture = bumps;
    lists.push_back({colour});
    lists.push_back({normal});
  }
  return lists;
}

void BM_PackTextures(benchmark::State& state) {
  const std::vector<std::vector<PackInfo>> lists = allPackLists();
  for (auto _ : state) {
    TextureTranslator translator;
    for (const std::vector<PackInfo>& list : lists)
      if (translator.TranslatePackedTexture(list) < 0) state.SkipWithError("the packing failed");
    benchmark::DoNotOptimize(translator.images.data());
  }
  state.counters["pixels"] = benchmark::Counter(double(lists.size()) * kTextureSize * kTextureSize,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void appendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(context);
  bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// The PNG encoding that tinygltf's image writer runs for each image.
void BM_EncodePng(benchmark::State& state) {
  TextureTranslator translator;
  for (const std::vector<PackInfo>& list : allPackLists()) translator.TranslatePackedTexture(list);
  std::size_t encoded = 0;
  for (auto _ : state) {
    encoded = 0;
    for (const tinygltf::Image& image : translator.images) {
      std::vector<unsigned char> png;
      stbi_write_png_to_func(&appendBytes, &png, image.width, image.height, image.component, image.image.data(), 0);
      encoded += png.size();
    }
  }
  state.counters["png bytes"] = double(encoded);
}
}  // namespace

BENCHMARK(BM_Export)->ArgName("textured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackTextures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
