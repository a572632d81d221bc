#pragma once
// Hand-made export content for tests of the document assembly and the writer,
// standing where the occurrence translation's output would be.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "GeometryBuffer.h"

namespace orbtest {

// vertexCount vertices (positions (v, 2v, 3v), normals +Z), indexCount
// indices cycling through them, uvSets blocks of coordinates.
GeometryBuffer MakeGeometryBuffer(std::size_t vertexCount, std::size_t indexCount, uint64_t uvSets);

// A width x height RGBA image of 8-bit samples, as the texture packing makes them.
tinygltf::Image MakePngImage(int width, int height);

// A written file read back with tinygltf (as .glb when binary); a load error or
// warning fails the calling test.
tinygltf::Model LoadWrittenModel(const std::string& path, bool binary);

// The tightly packed values of an accessor of a loaded model.
template <class T>
std::vector<T> AccessorValues(const tinygltf::Model& model, int accessorIndex) {
  const tinygltf::Accessor& accessor = model.accessors.at(accessorIndex);
  const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
  const std::size_t count = accessor.count * tinygltf::GetNumComponentsInType(accessor.type);
  std::vector<T> out(count);
  std::memcpy(out.data(), model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset,
              count * sizeof(T));
  return out;
}

// A test parameter's name from a descriptive one: spaces become underscores.
std::string ParameterName(std::string description);

}  // namespace orbtest
