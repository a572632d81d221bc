#pragma once
// A row of square tiles showing the host's kinds of material, in host units
// (millimetres, Z up), built in code. Each tile is 30 x 30 mm in the z = 0
// plane, facing +z, with texture coordinates running 0 to 1 across it; tile i
// lies at x = 40 i.
//
//   0 Basic: diffuse colour, specular, shininess
//   1 Basic with a diffuse texture, a normal map and transparency
//   2 legacy, with a texture
//   3 legacy, converted into the Basic model by the host when translated
//   4 physically based, untextured: cut-out opacity, metallic, emission,
//     transmission, translucency, index of refraction, specular tint, sheen,
//     clearcoat and a volume
//   5 physically based with a texture on every parameter that takes one
//   6 physically based with subsurface scattering and anisotropy, which only
//     the vendor extensions carry
class KOV3DBagRep;

// One reference for the caller.
KOV3DBagRep* BuildMaterialSampler();
