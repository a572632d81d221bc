#include "ImportAccessors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "ImportMessages.h"

namespace {
bool refuse(int accessorIndex, const char* reason) {
  ImportWarning("OrbGltfReader Warning: Accessor %d cannot be read: %s\n", accessorIndex, reason);
  return false;
}

// offset + stride * (count - 1) + elementSize, or false when it overflows.
bool elementsEnd(std::size_t offset, std::size_t stride, std::size_t count, std::size_t elementSize,
                 std::size_t& end) {
  if (count == 0) {
    end = offset;
    return true;
  }
  std::size_t span = 0;
  return !__builtin_mul_overflow(stride, count - 1, &span) && !__builtin_add_overflow(offset, span, &span) &&
         !__builtin_add_overflow(span, elementSize, &end);
}

int truncateToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, lowest, highest));
}

template <typename Source>
float normalizedToFloat(Source value) {
  constexpr float scale = static_cast<float>(std::numeric_limits<Source>::max());
  return std::max(static_cast<float>(value) / scale, -1.0f);
}

template <typename Source, typename Out, typename Convert>
void copyValues(const AccessorLayout& layout, Out* out, Convert convert) {
  const std::size_t elementSize = layout.components * sizeof(Source);
  // Same-sized integers keep their bits: unsigned 32-bit values read as int.
  constexpr bool sameBits = std::is_same_v<Source, Out> || (std::is_integral_v<Source> && std::is_integral_v<Out> &&
                                                            sizeof(Source) == sizeof(Out));
  if constexpr (sameBits) {
    if (layout.stride == elementSize) {
      std::memcpy(out, layout.first, elementSize * layout.count);
      return;
    }
  }
  for (std::size_t e = 0; e < layout.count; ++e) {
    const unsigned char* element = layout.first + e * layout.stride;
    for (int c = 0; c < layout.components; ++c) {
      Source value;
      std::memcpy(&value, element + c * sizeof(Source), sizeof(Source));
      *out++ = convert(value);
    }
  }
}

template <typename Out>
void reportUnknownComponents(std::vector<Out>& values, int componentType) {
  for (std::size_t i = 0; i < values.size(); ++i)
    ImportError("OrbGltfReader Error: Invalid component_type %d in_component_to_ \n", componentType);
}

// Whether the accessor's values have the bits of Out, one element after another
// and aligned for Out, so that the list is built from them directly.
template <typename Out>
bool readsAsPacked(const AccessorLayout& layout) {
  constexpr bool floatOut = std::is_floating_point_v<Out>;
  const bool sameBits = floatOut ? layout.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT
                                 : layout.componentType == TINYGLTF_COMPONENT_TYPE_INT ||
                                       layout.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  return sizeof(Out) == 4 && sameBits && layout.stride == 4 * std::size_t(layout.components) &&
         reinterpret_cast<std::uintptr_t>(layout.first) % alignof(Out) == 0;
}

// Calls read with a zero value of the accessor's source type, or reports every
// value of an unknown component type.
template <typename Out, typename Read>
bool readAccessor(std::vector<Out>& values, int accessorIndex, const tinygltf::Model& model, Read read) {
  values.clear();
  AccessorLayout layout;
  if (!LocateAccessor(accessorIndex, model, layout)) return false;
  if (readsAsPacked<Out>(layout)) {
    const auto* first = reinterpret_cast<const Out*>(layout.first);
    values.assign(first, first + layout.count * layout.components);
    return true;
  }
  values.assign(layout.count * layout.components, Out());
  if (values.empty()) return true;
  Out* out = values.data();
  switch (layout.componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: read(layout, out, int8_t()); break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: read(layout, out, uint8_t()); break;
    case TINYGLTF_COMPONENT_TYPE_SHORT: read(layout, out, int16_t()); break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: read(layout, out, uint16_t()); break;
    case TINYGLTF_COMPONENT_TYPE_INT: read(layout, out, int32_t()); break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: read(layout, out, uint32_t()); break;
    case TINYGLTF_COMPONENT_TYPE_FLOAT: read(layout, out, float()); break;
    case TINYGLTF_COMPONENT_TYPE_DOUBLE: read(layout, out, double()); break;
    default: reportUnknownComponents(values, layout.componentType);
  }
  return true;
}
}  // namespace

int ComponentSize(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    case TINYGLTF_COMPONENT_TYPE_DOUBLE: return 8;
    default: return -1;
  }
}

int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_VEC2:
    case TINYGLTF_TYPE_VEC3:
    case TINYGLTF_TYPE_VEC4: return type;
    case TINYGLTF_TYPE_MAT2: return 4;
    case TINYGLTF_TYPE_MAT3: return 9;
    case TINYGLTF_TYPE_MAT4: return 16;
    case TINYGLTF_TYPE_SCALAR: return 1;
    default: return -1;
  }
}

bool LocateAccessor(int accessorIndex, const tinygltf::Model& model, AccessorLayout& layout) {
  if (accessorIndex < 0 || static_cast<std::size_t>(accessorIndex) >= model.accessors.size())
    return refuse(accessorIndex, "no such accessor");
  const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
  if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size())
    return refuse(accessorIndex, "no such buffer view");
  const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
    return refuse(accessorIndex, "no such buffer");
  const std::vector<unsigned char>& data = model.buffers[view.buffer].data;
  layout.components = ComponentCount(accessor.type);
  if (layout.components < 0) return refuse(accessorIndex, "unknown type");
  layout.componentType = accessor.componentType;
  layout.componentSize = ComponentSize(accessor.componentType);
  // An unknown component type reads nothing, but its values still need bytes.
  const std::size_t elementSize = std::size_t(layout.components) * std::max(layout.componentSize, 1);
  layout.stride = view.byteStride == 0 ? elementSize : view.byteStride;
  if (layout.stride < elementSize) {
    ImportError("OrbGltfReader Error: Stride %d is not tightly packed; this is NOT YET supported; !!TODO\n",
                static_cast<int>(view.byteStride));
    layout.stride = elementSize;
  }
  std::size_t viewEnd = 0, elementsEndInView = 0;
  if (__builtin_add_overflow(view.byteOffset, view.byteLength, &viewEnd) || viewEnd > data.size())
    return refuse(accessorIndex, "its buffer view lies outside its buffer");
  if (!elementsEnd(accessor.byteOffset, layout.stride, accessor.count, elementSize, elementsEndInView) ||
      elementsEndInView > view.byteLength)
    return refuse(accessorIndex, "its elements lie outside its buffer view");
  layout.first = data.data() + view.byteOffset + accessor.byteOffset;
  layout.count = accessor.count;
  layout.normalized = accessor.normalized;
  return true;
}

bool ReadIntAccessor(std::vector<int>& values, int accessorIndex, const tinygltf::Model& model) {
  return readAccessor(values, accessorIndex, model, [](const AccessorLayout& layout, int* out, auto zero) {
    using Source = decltype(zero);
    if constexpr (std::is_floating_point_v<Source>)
      copyValues<Source>(layout, out, [](Source v) { return truncateToInt(v); });
    else
      copyValues<Source>(layout, out, [](Source v) { return static_cast<int>(v); });
  });
}

bool ReadFloatAccessor(std::vector<float>& values, int accessorIndex, const tinygltf::Model& model) {
  return readAccessor(values, accessorIndex, model, [](const AccessorLayout& layout, float* out, auto zero) {
    using Source = decltype(zero);
    constexpr bool normalizable = std::is_integral_v<Source> && sizeof(Source) <= 2;
    if constexpr (normalizable) {
      if (layout.normalized) {
        copyValues<Source>(layout, out, [](Source v) { return normalizedToFloat(v); });
        return;
      }
    }
    copyValues<Source>(layout, out, [](Source v) { return static_cast<float>(v); });
  });
}
