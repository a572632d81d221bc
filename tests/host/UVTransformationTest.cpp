// The net effect of the host's UV transformation as the import builds it from
// KHR_texture_transform, against the extension's own definition
// uv' = T(offset) * R(rotation) * S(scale) * uv (column vectors), and the
// decomposition documented with KOV3x3Matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "KOVMaterialApplication.h"

namespace {
struct TextureTransform {
  float offset[2], rotation, scale[2];
};

KOV3x3Matrix hostMatrix(const TextureTransform& t) {
  KOVMaterialApplicationOperations::UVTransformation m;
  m.ApplyRotation(-t.rotation);
  m.ApplyTranslation(t.offset[0], t.offset[1]);
  const KOV3x3Matrix s(KOVMathVector2Df(t.scale[0], 0), KOVMathVector2Df(0, t.scale[1]), KOVMathPoint2Df(0, 0));
  m = s * m;
  return m;
}

KOVMathPoint2Df extension(const TextureTransform& t, const KOVMathPoint2Df& uv) {
  const float su = uv.x * t.scale[0], sv = uv.y * t.scale[1];
  const float c = std::cos(t.rotation), s = std::sin(t.rotation);
  return {c * su + s * sv + t.offset[0], -s * su + c * sv + t.offset[1]};
}
}  // namespace

TEST(UVTransformation, MatchesTheExtensionAndDecomposesBack) {
  const TextureTransform cases[] = {{{0.5f, 0}, 1.5f, {2, 3}},
                                    {{-0.2f, -0.1f}, 0.3f, {1.5f, 1.5f}},
                                    {{0.25f, 0.75f}, -0.5236f, {0.5f, 4}}};
  const KOVMathPoint2Df points[] = {{0, 0}, {1, 0}, {0, 1}, {0.3f, 0.7f}};
  for (const TextureTransform& t : cases) {
    const KOV3x3Matrix m = hostMatrix(t);
    for (const KOVMathPoint2Df& p : points) {
      const KOVMathPoint2Df host = m * p, gltf = extension(t, p);
      EXPECT_NEAR(host.x, gltf.x, 1e-5f);
      EXPECT_NEAR(host.y, gltf.y, 1e-5f);
    }
    KOVMathVector2Df u, v;
    KOVMathPoint2Df origin;
    m.GetComponents(u, v, origin);
    EXPECT_NEAR(std::hypot(u.x, u.y), t.scale[0], 1e-5f);
    EXPECT_NEAR(std::hypot(v.x, v.y), t.scale[1], 1e-5f);
    EXPECT_NEAR(std::atan2(-u.y, u.x), t.rotation, 1e-5f);
    EXPECT_FLOAT_EQ(origin.x, t.offset[0]);
  }
}

TEST(UVTransformation, QuarterTurnShowsTheTexelAtUOneAtVOne) {
  // The surface point (0, 1) reads the texture at (1, 0): the image turns
  // counter-clockwise as seen with v downwards, as glTF's viewers show it.
  const KOV3x3Matrix m = hostMatrix({{0, 0}, float(M_PI / 2), {1, 1}});
  const KOVMathPoint2Df read = m * KOVMathPoint2Df(0, 1);
  EXPECT_NEAR(read.x, 1, 1e-6f);
  EXPECT_NEAR(read.y, 0, 1e-6f);
  const KOVMathPoint2Df right = m * KOVMathPoint2Df(1, 0);
  EXPECT_NEAR(right.y, -1, 1e-6f);
  // Khronos' texture-transform test model: under a rotation of pi/8 the arrow's
  // tip, texel (0.778, 0.778), must show at its "Correct" marker, surface UV
  // (0.4209, 1.0165), and not at the mirrored "Error" marker (1.0165, 0.4209).
  const KOVMathPoint2Df tip = hostMatrix({{0, 0}, float(M_PI / 8), {1, 1}}) * KOVMathPoint2Df(0.4209f, 1.0165f);
  EXPECT_NEAR(tip.x, 0.778f, 1e-3f);
  EXPECT_NEAR(tip.y, 0.778f, 1e-3f);
}
