// Writing one glTF property into one host material parameter: values,
// textures, KHR_texture_transform, samplers and modifiers; and the readers of
// extension objects.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "ImportContext.h"
#include "ImportMaterialParameters.h"
#include "ImportMessages.h"
#include "ImportPixelImage.h"
#include "ImportTintedImage.h"
#include "KOVPixelImage.h"
#include "MaterialInspect.h"
#include "OrbMaterialFactory.h"
#include "OrbMaterialModel.h"
#include "OrbMaterialStrings.h"

using namespace orbtest;
using nlohmann::json;
using namespace OrbMaterialStrings;

namespace {
// Converts a JSON literal to tinygltf's own value type by recursion, so tests can write extension
// objects as they would appear in a file.
tinygltf::Value toValue(const json& j) {
  if (j.is_object()) {
    tinygltf::Value::Object object;
    for (const auto& [key, member] : j.items()) object[key] = toValue(member);
    return tinygltf::Value(std::move(object));
  }
  if (j.is_array()) {
    tinygltf::Value::Array array;
    for (const json& element : j) array.push_back(toValue(element));
    return tinygltf::Value(std::move(array));
  }
  // Must come before is_number, which is true for integers too; otherwise 3 would arrive as a
  // double and the integer case would go untested.
  if (j.is_number_integer()) return tinygltf::Value(j.get<int>());
  if (j.is_number()) return tinygltf::Value(j.get<double>());
  if (j.is_string()) return tinygltf::Value(j.get<std::string>());
  if (j.is_boolean()) return tinygltf::Value(j.get<bool>());
  // JSON null, like whatever else is left, becomes an empty value.
  return tinygltf::Value();
}

// Some readers pass list elements through float. The double 0.1 differs from the float 0.1 widened
// again, so the expected numbers take the same route and can be compared exactly.
std::vector<double> throughFloat(std::vector<double> values) {
  for (double& v : values) v = static_cast<float>(v);
  return values;
}

// Index -1 stands for no texture. Leaving out the transform adds no extension, while an empty JSON
// object adds an empty one, and the import treats these two differently.
tinygltf::TextureInfo reference(int index, const json& transform = nullptr) {
  tinygltf::TextureInfo info;
  info.index = index;
  if (!transform.is_null()) info.extensions["KHR_texture_transform"] = toValue(transform);
  return info;
}

// One material of the physically based model on application 0 of a context
// whose model has a 2x1 RGBA image (image 0), an image without pixels (1), and
// textures: 0 image 0 without sampler, 1 image 0 with sampler 0, 2 image 5,
// 3 no image, 4 sampler 9, 5 image 1.
struct Bench {
  Bench() {
    tinygltf::Image image;
    image.width = 2, image.height = 1, image.component = 4, image.bits = 8;
    image.image = {10, 20, 30, 40, 50, 60, 70, 80};
    model.images = {image, tinygltf::Image()};
    // Pairs of image index and sampler index, where -1 means none. The position in this list is
    // the texture index that the tests pass to reference().
    const int textures[][2] = {{0, -1}, {0, 0}, {5, -1}, {-1, -1}, {0, 9}, {1, -1}};
    for (const auto& [source, sampler] : textures) {
      tinygltf::Texture texture;
      texture.source = source;
      texture.sampler = sampler;
      model.textures.push_back(texture);
    }
    tinygltf::Sampler nearest;
    nearest.magFilter = nearest.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    nearest.wrapS = TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT;
    model.samplers = {nearest};
    // Image 1 has no pixels, so the conversion reports an error here. It is captured and thrown
    // away, so that it does not show up among the messages a test compares.
    ImportVerbosity = 0;
    testing::internal::CaptureStderr();
    context.ConvertImages(model);
    testing::internal::GetCapturedStderr();
    ImportVerbosity = 1;
    // Parameter writes for material 0 store UV transforms in application 0, so that entry must
    // exist before the first write.
    context.materialApplications.resize(1);
    material = factory.CreateMaterial(materialModel);
    KOVMaterialApplicationOperations::SetMaterial(&context.materialApplications[0],
                                                  factory.CreateGraphicMaterialWrapper(material));
  }
  // Gives back the reference that CreateMaterial returned. A destructor's body runs before the
  // members are destroyed, so the factory and the context still exist at this point.
  ~Bench() { material->Release(); }

  // Runs a write, returning its messages.
  template <typename Write>
  std::string Messages(Write write, int verbosity = 1) {
    // The capture spans the write alone, and the global verbosity goes back to 1 for whatever runs
    // next.
    ImportVerbosity = verbosity;
    testing::internal::CaptureStderr();
    write();
    ImportVerbosity = 1;
    return testing::internal::GetCapturedStderr();
  }
  // Writes the parameter for material 0, the number that messages name and whose application
  // Transform reads. Channel -1 uses the image as it is; 0 and up use the single-channel extract
  // of that channel.
  std::string Scalar(double factor, const tinygltf::TextureInfo& texture, const char* name, int channel,
                     int verbosity = 1) {
    return Messages([&] { context.SetScalarParameter(material, materialModel, 0, model, factor, texture, name, channel); },
                    verbosity);
  }
  std::string Color(const std::vector<double>& values, const tinygltf::TextureInfo& texture, const char* name) {
    return Messages([&] { context.SetColorParameter(material, materialModel, 0, model, values, texture, name); });
  }
  // The result says whether the application holds a transform for the parameter at all, which is
  // not the same as holding the identity.
  bool Transform(const char* name, KOV3x3Matrix& transform) const {
    return orbtest::UVTransformOf(context.materialApplications[0], *material, name, transform);
  }

  tinygltf::Model model;
  ImportContext context;
  OrbMaterialFactory factory;
  // Members are initialised in the order they are declared, so factory must stay above this line.
  const OrbMaterialModel* materialModel = factory.GetKBXPBRModel_Versioned(OrbMaterialModelVersion::Release::R4230);
  OrbMaterial* material = nullptr;
};

// Compares coefficient by coefficient with a small tolerance, since the expected matrices are
// composed separately in float. A failure names the row and column.
void expectMatrix(const KOV3x3Matrix& actual, const KOV3x3Matrix& expected) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(actual.GetCoefficient(r, c), expected.GetCoefficient(r, c), 1e-6f) << r << ", " << c;
}
}  // namespace

TEST(ImportReaders, NumbersListsAndTextureReferences) {
  const tinygltf::Value ext = toValue({{"int", 3},
                                       {"real", 0.1},
                                       {"text", "0.5"},
                                       {"short", {0.2}},
                                       {"long", {1, 2, 3, 4}},
                                       {"mixed", {"a", 1}},
                                       {"pair", {0.1, 2}},
                                       {"object", {{"a", 1}}}});
  EXPECT_EQ(ReadNumber("int", ext, 7), 3);
  EXPECT_EQ(ReadNumber("real", ext, 7), 0.1);  // double precision, unchanged
  // A member that is present but not a number reads as 0; the default of 7 is for a missing
  // member.
  EXPECT_EQ(ReadNumber("text", ext, 7), 0);
  EXPECT_EQ(ReadNumber("missing", ext, 7), 7);
  // Keys are case-sensitive, and a value that is not an object has no members, so both fall back
  // to the default.
  EXPECT_EQ(ReadNumber("Int", ext, 7), 7);
  EXPECT_EQ(ReadNumber("int", toValue({1, 2}), 7), 7);

  // Elements missing from a list become 0, not the default of 5, which is used when there is no
  // list at all. Surplus elements are dropped, and an element that is not a number counts as 0.
  EXPECT_EQ(ReadVec3("short", ext, 5), throughFloat({0.2, 0, 0}));
  EXPECT_EQ(ReadVec3("long", ext, 5), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(ReadVec3("mixed", ext, 5), (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(ReadVec3("real", ext, 5), (std::vector<double>{5, 5, 5}));
  EXPECT_EQ(ReadVec3("missing", ext, 5), (std::vector<double>{5, 5, 5}));

  testing::internal::CaptureStderr();
  // Unlike ReadVec3, this reader wants the exact length. A member that is not a list gives the
  // defaults silently.
  EXPECT_EQ(ReadNumberArray("pair", ext, 2, 9), throughFloat({0.1, 2}));
  EXPECT_EQ(ReadNumberArray("real", ext, 2, 9), (std::vector<double>{9, 9}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ImportVerbosity = 0;
  testing::internal::CaptureStderr();
  // A list of the wrong length gives the defaults for the whole list, without keeping the elements
  // that are there, and reports an error even at verbosity 0.
  EXPECT_EQ(ReadNumberArray("long", ext, 2, 9), (std::vector<double>{9, 9}));
  EXPECT_EQ(ReadNumberArray("short", ext, 3, 1), (std::vector<double>{1, 1, 1}));
  ImportVerbosity = 1;
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "OrbGltfReader Error: Unexpected array length 4 for key 'long'; expected 2\n"
            "OrbGltfReader Error: Unexpected array length 1 for key 'short'; expected 3\n");

  const tinygltf::Value textures = toValue(
      {{"real", {{"index", 2.7}, {"texCoord", 1}, {"extensions", {{"KHR_texture_transform", {{"rotation", 1}}}}}}},
       {"huge", {{"index", 1e300}}},
       {"normal", {{"index", 4}, {"scale", 0.25}}},
       {"number", 3}});
  const tinygltf::TextureInfo real = ReadTextureInfo("real", textures);
  // A fractional index is cut towards zero: 2.7 becomes 2.
  EXPECT_EQ(real.index, 2);
  EXPECT_EQ(real.texCoord, 1);
  // Extensions inside such a reference are not taken over, so its rotation has no effect.
  EXPECT_TRUE(real.extensions.empty());
  // Clamped, because converting a double outside int's range is undefined in C++. The huge index
  // then fails the ordinary range check for textures.
  EXPECT_EQ(ReadTextureInfo("huge", textures).index, INT_MAX);
  EXPECT_EQ(ReadTextureInfo("number", textures).index, -1);
  EXPECT_EQ(ReadTextureInfo("missing", textures).index, -1);
  const tinygltf::NormalTextureInfo normal = ReadNormalTextureInfo("normal", textures);
  EXPECT_EQ(normal.index, 4);
  EXPECT_EQ(normal.scale, 0.25);
  // Without a scale member the normal texture gets 1.0, which leaves the normals' strength as it
  // is.
  EXPECT_EQ(ReadNormalTextureInfo("real", textures).scale, 1.0);
  EXPECT_EQ(ReadNormalTextureInfo("number", textures).index, -1);
}

TEST(ImportSamplers, FiltersAndWrapsFollowTheTables) {
  struct Case {
    int magFilter, minFilter, wrapS, wrapT;
    int hostMag, hostMin, hostMip, hostS, hostT;
  };
  // The first four numbers are glTF's, the other five what the host sampler should hold: 0 and 1
  // are nearest and linear for the filters, and mip 2 is no mipmaps. Minification codes carry two
  // settings: 9985 is linear within a level and nearest between levels, hence 1 and 0. Unknown
  // wraps such as 12345 become repeat, and an unknown magnification filter becomes linear.
  const Case cases[] = {
      {-1, -1, 10497, 10497, 1, 1, 1, 0, 0},    // nothing given
      {9728, 9728, 33648, 33071, 0, 0, 2, 3, 1},
      {9729, 9729, 33071, 12345, 1, 1, 2, 1, 0},
      {1, 9984, 10497, 10497, 1, 0, 0, 0, 0},
      {9728, 9985, 10497, 10497, 0, 1, 0, 0, 0},
      {9728, 9986, 10497, 10497, 0, 0, 1, 0, 0},
      {9728, 9987, 10497, 10497, 0, 1, 1, 0, 0},
      {9728, 1234, 10497, 10497, 0, 0, 2, 0, 0},  // keeps what the parameter had: nearest, no mipmaps
  };
  Bench bench;
  const int albedo = orbtest::ParameterOf(*bench.material, g_albedo);
  for (const Case& c : cases) {
    // Set anew for each case, since the last one changed the parameter. The values differ from the
    // usual defaults, so the row with filter 1234 can show that they were kept, and wrapR can show
    // that it was reset.
    OrbMaterialTextureSampler before;
    before.minFilter = OrbTextureFilterNearest;
    before.mipFilter = OrbTextureFilterNone;
    before.wrapR = OrbTextureWrapMirrorOnce;
    bench.material->SetParameterSampler(albedo, before);
    tinygltf::Sampler sampler;
    sampler.magFilter = c.magFilter, sampler.minFilter = c.minFilter, sampler.wrapS = c.wrapS, sampler.wrapT = c.wrapT;
    ApplySampler(bench.material, albedo, sampler);
    const OrbMaterialTextureSampler host = orbtest::SamplerOf(*bench.material, g_albedo);
    EXPECT_EQ(host.magFilter, c.hostMag) << c.minFilter;
    EXPECT_EQ(host.minFilter, c.hostMin) << c.minFilter;
    EXPECT_EQ(host.mipFilter, c.hostMip) << c.minFilter;
    EXPECT_EQ(host.wrapS, c.hostS) << c.wrapS;
    EXPECT_EQ(host.wrapT, c.hostT) << c.wrapT;
    EXPECT_EQ(host.wrapR, OrbTextureWrapRepeat);  // tinygltf reads no wrapR
  }
  // A null material and a parameter that is not a texture must both be tolerated. There is nothing
  // to compare; the calls pass by returning.
  ApplySampler(nullptr, albedo, tinygltf::Sampler());
  ApplySampler(bench.material, orbtest::ParameterOf(*bench.material, g_emissionValue), tinygltf::Sampler());
}

TEST(ImportParameters, ValuesTexturesAndModifiers) {
  Bench bench;
  OrbMaterial& m = *bench.material;
  KOV3x3Matrix transform;

  // Without a texture the factor is the value itself and the multiplier stays 1.
  EXPECT_EQ(bench.Scalar(0.5, reference(-1), g_metallic, -1), "");
  EXPECT_EQ(Value1f(m, g_metallic), 0.5f);
  EXPECT_EQ(TextureImageOf(m, g_metallic), nullptr);
  EXPECT_EQ(Modifier1f(m, g_metallic), (std::array<float, 2>{1, 0}));

  // With a texture the factor is stored twice, as the value and as the multiplier of the texels.
  // Channel -1 uses the context's image itself, hence the equal pointers.
  EXPECT_EQ(bench.Scalar(0.25, reference(0), g_roughness, -1), "");
  EXPECT_EQ(Value1f(m, g_roughness), 0.25f);
  ASSERT_NE(TextureImageOf(m, g_roughness), nullptr);
  EXPECT_EQ(TextureImageOf(m, g_roughness), bench.context.images[0]);
  EXPECT_EQ(Modifier1f(m, g_roughness), (std::array<float, 2>{0.25f, 0}));
  EXPECT_FALSE(bench.Transform(g_roughness, transform));

  // Textures 0 and 1 use the same image, so both parameters share one extract, which is kept by
  // image and channel. The samplers stay separate: texture 1 brings nearest, and texture 0, having
  // none, gets linear.
  bench.Scalar(0.1, reference(0), g_clearcoat, 2);
  bench.Scalar(1.0, reference(1), g_sheen, 2);
  const KOVPixelImage* blue = TextureImageOf(m, g_clearcoat);
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->GetFormat(), KOVPixelL8);
  EXPECT_EQ(PixelsOf(*blue), (std::vector<unsigned char>{30, 70}));
  EXPECT_EQ(TextureImageOf(m, g_sheen), blue);
  EXPECT_EQ(bench.context.singleChannelImages.size(), 1u);
  EXPECT_EQ(orbtest::SamplerOf(m, g_sheen).magFilter, OrbTextureFilterNearest);
  EXPECT_EQ(orbtest::SamplerOf(m, g_clearcoat).magFilter, OrbTextureFilterLinear);

  // The fourth number is ignored. The colour is stored sRGB-encoded, and because the factor is
  // already in the tinted pixels the multiplier must be 1, or it would be applied twice.
  EXPECT_EQ(bench.Color({0.2, 0.4, 0.6, 0.5}, reference(1), g_albedo), "");
  EXPECT_EQ(Value3f(m, g_albedo), (std::array<float, 3>{Srgb(0.2), Srgb(0.4), Srgb(0.6)}));
  EXPECT_EQ(Modifier3f(m, g_albedo), (std::array<float, 6>{1, 1, 1, 0, 0, 0}));
  EXPECT_NE(TextureImageOf(m, g_albedo), bench.context.images[0]);  // a tinted copy: see TintedTexturesAreShared
  EXPECT_EQ(orbtest::SamplerOf(m, g_albedo).wrapS, OrbTextureWrapMirroredRepeat);

  // An empty colour list means white. The empty transform object still leaves a transform on the
  // application, namely the identity.
  bench.Color({}, reference(1, json::object()), g_specularTint);
  EXPECT_EQ(Value3f(m, g_specularTint), (std::array<float, 3>{1, 1, 1}));
  EXPECT_EQ(Modifier3f(m, g_specularTint), (std::array<float, 6>{1, 1, 1, 0, 0, 0}));
  EXPECT_NE(TextureImageOf(m, g_specularTint), nullptr);
  EXPECT_EQ(orbtest::SamplerOf(m, g_specularTint).minFilter, OrbTextureFilterNearest);
  ASSERT_TRUE(bench.Transform(g_specularTint, transform));
  EXPECT_TRUE(transform.IsIdentity());

  // Two numbers do not make a colour, so the parameter gets white instead of a partly filled
  // value.
  bench.Color({0.3, 0.3}, reference(-1), g_sheenColor);
  EXPECT_EQ(Value3f(m, g_sheenColor), (std::array<float, 3>{1, 1, 1}));
}

TEST(ImportParameters, TexturesNamingNothingAreSkippedWithTheirValuesKept) {
  struct Case {
    int texture;
    const char* error;
  };
  // One row for each link that can break between a material and its pixels: the texture, its image
  // index (too high or -1), its sampler, and an image that exists but could not be used.
  const Case cases[] = {
      {9, "Material 0 names texture 9, which does not exist; the texture is skipped\n"},
      {2, "Texture 2 names image 5, which does not exist; the texture is skipped\n"},
      {3, "Texture 3 names image -1, which does not exist; the texture is skipped\n"},
      {4, "Texture 4 names sampler 9, which does not exist; the texture is skipped\n"},
      {5, "Texture 5 uses image 1, which has no pixels; the texture is skipped\n"},
  };
  for (const Case& c : cases) {
    // A new bench per case, so that nothing written for an earlier row can hide a missing write.
    Bench bench;
    // The rotation is there to show that a skipped texture takes its transform with it: no
    // transform may remain on the parameter.
    const json transform = {{"rotation", 1}};
    EXPECT_EQ(bench.Scalar(0.5, reference(c.texture, transform), g_transparency, 1, 0),
              std::string("OrbGltfReader Error: ") + c.error);
    EXPECT_EQ(bench.Color({0.1, 0.2, 0.3}, reference(c.texture, transform), g_albedo),
              std::string("OrbGltfReader Error: ") + c.error);
    const OrbMaterial& m = *bench.material;
    EXPECT_EQ(Value1f(m, g_transparency), 0.5f);
    // No multiplier without the texture: the value alone is what shows.
    EXPECT_EQ(Modifier1f(m, g_transparency), (std::array<float, 2>{1, 0}));
    EXPECT_EQ(Value3f(m, g_albedo), (std::array<float, 3>{Srgb(0.1), Srgb(0.2), Srgb(0.3)}));
    EXPECT_EQ(Modifier3f(m, g_albedo), (std::array<float, 6>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(TextureImageOf(m, g_transparency), nullptr);
    EXPECT_EQ(TextureImageOf(m, g_albedo), nullptr);
    KOV3x3Matrix t;
    EXPECT_FALSE(bench.Transform(g_albedo, t));
    // The scalar asked for channel 1, yet no extract was made: the reference is checked before
    // pixels are copied.
    EXPECT_TRUE(bench.context.singleChannelImages.empty());
  }
}

TEST(ImportTextureTransform, ComposesAsTheExtensionDefines) {
  Bench bench;
  // These lines need verbosity 2. The keys come in alphabetical order, since tinygltf keeps an
  // object's members in a sorted map.
  const char* messages = "Found a KHR_texture_transform extension\n  key = offset\n  key = rotation\n  key = scale\n";
  EXPECT_EQ(bench.Scalar(1, reference(0, {{"offset", {0.5, 0}}, {"rotation", 1.5}, {"scale", {2, 3}}}), g_metallic,
                         -1, 2),
            messages);
  KOV3x3Matrix t;
  ASSERT_TRUE(bench.Transform(g_metallic, t));
  KOVMaterialApplicationOperations::UVTransformation expected;
  // The host turns the other way round, hence the negated angle.
  expected.ApplyRotation(-1.5f);
  expected.ApplyTranslation(0.5f, 0);
  // In this product the left factor acts on a point first, as the check below confirms: scale,
  // then rotation, then offset. Swapping the factors would scale the rotated and shifted point
  // instead.
  expectMatrix(t, KOV3x3Matrix(KOVMathVector2Df(2, 0), KOVMathVector2Df(0, 3), KOVMathPoint2Df(0, 0)) * expected);
  // glTF: uv' = T(offset) R(rotation) S(scale) uv, with R = (cos, sin; -sin, cos).
  const KOVMathPoint2Df uv(0.3f, 0.7f), read = t * uv;
  // The point after scaling, (0.6, 2.1). The two lines below write out the rotation and the offset
  // by hand, so the result does not rest on the host's own matrix functions.
  const float su = 0.3f * 2, sv = 0.7f * 3;
  EXPECT_NEAR(read.x, std::cos(1.5f) * su + std::sin(1.5f) * sv + 0.5f, 1e-5f);
  EXPECT_NEAR(read.y, -std::sin(1.5f) * su + std::cos(1.5f) * sv, 1e-5f);

  // A quarter turn: the texel at (1, 0) shows at surface UV (0, 1).
  bench.Scalar(1, reference(0, {{"rotation", M_PI / 2}}), g_roughness, -1);
  ASSERT_TRUE(bench.Transform(g_roughness, t));
  const KOVMathPoint2Df quarter = t * KOVMathPoint2Df(0, 1);
  // With a quarter turn the sine is 1 and the cosine 0, so x = 0 * 0 + 1 * 1 = 1 and y = -1 * 0 +
  // 0 * 1 = 0. The tolerance covers the float value of pi / 2.
  EXPECT_NEAR(quarter.x, 1, 1e-6f);
  EXPECT_NEAR(quarter.y, 0, 1e-6f);
}

TEST(ImportTextureTransform, BadListsFallBackToTheirDefaults) {
  Bench bench;
  // The offset has three numbers and is reported; the scale is no list and is dropped silently.
  // The rotation beside them still counts, so the expected matrix is the rotation alone.
  EXPECT_EQ(bench.Scalar(1, reference(0, {{"offset", {0.5, 0.25, 1}}, {"rotation", 0.5}, {"scale", 2}}), g_metallic, -1,
                         0),
            "OrbGltfReader Error: Unexpected array length 3 for key 'offset'; expected 2\n");
  KOV3x3Matrix t;
  ASSERT_TRUE(bench.Transform(g_metallic, t));
  KOVMaterialApplicationOperations::UVTransformation rotation;
  rotation.ApplyRotation(-0.5f);
  expectMatrix(t, rotation);
  // At verbosity 1 a transform that reads well prints nothing.
  EXPECT_EQ(bench.Scalar(1, reference(0, {{"offset", {0.5, 0.25}}}), g_roughness, -1, 1), "");
  ASSERT_TRUE(bench.Transform(g_roughness, t));
  expectMatrix(t, KOV3x3Matrix(KOVMathVector2Df(0.5f, 0.25f)));
}

// The host multiplies texels as stored (sRGB), so a textured colour's factor
// lies in a copy of the pixels, multiplied in linear terms (alpha as it was),
// and the multiplier is 1. One copy per image and factor; a white factor
// shows the image itself, and so does a black one (multiplier 0: see
// ColorValuesAreEncodedAsSrgb).
TEST(ImportParameters, TintedTexturesAreShared) {
  Bench bench;
  OrbMaterial& m = *bench.material;
  const std::vector<double> factor = {0.05, 0.2, 0.8};
  // Textures 0 and 1 differ in their sampler but share image 0, so with the same factor they must
  // end up with the same copy. The third call changes just the blue factor and so needs a copy of
  // its own.
  bench.Color(factor, reference(0), g_albedo);
  bench.Color(factor, reference(1), g_specularTint);
  bench.Color({0.05, 0.2, 0.5}, reference(0), g_sheenColor);
  bench.Color({1, 1, 1}, reference(0), g_emissionColor);
  const KOVPixelImage* tinted = TextureImageOf(m, g_albedo);
  ASSERT_NE(tinted, nullptr);
  EXPECT_EQ(tinted->GetFormat(), KOVPixelRGBA8);
  const std::vector<unsigned char> source = {10, 20, 30, 40, 50, 60, 70, 80}, pixels = PixelsOf(*tinted);
  ASSERT_EQ(pixels.size(), source.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i % 4 == 3) {
      EXPECT_EQ(pixels[i], source[i]) << i;
    } else {
      // Half a step is the most that rounding to a whole byte can add. The factor is narrowed to
      // float first, as in the import.
      EXPECT_NEAR(pixels[i], orbtest::TintedTexel(static_cast<float>(factor[i % 4]), source[i]), 0.5) << i;
    }
  }
  EXPECT_EQ(Modifier3f(m, g_albedo), (std::array<float, 6>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(TextureImageOf(m, g_specularTint), tinted);
  EXPECT_NE(TextureImageOf(m, g_sheenColor), tinted);
  EXPECT_EQ(TextureImageOf(m, g_emissionColor), bench.context.images[0]);
  EXPECT_EQ(Modifier3f(m, g_emissionColor), (std::array<float, 6>{1, 1, 1, 0, 0, 0}));
}

// A luminance texture under a coloured factor turns coloured; alpha stays.
TEST(ImportParameters, TintedLuminanceTexturesBecomeColour) {
  struct Case {
    KOVPixelImageFormat format;
    std::vector<unsigned char> pixels;
    KOVPixelImageFormat tintedFormat;
    std::vector<unsigned char> tinted;
  };
  // The expected byte comes from the fixture's own tint formula, rounded to the nearest whole
  // number, so no value has to be worked out by hand.
  const auto green = [](int texel) {
    return static_cast<unsigned char>(std::lround(orbtest::TintedTexel(0.2f, texel)));
  };
  const unsigned char g = green(128), h = green(255);
  // The factor is (1, 0.2, 0), so a grey texel of 128 keeps 128 in red, gets g in green and 0 in
  // blue. With alpha, the pair 128, 7 becomes 128, g, 0, 7.
  const Case cases[] = {
      {KOVPixelL8, {128, 255}, KOVPixelRGB8, {128, g, 0, 255, h, 0}},
      {KOVPixelLA8, {128, 7, 255, 9}, KOVPixelRGBA8, {128, g, 0, 7, 255, h, 0, 9}},
  };
  for (const Case& c : cases) {
    KOVPixelImage* source = new ImportPixelImage(2, 1, c.format, c.pixels);
    KOVPixelImage* tinted = NewTintedImage(*source, KOVMathVectorf(1, 0.2f, 0));
    EXPECT_EQ(tinted->GetFormat(), c.tintedFormat);
    EXPECT_EQ(PixelsOf(*tinted), c.tinted);
    // The tinted image is an object of its own with its own reference, so the test releases both.
    tinted->Release();
    source->Release();
  }
}

// The host's colour values are sRGB: a glTF factor is encoded on its way in.
TEST(ImportParameters, ColorValuesAreEncodedAsSrgb) {
  struct Case {
    double linear;
    float srgb;
  };
  // The encoding has two parts: 0.001 lies on the straight piece near black, 12.92 * 0.001 =
  // 0.01292, while 0.2140411 lies on the power curve and gives 0.5.
  const Case cases[] = {{0, 0}, {1, 1}, {0.001, 0.01292f}, {0.2140411, 0.5f}, {0.0508761, 0.25f}};
  for (const Case& c : cases) {
    Bench bench;
    bench.Color({c.linear, c.linear, c.linear}, reference(0), g_specularTint);
    const std::array<float, 3> value = Value3f(*bench.material, g_specularTint);
    // Black and white have to come out exactly, with no rounding error.
    if (c.linear == 0 || c.linear == 1) {
      EXPECT_EQ(value[0], c.srgb);
    } else {
      EXPECT_NEAR(value[0], c.srgb, 2e-6f) << c.linear;
    }
    // A black factor works through a multiplier of 0 on the untouched image, so it needs no copy.
    // White needs none either, and the factors in between show a tinted copy with multiplier 1.
    EXPECT_EQ(Modifier3f(*bench.material, g_specularTint)[0], c.linear == 0 ? 0 : 1);
    EXPECT_EQ(TextureImageOf(*bench.material, g_specularTint) == bench.context.images[0],
              c.linear == 0 || c.linear == 1);
  }
}
