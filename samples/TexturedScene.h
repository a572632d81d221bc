#pragma once
// A textured host scene for measuring the export: flat parts side by side,
// each with texture coordinates across it and a Basic material of its own whose
// diffuse texture is an RGB image of its own.
class KOV3DBagRep;

struct TexturedSceneShape {
  int numParts = 8;
  int gridSize = 100;      // quads a side of a part, 2 triangles each
  int textureSize = 1024;  // pixels a side of each part's texture
};

// One reference for the caller.
KOV3DBagRep* BuildTexturedScene(const TexturedSceneShape& shape);
