#pragma once
// Trellis: how a material parameter samples its texture.
//   filters: 0 nearest, 1 linear; mip filter: 0 nearest, 1 linear, 2 none;
//   wraps:   0 repeat, 1 clamp to edge, 2 clamp to border, 3 mirrored repeat,
//            4 mirror once (then clamp to edge);
//   transform: the sampler's own UV transform (see KOV3x3Matrix), applied after
//            the mapping's and the application's.
// A new sampler is linear, repeats and has the identity transform.
#include "KOV3x3Matrix.h"

enum OrbTextureFilter : int { OrbTextureFilterNearest = 0, OrbTextureFilterLinear = 1, OrbTextureFilterNone = 2 };
enum OrbTextureWrap : int {
  OrbTextureWrapRepeat = 0, OrbTextureWrapClampToEdge = 1, OrbTextureWrapClampToBorder = 2,
  OrbTextureWrapMirroredRepeat = 3, OrbTextureWrapMirrorOnce = 4
};

class OrbMaterialTextureSampler {
public:
  const KOV3x3Matrix& GetTransform() const { return transform_; }
  void SetTransform(const KOV3x3Matrix& transform) { transform_ = transform; }

  int minFilter = OrbTextureFilterLinear;
  int magFilter = OrbTextureFilterLinear;
  int mipFilter = OrbTextureFilterLinear;
  int wrapS = OrbTextureWrapRepeat;
  int wrapT = OrbTextureWrapRepeat;
  int wrapR = OrbTextureWrapRepeat;

private:
  KOV3x3Matrix transform_;
};
