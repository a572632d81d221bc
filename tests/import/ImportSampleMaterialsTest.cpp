// Materials of real files written by others: Debian's assimp test models and
// the shared samples (each skipped when absent).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "ImportContext.h"
#include "ImportLoader.h"
#include "ImportMessages.h"
#include "KOVPixelImage.h"
#include "MaterialInspect.h"
#include "OrbMaterialStrings.h"

using namespace orbtest;
using namespace OrbMaterialStrings;

namespace {
namespace fs = std::filesystem;
// The paths are fixed installation and share locations, so what this suite covers depends on the
// machine it runs on.
const fs::path kAssimp = "/usr/share/assimp/models/glTF2";
const fs::path kSamples = fs::path(ORB_SHARED_DIR) / "samples" / "models";

// Keeps the order of the candidates and drops those that are not regular files. An empty result is
// the sign for the callers to skip their test, and with two copies present both go through the
// same checks.
std::vector<std::string> present(const std::vector<fs::path>& candidates) {
  std::vector<std::string> paths;
  for (const fs::path& path : candidates)
    if (fs::is_regular_file(path)) paths.push_back(path.string());
  return paths;
}

// The image and material passes over a real file.
struct Converted {
  // Runs the passes in a fixed order: images first, because the textures of the materials refer to
  // entries of context.images. ImportVerbosity is a global, so it is lowered only for the
  // conversion and set to 1 again for the tests that follow. A failed load does not stop the
  // passes; the tests assert loaded before they look at any material.
  explicit Converted(const std::string& path) {
    ImportVerbosity = 0;
    testing::internal::CaptureStderr();
    loaded = LoadGltfModel(model, path);
    context.ConvertImages(model);
    context.ConvertMaterials(model);
    messages = testing::internal::GetCapturedStderr();
    ImportVerbosity = 1;
  }
  // An index past the converted materials throws from at() and fails the test, instead of reading
  // outside the vector. The reference is good only while this Converted lives.
  const OrbMaterial& Material(int i) const { return *orbtest::MaterialOf(context.materialApplications.at(i)); }
  // EXPECT is used because the ASSERT macros need a function that returns void. Without a
  // transform the check fails with the index i, and the caller still gets a matrix back.
  KOV3x3Matrix Transform(int i, const char* name) const {
    KOV3x3Matrix t;
    EXPECT_TRUE(orbtest::UVTransformOf(context.materialApplications.at(i), Material(i), name, t)) << i;
    return t;
  }

  tinygltf::Model model;
  ImportContext context;
  bool loaded = false;
  std::string messages;
};

// The ASSERT on a null image leaves only this helper, not the calling test, so a caller that goes
// on to use the image must check the pointer itself.
void expectSize(const KOVPixelImage* image, int width, int height, KOVPixelImageFormat format) {
  ASSERT_NE(image, nullptr);
  int w = 0, h = 0;
  image->GetSize(w, h);
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  EXPECT_EQ(image->GetFormat(), format);
}
}  // namespace

TEST(ImportSampleMaterials, BoxTexturedInEveryForm) {
  // The two sets carry the logo in different sizes.
  struct Form {
    fs::path path;
    int size, wrapS, wrapT;
  };
  // Only the first entry has wrap modes other than repeat, so it shows that wrapS and wrapT are
  // each read from the file and not mixed up or defaulted.
  const Form forms[] = {
      {kAssimp / "BoxTextured-glTF/BoxTextured.gltf", 211, OrbTextureWrapMirroredRepeat, OrbTextureWrapClampToEdge},
      {kAssimp / "BoxTextured-glTF-Binary/BoxTextured.glb", 211, OrbTextureWrapRepeat, OrbTextureWrapRepeat},
      {kAssimp / "BoxTextured-glTF-Embedded/BoxTextured.gltf", 211, OrbTextureWrapRepeat, OrbTextureWrapRepeat},
      {kSamples / "BoxTextured/glTF/BoxTextured.gltf", 256, OrbTextureWrapRepeat, OrbTextureWrapRepeat},
      {kSamples / "BoxTextured/glTF-Binary/BoxTextured.glb", 256, OrbTextureWrapRepeat, OrbTextureWrapRepeat},
      {kSamples / "BoxTextured/glTF-Embedded/BoxTextured.gltf", 256, OrbTextureWrapRepeat, OrbTextureWrapRepeat}};
  // Holds the pixels of the first file seen for each image size, as the reference for later files
  // of that size.
  std::map<int, std::vector<unsigned char>> pixelsBySize;
  for (const Form& form : forms) {
    const std::string path = form.path.string();
    if (!fs::is_regular_file(form.path)) continue;
    const Converted converted(path);
    ASSERT_TRUE(converted.loaded) << path;
    EXPECT_EQ(converted.messages, "") << path;
    ASSERT_EQ(converted.context.materialApplications.size(), 1u) << path;
    const OrbMaterial& m = converted.Material(0);
    EXPECT_EQ(Value1f(m, g_metallic), 0) << path;
    EXPECT_EQ(Value1f(m, g_roughness), 1) << path;
    EXPECT_EQ(orbtest::Value3f(m, g_albedo), (std::array<float, 3>{1, 1, 1})) << path;
    const KOVPixelImage* albedo = TextureImageOf(m, g_albedo);
    expectSize(albedo, form.size, form.size, KOVPixelRGBA8);
    // expectSize has already reported the missing image; going on would dereference null.
    if (!albedo) continue;
    // emplace inserts only when the size is new and otherwise returns the existing entry. The
    // first 211 file is thus compared with itself, and the second 211 file with the pixels of the
    // first.
    const std::vector<unsigned char>& first = pixelsBySize.emplace(form.size, PixelsOf(*albedo)).first->second;
    EXPECT_EQ(PixelsOf(*albedo), first) << path << ": the same image in every form";
    const OrbMaterialTextureSampler sampler = orbtest::SamplerOf(m, g_albedo);
    EXPECT_EQ(sampler.magFilter, OrbTextureFilterLinear) << path;
    EXPECT_EQ(sampler.minFilter, OrbTextureFilterNearest) << path;  // 9986: nearest, mipmap linear
    EXPECT_EQ(sampler.mipFilter, OrbTextureFilterLinear) << path;
    EXPECT_EQ(sampler.wrapS, form.wrapS) << path;
    EXPECT_EQ(sampler.wrapT, form.wrapT) << path;
  }
  // The skip comes after the loop, because a single file that is present is enough for the test to
  // count.
  if (pixelsBySize.empty()) GTEST_SKIP() << "no BoxTextured file";
}

TEST(ImportSampleMaterials, ClearCoat) {
  const std::vector<std::string> paths =
      present({kAssimp / "ClearCoat-glTF/ClearCoatTest.gltf", kSamples / "ClearCoatTest/glTF/ClearCoatTest.gltf"});
  if (paths.empty()) GTEST_SKIP() << "no ClearCoatTest file";
  for (const std::string& path : paths) {
    const Converted converted(path);
    ASSERT_TRUE(converted.loaded) << path;
    // The count is asserted before the fixed indices below, the highest of which is 18.
    ASSERT_EQ(converted.context.materialApplications.size(), 19u) << path;
    EXPECT_EQ(Value1f(converted.Material(0), g_clearcoat), 0);
    EXPECT_EQ(Value1f(converted.Material(1), g_clearcoat), 1);
    EXPECT_EQ(Value1f(converted.Material(1), g_clearcoatRoughness), 0.03f);
    // glTF gives colour factors in linear light, and the expected values go through Srgb, so
    // g_albedo is expected to hold the encoded colour.
    EXPECT_EQ(orbtest::Value3f(converted.Material(1), g_albedo), (std::array<float, 3>{orbtest::Srgb(0.5), orbtest::Srgb(0.02), orbtest::Srgb(0.01)}));
    EXPECT_EQ(Value1f(converted.Material(1), g_roughness), 0.44f);
    expectSize(TextureImageOf(converted.Material(4), g_clearcoat), 256, 256, KOVPixelRGBA8);  // the whole image
    EXPECT_EQ(Value1i(converted.Material(5), g_UseAlphaDiffuseChannel), 1);
    EXPECT_EQ(Value1i(converted.Material(5), g_IsAlphaTestEnabled), 0);
    const KOVPixelImage* stripes = TextureImageOf(converted.Material(7), g_clearcoatRoughness);
    expectSize(stripes, 512, 512, KOVPixelL8);
    // Pointers are compared, not pixels: clearcoat roughness of material 7 and roughness of
    // material 8 must share one extracted image rather than hold two equal ones.
    EXPECT_EQ(TextureImageOf(converted.Material(8), g_roughness), stripes);  // one green extract of image 2
    // glTF packs roughness in green and metallic in blue, so each becomes a one-channel image of
    // its own.
    expectSize(TextureImageOf(converted.Material(8), g_metallic), 512, 512, KOVPixelL8);
    expectSize(TextureImageOf(converted.Material(9), g_normal), 512, 512, KOVPixelRGBA8);
    expectSize(TextureImageOf(converted.Material(13), g_clearcoatNormal), 1024, 1024, KOVPixelRGBA8);
    // An image that is used whole is the very entry of context.images, not a converted copy.
    EXPECT_EQ(TextureImageOf(converted.Material(18), g_emissionColor), converted.context.images[5]);
    EXPECT_EQ(Value1f(converted.Material(18), g_emissionValue), 1);
  }
}

TEST(ImportSampleMaterials, TextureTransforms) {
  const std::vector<std::string> paths =
      present({kAssimp / "textureTransform/TextureTransformTest.gltf",
               kSamples / "TextureTransformTest/glTF/TextureTransformTest.gltf"});
  if (paths.empty()) GTEST_SKIP() << "no TextureTransformTest file";
  for (const std::string& path : paths) {
    const Converted converted(path);
    ASSERT_TRUE(converted.loaded) << path;
    EXPECT_EQ(converted.messages, "") << path;
    // Material 0 only shifts u by 0.5: (0.25, 0.25) goes to (0.75, 0.25).
    const KOVMathPoint2Df offsetU = converted.Transform(0, g_albedo) * KOVMathPoint2Df(0.25f, 0.25f);
    EXPECT_NEAR(offsetU.x, 0.75f, 1e-6f);
    EXPECT_NEAR(offsetU.y, 0.25f, 1e-6f);
    // The arrow's tip, texel (0.778, 0.778), shows at the "Correct" marker
    // (surface UV (0.4209, 1.0165)) under the rotation of pi/8.
    const KOVMathPoint2Df tip = converted.Transform(3, g_albedo) * KOVMathPoint2Df(0.4209f, 1.0165f);
    EXPECT_NEAR(tip.x, 0.778f, 1e-3f);
    EXPECT_NEAR(tip.y, 0.778f, 1e-3f);
    // Offset (-0.2, -0.1), rotation 0.3, scale 1.5 as the extension composes them.
    const KOVMathPoint2Df all = converted.Transform(5, g_albedo) * KOVMathPoint2Df(0.5f, 0.2f);
    // Scale acts first, then rotation, then offset: (0.5, 0.2) times 1.5 is (0.75, 0.3), and the
    // result is about (0.605, -0.035). Another order would give a different point.
    const float su = 0.75f, sv = 0.3f, c = std::cos(0.3f), s = std::sin(0.3f);
    EXPECT_NEAR(all.x, c * su + s * sv - 0.2f, 1e-5f);
    EXPECT_NEAR(all.y, -s * su + c * sv - 0.1f, 1e-5f);
    // Material 6 has no transform for its albedo, which is told by the return value; the matrix is
    // not looked at.
    KOV3x3Matrix none;
    EXPECT_FALSE(orbtest::UVTransformOf(converted.context.materialApplications[6], converted.Material(6), g_albedo,
                                        none));
    const OrbMaterialTextureSampler sampler = orbtest::SamplerOf(converted.Material(5), g_albedo);
    EXPECT_EQ(sampler.wrapS, OrbTextureWrapClampToEdge);
    EXPECT_EQ(sampler.wrapT, OrbTextureWrapClampToEdge);
    EXPECT_EQ(sampler.minFilter, OrbTextureFilterLinear);
    EXPECT_EQ(sampler.mipFilter, OrbTextureFilterNone);
  }
}
