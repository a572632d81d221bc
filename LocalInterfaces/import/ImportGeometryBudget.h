#pragma once
// A bound on the geometry that the import builds for the host. Primitives may
// share accessors, so a few kilobytes of buffer can name the same triangles
// thousands of times over, each time built anew: the vertices and triangle
// corners of all primitives together get a floor that any model has room in,
// and beyond it what the model's buffers could hold without sharing.
#include <cstddef>
#include <cstdint>

#include <tiny_gltf.h>

constexpr uint64_t kGeometryFloor = uint64_t(1) << 22;
// A byte of indices names at most one corner of a list, three of a strip; but
// files do let the primitives of a mesh share one vertex accessor, each with
// indices of its own, and every primitive then holds all of its vertices.
constexpr uint64_t kGeometryPerBufferByte = 32;

class GeometryBudget {
public:
  explicit GeometryBudget(const tinygltf::Model& model);

  // True when the primitive's vertices and corners fit in what is left, and
  // takes them; once one does not, none does (the first one that does not
  // prints a warning).
  bool Admits(const tinygltf::Primitive& primitive, const tinygltf::Model& model, std::size_t meshIndex,
              std::size_t primitiveIndex);

private:
  uint64_t total_ = 0;  // for the warning
  uint64_t left_ = 0;
  bool spent_ = false;
};
