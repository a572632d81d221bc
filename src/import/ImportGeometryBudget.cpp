/*
 * Limits how many vertices and triangle corners a model's primitives may ask for, in proportion to
 * the bytes its buffers hold. The constructor sets the allowance and Admits draws on it call by
 * call, so the order of the calls decides which primitives fit. The first one that does not fit
 * ends the budget for good: it prints the warning, and later calls return false silently.
 */
#include "ImportGeometryBudget.h"

#include <algorithm>

#include "ImportMessages.h"

namespace {
// The elements of an accessor that can be read: no more than its view has
// bytes, so that a count that the reading refuses anyway takes nothing.
uint64_t accessorCount(int index, const tinygltf::Model& model) {
  if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) return 0;
  const tinygltf::Accessor& accessor = model.accessors[index];
  const int view = accessor.bufferView;
  if (view < 0 || static_cast<std::size_t>(view) >= model.bufferViews.size()) return accessor.count;
  return std::min<uint64_t>(accessor.count, model.bufferViews[view].byteLength);
}

// A strip or fan of n vertices has n - 2 triangles, so 5 vertices give 9 corners; a list drops an
// incomplete last triangle, so 8 give 6.
uint64_t cornersOf(uint64_t count, int mode) {
  count = std::min(count, UINT64_MAX / 4);  // beyond any budget, without overflow
  if (mode == TINYGLTF_MODE_TRIANGLES) return count / 3 * 3;
  if (mode == TINYGLTF_MODE_TRIANGLE_STRIP || mode == TINYGLTF_MODE_TRIANGLE_FAN) return count < 3 ? 0 : 3 * (count - 2);
  return 0;
}
}  // namespace

GeometryBudget::GeometryBudget(const tinygltf::Model& model) {
  uint64_t bytes = 0;
  for (const tinygltf::Buffer& buffer : model.buffers) bytes += buffer.data.size();
  total_ = kGeometryFloor + kGeometryPerBufferByte * bytes;
  left_ = total_;
}

bool GeometryBudget::Admits(const tinygltf::Primitive& primitive, const tinygltf::Model& model,
                            std::size_t meshIndex, std::size_t primitiveIndex) {
  if (spent_) return false;
  const auto position = primitive.attributes.find("POSITION");
  const uint64_t vertices = position == primitive.attributes.end() ? 0 : accessorCount(position->second, model);
  const uint64_t corners = cornersOf(primitive.indices >= 0 ? accessorCount(primitive.indices, model) : vertices,
                                     primitive.mode);
  // Comparing the vertices first keeps the subtraction from wrapping below zero: with 10 left, 4
  // vertices and 7 corners are refused because 7 > 6.
  spent_ = vertices > left_ || corners > left_ - vertices;
  if (!spent_) {
    left_ -= vertices + corners;
    return true;
  }
  ImportWarning("OrbGltfReader Warning: Mesh %zu, primitive %zu: the primitives name more vertices and triangle "
                "corners than the buffers hold (%llu in all, a shared accessor counted each time); the rest of the "
                "meshes is skipped\n",
                meshIndex, primitiveIndex, static_cast<unsigned long long>(total_));
  return false;
}
