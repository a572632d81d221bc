#pragma once
// A reader of glTF files of the tests' own, to judge what the module makes of
// a file against what the file itself shows. It uses tinygltf's loader and
// data model and nothing of the module, so a loss in the module's import
// cannot hide in it.
//
// It reads what a viewer draws: every triangle of the scene in world space,
// in double precision and in glTF's own frame (metres, Y up), and the
// material's colours at the triangle's centroid:
// - the default scene, or every scene when the file names none;
// - node matrices, or translation * rotation * scale, the rotation from the
//   quaternion (normalised);
// - accessors with their byte strides and sparse values (over zeros when the
//   accessor has no buffer view), normalized integers decoded to [0, 1] or
//   [-1, 1], other integers as they are (quantized positions);
// - triangle lists, strips and fans; points and lines are not drawn as
//   triangles and are left out;
// - base colour: factor * texel of the base colour texture (sRGB decoded) *
//   COLOR_0; metallic and roughness: factor * the blue and green channel of
//   the metallic-roughness texture; emissive: factor * texel (sRGB decoded);
//   the primitive's default material (white, metallic and rough, no emission)
//   when it names none.
// A texel is looked up at the centroid's texture coordinates (the texture's
// set, or the one its transform names; (0, 0) when the primitive lacks it) under KHR_texture_transform and the
// sampler's wraps, and filtered bilinearly whatever the sampler's filters say,
// so that a centroid on the edge between two texels cannot flip between them
// when coordinates are rounded on the way through a file.
#include <array>
#include <string>
#include <vector>

namespace orbtest {

using Point3 = std::array<double, 3>;
using Colour3 = std::array<float, 3>;

// Linear values, as the shader sees them.
struct ShownMaterial {
  Colour3 baseColour = {1, 1, 1};
  float metallic = 1, roughness = 1;
  Colour3 emissive = {0, 0, 0};
};

// What a triangle's file has that the module is known not to carry; the
// comparison names its colour differences by them.
enum ReferenceTrait : unsigned {
  kNoMaterial = 1,        // drawn with the default material
  kVertexColours = 2,     // COLOR_0 tints the base colour
  kOtherTexCoordSet = 4,  // a texture reads a set other than TEXCOORD_0
  kUndecodedImage = 8,    // a texture's image could not be decoded: its texel counts as white
  kEmissiveTexture = 16,  // the emissive colour has a texture
  kColourUnknown = 64,    // of a host scene: a colour that the tests do not tell, not compared
};

struct ReferenceTriangle {
  std::array<Point3, 3> corners;
  ShownMaterial shown;
  unsigned traits = 0;
};

struct ReferenceScene {
  bool loaded = false;
  std::string error;  // tinygltf's, when the file does not load
  std::vector<ReferenceTriangle> triangles;
  // What could not be read (a primitive whose accessors are out of range, a
  // node cycle, ...): the parts concerned are left out.
  std::vector<std::string> problems;
};

ReferenceScene ReadReferenceScene(const std::string& path);

// The channels of glTF's sRGB transfer function.
float SrgbToLinear(float encoded);
float LinearToSrgb(float linear);

}  // namespace orbtest
