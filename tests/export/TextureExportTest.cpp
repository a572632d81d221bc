// Textured materials exported in every image form: valid documents whose
// images read back, row by row, as the host's textures, and whose texture
// transforms the import turns back into the host's.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ExportFixtures.h"
#include "ExportForms.h"
#include "GltfValidator.h"
#include "HostMaterials.h"
#include "ImportContext.h"
#include "KOV3DBagRep.h"
#include "KOVMaterialApplication.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVSurfacicRep.h"
#include "KOVUnicodeString.h"
#include "KOVVizVertexBuffer.h"
#include "MaterialInspect.h"
#include "OrbExportToGltf.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialStrings.h"
#include "SceneParts.h"
#include "TempDirectory.h"

namespace {
using namespace orbtest;
using Bytes = std::vector<unsigned char>;

// Three by two pixels, no two alike, so that any flip or transposition shows.
const Bytes kAsymmetric = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 255, 0};

// How the material application maps the texture: scale, then rotate (host
// sense, radians), then translate.
struct ApplicationUV {
  float scale = 1, rotation = 0.5f, u = 0, v = 0;
};

// The tile's texture coordinates, running 0 to 1 across it.
const std::vector<float> kTileUVs = {0, 1, 1, 1, 1, 0, 0, 0};

// A square tile whose Basic material shows texture, mapped through a set of
// texture coordinates (named setName) running 0 to 1 across it, exported as a
// host would. With mapped false the application maps no set; a null setName
// gives the tile no set.
class TexturedTile {
public:
  explicit TexturedTile(const IOrbTexturePtr& texture, const ApplicationUV& uv = {}, const char* setName = "tile",
                        bool mapped = true) {
    const HostRef<OrbMaterial> material = MakeMaterial(BasicModel());
    material->SetParameterTexture(ParameterIndex(material.get(), OrbMaterialStrings::g_Texture), texture);
    KOVMaterialApplication application;
    KOVMaterialApplicationOperations::SetMaterial(&application, MakeGraphicMaterial(9, material.get()).get());
    if (mapped)
      KOVMaterialApplicationOperations::SetExplicitMapping(&application, OrbMaterialEnum::UVSlot1, setName, nullptr);
    OrbMaterialApplication& own = *KOVMaterialApplicationOperations::GetImpl(application);
    own.SetUVScale(uv.scale);
    own.SetUVRotation(uv.rotation);
    own.SetUVTranslation(uv.u, uv.v);

    const HostRef<KOVVizVertexBuffer> buffer(
        samples::MakeBuffer({0, 0, 0, 30, 0, 0, 30, 30, 0, 0, 30, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
    if (setName) {
      const HostRef<KOVOrbTextureCoordinateSet> set(KOVOrbTextureCoordinateSet::Create(setName, 2, kTileUVs));
      buffer->AddTextureCoordinateSet(set.get());
    }
    const HostRef<KOVSurfacicRep> tile(KOVSurfacicRep::CreateRep());
    samples::AddFace(*tile.get(), {.triangles = {0, 1, 2, 0, 2, 3}}, KOVGraphicAttribute{}, buffer.get());
    tile->SetFaceMaterialApplication(0, &application);
    root_->AddChild(tile.get());
  }

  bool Write(const std::string& path, const OrbGltfExportSettings& settings) {
    testing::internal::CaptureStdout();
    const long status = OrbExportToGltf().Export(KOVUnicodeString(path.c_str()), *root_.get(), settings);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "writing glTF succeeded: " + path + "\n");
    return status == 0;
  }

private:
  HostRef<KOV3DBagRep> root_{KOV3DBagRep::CreateRep()};
};

// The RGB samples of a decoded image, whatever its component count.
Bytes Rgb(const tinygltf::Image& image) {
  Bytes rgb;
  for (std::size_t p = 0; p < image.image.size() / std::size_t(image.component); ++p)
    for (int c = 0; c < 3; ++c) rgb.push_back(image.image[p * image.component + c]);
  return rgb;
}

struct Form {
  const char* name;
  OrbGltfExportSettings settings;
  std::string fileName;
  std::vector<std::string> files;
};
void PrintTo(const Form& form, std::ostream* os) { *os << form.name; }

// A form of the table, written as "textured", and the files it leaves.
Form Textured(const char* name, std::vector<std::string> files) {
  const ExportForm& form = FormNamed(name);
  return {form.name, form.Settings(), form.FileName("textured"), std::move(files)};
}

const Form kForms[] = {
    Textured("gltf", {"textured.bin", "textured.gltf", "textured_0.png"}),
    Textured("embedded", {"textured.gltf"}),
    Textured("glb with image files", {"textured.glb", "textured_0.png"}),
    Textured("glb", {"textured.glb"}),
};

class TexturedExport : public testing::TestWithParam<Form> {
protected:
  TempDirectory directory;
  std::string path = directory.File(GetParam().fileName);
};

TEST_P(TexturedExport, ReadsBackTheTextureRowByRow) {
  TexturedTile document(MakeTexture(3, 2, KOVPixelRGB8, kAsymmetric));
  ASSERT_TRUE(document.Write(path, GetParam().settings));
  EXPECT_EQ(directory.FileNames(), GetParam().files);
  const tinygltf::Model model = LoadWrittenModel(path, GetParam().settings.writeBinary);
  ASSERT_EQ(model.images.size(), 1u);
  EXPECT_EQ(model.images[0].width, 3);
  EXPECT_EQ(model.images[0].height, 2);
  EXPECT_EQ(Rgb(model.images[0]), kAsymmetric);
  ASSERT_EQ(model.materials.size(), 2u);
  const tinygltf::TextureInfo& base = model.materials[1].pbrMetallicRoughness.baseColorTexture;
  ASSERT_EQ(base.index, 0);
  EXPECT_EQ(model.textures[0].source, 0);
  EXPECT_EQ(base.extensions.count("KHR_texture_transform"), 1u);
}

TEST_P(TexturedExport, PassesTheValidator) {
  if (!ValidatorAvailable()) GTEST_SKIP() << "the glTF validator is not installed";
  TexturedTile document(MakeTexture(3, 2, KOVPixelRGB8, kAsymmetric));
  ASSERT_TRUE(document.Write(path, GetParam().settings));
  ExpectValidGltf(path, {"DATA_URI_GLB"});  // a .glb's embedded images are data URIs
}

INSTANTIATE_TEST_SUITE_P(ImageForms, TexturedExport, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<Form>& info) { return ParameterName(info.param.name); });

TEST(TexturedExports, TwoExportsIntoOneDirectoryKeepTheirOwnImages) {
  TempDirectory directory;
  const Bytes red = {255, 0, 0}, blue = {0, 0, 255};
  TexturedTile first(MakeTexture(1, 1, KOVPixelRGB8, red));
  TexturedTile second(MakeTexture(1, 1, KOVPixelRGB8, blue));
  ASSERT_TRUE(first.Write(directory.File("first.gltf"), FormNamed("gltf").Settings()));
  ASSERT_TRUE(second.Write(directory.File("second.gltf"), FormNamed("gltf").Settings()));
  EXPECT_EQ(Rgb(LoadWrittenModel(directory.File("first.gltf"), false).images.at(0)), red);
  EXPECT_EQ(Rgb(LoadWrittenModel(directory.File("second.gltf"), false).images.at(0)), blue);
}

// The material names a texture, so the primitive needs TEXCOORD_0 even where
// the application maps no set.
TEST(TexturedExports, AnApplicationWithoutMappingGivesThePrimitiveTheFacesOwnSetOrZeros) {
  const struct {
    const char* what;
    const char* setName;
    std::vector<float> written;
  } cases[] = {
      {"the face's default set", KOVOrbTextureCoordinateSet::s_DefaultTCSet, kTileUVs},
      {"the external set", KOVOrbTextureCoordinateSet::s_ExternalTCSet0, kTileUVs},
      {"no set", nullptr, std::vector<float>(8, 0.0f)},
      {"only another set", "other", std::vector<float>(8, 0.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory directory;
    const std::string path = directory.File("unmapped.gltf");
    TexturedTile document(MakeTexture(1, 1, KOVPixelRGB8, {9, 9, 9}), {}, c.setName, false);
    ASSERT_TRUE(document.Write(path, FormNamed("gltf").Settings()));
    const tinygltf::Model model = LoadWrittenModel(path, false);
    const tinygltf::Primitive& primitive = model.meshes.at(0).primitives.at(0);
    ASSERT_EQ(primitive.attributes.count("TEXCOORD_0"), 1u);
    EXPECT_EQ(AccessorValues<float>(model, primitive.attributes.at("TEXCOORD_0")), c.written);
    if (!ValidatorAvailable()) continue;
    ExpectValidGltf(path);
  }
}

TEST(TexturedExports, TextureTransformsComeBackFromTheImport) {
  const float degree = std::numbers::pi_v<float> / 180;
  // A host turn of 30 degrees is a glTF rotation of -30 degrees, and back.
  for (const ApplicationUV uv : {ApplicationUV{2, 30 * degree, 0.25f, 0.5f}, ApplicationUV{0.5f, -30 * degree, -1, 0},
                                 ApplicationUV{1, 150 * degree, 0, 0.1f}}) {
    SCOPED_TRACE(uv.rotation / degree);
    TempDirectory directory;
    TexturedTile document(MakeTexture(1, 1, KOVPixelRGB8, {9, 9, 9}), uv);
    ASSERT_TRUE(document.Write(directory.File("turned.gltf"), FormNamed("gltf").Settings()));
    tinygltf::Model model = LoadWrittenModel(directory.File("turned.gltf"), false);
    const tinygltf::Value& transform =
        model.materials.at(1).pbrMetallicRoughness.baseColorTexture.extensions.at("KHR_texture_transform");
    EXPECT_NEAR(transform.Get("rotation").GetNumberAsDouble(), -uv.rotation, 1e-6);

    ImportContext context;
    context.ConvertImages(model);
    context.ConvertMaterials(model);
    const OrbMaterial* imported = orbtest::MaterialOf(context.materialApplications.at(1));
    ASSERT_NE(imported, nullptr);
    KOV3x3Matrix back;
    ASSERT_TRUE(orbtest::UVTransformOf(context.materialApplications[1], *imported, OrbMaterialStrings::g_albedo, back));
    const float c = uv.scale * std::cos(uv.rotation), s = uv.scale * std::sin(uv.rotation);
    const KOV3x3Matrix exported(KOVMathVector2Df(c, s), KOVMathVector2Df(-s, c), KOVMathPoint2Df(uv.u, uv.v));
    for (int i = 0; i < 9; ++i)
      EXPECT_NEAR(back.GetCoefficient(i / 3, i % 3), exported.GetCoefficient(i / 3, i % 3), 1e-6f) << i;
  }
}

}  // namespace
