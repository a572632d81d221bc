#pragma once
// Turning the lists read from one glTF primitive into a host surfacic rep.
#include <vector>

class KOVSurfacicRep;

// Turns the vertex indices of a strip (mode 5) or fan (mode 6) into a triangle
// list, and cuts a list (mode 4) to whole triangles.
std::vector<int> ToTriangleList(std::vector<int> vertexIndices, int mode);

// Removes the triangles that name a vertex at or beyond vertexCount (or a
// negative one); returns how many were removed.
std::size_t DropTrianglesOutside(std::vector<int>& triangles, std::size_t vertexCount);

// Gives every triangle three vertices of its own, with its face normal; the
// texture coordinates follow when they have one pair per vertex. Triangles
// become 0, 1, 2, 3, ...
void UnshareWithFlatNormals(std::vector<int>& triangles, std::vector<float>& positions, std::vector<float>& normals,
                            std::vector<float>& texCoords0);

// A new surfacic rep (one reference for the caller) with one face geometry
// built from the lists; indices are in float-offset form (3 x vertex index).
// Normals are fitted to the positions, texture coordinates are dropped unless
// they give one pair per vertex.
KOVSurfacicRep* CreateSurfacicRep(const std::vector<int>& indices, const std::vector<float>& positions,
                                  std::vector<float>& normals, const std::vector<float>& texCoords0, bool doubleSided);
