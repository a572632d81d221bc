#pragma once
// Reading glTF accessors into flat lists. Every index and byte range is checked
// before a byte is read; an accessor that fails a check is reported (warning)
// and gives an empty list and false.
#include <cstddef>
#include <vector>

#include <tiny_gltf.h>

// Where the elements of an accessor lie, once its bounds are checked.
struct AccessorLayout {
  const unsigned char* first = nullptr;  // the first element
  std::size_t count = 0;                 // elements
  int components = 0;                    // values per element
  int componentType = 0;
  int componentSize = 0;                 // bytes per value; -1 for an unknown component type
  std::size_t stride = 0;                // bytes from one element to the next
  bool normalized = false;
};

// Bytes per value of a glTF component type, -1 for an unknown one.
int ComponentSize(int componentType);
// Values per element of a tinygltf accessor type, -1 for an unknown one.
int ComponentCount(int type);

// Checks the accessor, its buffer view and buffer and the byte range of its
// elements (with overflow-safe arithmetic). A view stride smaller than the
// element is reported and the elements are read as packed; a larger one is
// honoured (interleaved vertex data). A sparse accessor may lack a buffer
// view: first is then null and its elements are zeros.
bool LocateAccessor(int accessorIndex, const tinygltf::Model& model, AccessorLayout& layout);

// Both readers apply a sparse accessor's values over its elements; a sparse
// block whose indices or values lie outside their views, or whose indices
// reach beyond the accessor's count, makes the accessor unreadable.
//
// Resize values to components x count and fill them, converted; integers keep
// their values, floats are truncated toward zero (saturated, NaN gives 0).
bool ReadIntAccessor(std::vector<int>& values, int accessorIndex, const tinygltf::Model& model);
// The same as floats; normalized integers are mapped to [0, 1] or [-1, 1] as
// glTF defines.
bool ReadFloatAccessor(std::vector<float>& values, int accessorIndex, const tinygltf::Model& model);
