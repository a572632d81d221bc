/*
 * Turns glTF accessors into flat lists of ints or floats. Both readers run through readAccessor,
 * which gets a bounds-checked AccessorLayout from LocateAccessor, then copies packed values
 * directly or converts them one by one, and last lays any sparse values over the result. The
 * layout points into the model's own buffers, so the model must not change while one is in use.
 * Counts are checked before a list is sized by them, so a count that the file cannot back does not
 * lead to a huge allocation. A refusal is logged and ends in false with an empty list.
 */
#include "ImportAccessors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "ImportMessages.h"

namespace {
// Zeros that an accessor without a buffer view may ask for: nothing in the file
// bounds them, so a count beyond any real mesh is refused.
constexpr std::size_t kMaxViewlessValues = std::size_t(1) << 26;

bool refuse(int accessorIndex, const std::string& reason) {
  ImportWarning("OrbGltfReader Warning: Accessor %d cannot be read: %s\n", accessorIndex, reason.c_str());
  return false;
}

// offset + stride * (count - 1) + elementSize, or false when it overflows.
bool elementsEnd(std::size_t offset, std::size_t stride, std::size_t count, std::size_t elementSize,
                 std::size_t& end) {
  // An empty range ends where it starts; going on would wrap count - 1 round to the largest
  // size_t.
  if (count == 0) {
    end = offset;
    return true;
  }
  // The last element needs its own size but no full stride: three 12-byte elements set 16 apart
  // from offset 4 end at 4 + 32 + 12 = 48.
  std::size_t span = 0;
  return !__builtin_mul_overflow(stride, count - 1, &span) && !__builtin_add_overflow(offset, span, &span) &&
         !__builtin_add_overflow(span, elementSize, &end);
}

// Points layout.first at its count elements (stride apart) from byteOffset in
// the view, once view, buffer and byte range are checked; what names the
// elements in the refusal.
bool locateElements(int accessorIndex, int viewIndex, std::size_t byteOffset, const tinygltf::Model& model,
                    AccessorLayout& layout, const std::string& what) {
  if (viewIndex < 0 || static_cast<std::size_t>(viewIndex) >= model.bufferViews.size())
    return refuse(accessorIndex, "no such buffer view");
  const tinygltf::BufferView& view = model.bufferViews[viewIndex];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
    return refuse(accessorIndex, "no such buffer");
  const std::vector<unsigned char>& data = model.buffers[view.buffer].data;
  // An unknown component type reads nothing, but its values still need bytes.
  const std::size_t elementSize = std::size_t(layout.components) * std::max(layout.componentSize, 1);
  std::size_t viewEnd = 0, elementsEndInView = 0;
  if (__builtin_add_overflow(view.byteOffset, view.byteLength, &viewEnd) || viewEnd > data.size())
    return refuse(accessorIndex, "its buffer view lies outside its buffer");
  // byteOffset counts from the start of the view, so the end is held against the view's length:
  // elements may not run past it even where the buffer goes on.
  if (!elementsEnd(byteOffset, layout.stride, layout.count, elementSize, elementsEndInView) ||
      elementsEndInView > view.byteLength)
    return refuse(accessorIndex, what + " lie outside its buffer view");
  layout.first = data.data() + view.byteOffset + byteOffset;
  return true;
}

int truncateToInt(double value) {
  // Casting NaN or a value outside int's range is undefined, so NaN gives 0 and the rest is
  // clamped first: 3.9 gives 3, -3.9 gives -3 and 1e20 gives 2147483647.
  if (std::isnan(value)) return 0;
  constexpr double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, lowest, highest));
}

template <typename Source>
float normalizedToFloat(Source value) {
  constexpr float scale = static_cast<float>(std::numeric_limits<Source>::max());
  // Signed types reach one step further below zero than above: an int8_t of -128 gives -128 / 127,
  // about -1.008, and is raised to -1. A uint8_t of 51 gives 51 / 255 = 0.2.
  return std::max(static_cast<float>(value) / scale, -1.0f);
}

template <typename Source, typename Out, typename Convert>
void copyValues(const AccessorLayout& layout, Out* out, Convert convert) {
  const std::size_t elementSize = layout.components * sizeof(Source);
  // Same-sized integers keep their bits: unsigned 32-bit values read as int.
  constexpr bool sameBits = std::is_same_v<Source, Out> || (std::is_integral_v<Source> && std::is_integral_v<Out> &&
                                                            sizeof(Source) == sizeof(Out));
  if constexpr (sameBits) {
    // convert can be left out here, since it would not change these values' bits: an unsigned
    // 4294967295 becomes int -1 either way. A wider stride leaves gaps between elements and takes
    // the loop below.
    if (layout.stride == elementSize) {
      std::memcpy(out, layout.first, elementSize * layout.count);
      return;
    }
  }
  for (std::size_t e = 0; e < layout.count; ++e) {
    const unsigned char* element = layout.first + e * layout.stride;
    for (int c = 0; c < layout.components; ++c) {
      Source value;
      // Offsets from the file need not be aligned for Source, so the value is copied out instead
      // of read through a Source pointer.
      std::memcpy(&value, element + c * sizeof(Source), sizeof(Source));
      *out++ = convert(value);
    }
  }
}

template <typename Out>
void reportUnknownComponents(std::vector<Out>& values, int componentType) {
  // The list keeps the zeros its caller filled it with, so an unknown component type costs a
  // message per value but does not fail the read.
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
  // A float vec3 passes only with a stride of 12, which leaves no gaps. Alignment matters because
  // readAccessor then reads through an Out pointer.
  return sizeof(Out) == 4 && sameBits && layout.stride == 4 * std::size_t(layout.components) &&
         reinterpret_cast<std::uintptr_t>(layout.first) % alignof(Out) == 0;
}

// Calls read with a zero value of the layout's source type, which fills out
// from the layout's elements, or reports every value of an unknown component type.
template <typename Out, typename Read>
void readElements(std::vector<Out>& out, const AccessorLayout& layout, Read read) {
  if (out.empty()) return;
  // The last argument carries only a type: the readers take its decltype as their Source, which
  // turns the run-time component type into a compile-time one.
  switch (layout.componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: read(layout, out.data(), int8_t()); break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: read(layout, out.data(), uint8_t()); break;
    case TINYGLTF_COMPONENT_TYPE_SHORT: read(layout, out.data(), int16_t()); break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: read(layout, out.data(), uint16_t()); break;
    case TINYGLTF_COMPONENT_TYPE_INT: read(layout, out.data(), int32_t()); break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: read(layout, out.data(), uint32_t()); break;
    case TINYGLTF_COMPONENT_TYPE_FLOAT: read(layout, out.data(), float()); break;
    case TINYGLTF_COMPONENT_TYPE_DOUBLE: read(layout, out.data(), double()); break;
    default: reportUnknownComponents(out, layout.componentType);
  }
}

// The element indices of a sparse block, each checked against the accessor's count.
bool readSparseIndices(std::vector<uint32_t>& indices, int accessorIndex, const tinygltf::Model& model) {
  const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
  AccessorLayout layout;
  layout.componentType = accessor.sparse.indices.componentType;
  layout.componentSize = ComponentSize(layout.componentType);
  const bool unsignedType = layout.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                            layout.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                            layout.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  if (!unsignedType) return refuse(accessorIndex, "its sparse indices are not unsigned integers");
  layout.components = 1;
  // applySparseValues has already refused a negative count, which this cast would turn into a huge
  // one.
  layout.count = static_cast<std::size_t>(accessor.sparse.count);
  layout.stride = std::size_t(layout.componentSize);
  // A negative offset becomes one beyond every view and is refused there.
  if (!locateElements(accessorIndex, accessor.sparse.indices.bufferView,
                      static_cast<std::size_t>(accessor.sparse.indices.byteOffset), model, layout, "its sparse indices"))
    return false;
  // Sized only now that the view is known to hold this many indices.
  indices.assign(layout.count, 0);
  readElements(indices, layout, [](const AccessorLayout& l, uint32_t* out, auto zero) {
    using Source = decltype(zero);
    if constexpr (std::is_integral_v<Source>) copyValues<Source>(l, out, [](Source v) { return uint32_t(v); });
  });
  // applySparseValues uses these as positions in the list without a further check. With a count of
  // 10, index 9 passes and 10 is refused.
  for (uint32_t index : indices)
    if (index >= accessor.count) return refuse(accessorIndex, "a sparse index lies beyond its count");
  return true;
}

// Replaces the elements that the accessor's sparse block names with its values,
// converted as the accessor's own.
template <typename Out, typename Read>
bool applySparseValues(std::vector<Out>& values, int accessorIndex, const tinygltf::Model& model,
                       const AccessorLayout& dense, Read read) {
  const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
  if (accessor.sparse.count < 0) return refuse(accessorIndex, "its sparse count is negative");
  std::vector<uint32_t> indices;
  if (!readSparseIndices(indices, accessorIndex, model)) return false;
  // Component type, components and normalisation carry over from the dense layout. Count, stride
  // and first are replaced, because the sparse values are read tightly packed from a place of
  // their own.
  AccessorLayout layout = dense;
  layout.count = indices.size();
  layout.stride = std::size_t(layout.components) * std::max(layout.componentSize, 1);
  // A negative offset becomes one beyond every view and is refused there.
  if (!locateElements(accessorIndex, accessor.sparse.values.bufferView,
                      static_cast<std::size_t>(accessor.sparse.values.byteOffset), model, layout, "its sparse values"))
    return false;
  std::vector<Out> replacements(layout.count * layout.components);
  readElements(replacements, layout, read);
  const std::size_t components = std::size_t(layout.components);
  // Index 5 of a vec3 accessor overwrites values 15 to 17. If an index occurs twice, the later
  // replacement wins.
  for (std::size_t k = 0; k < indices.size(); ++k)
    std::copy_n(replacements.begin() + k * components, components, values.begin() + indices[k] * components);
  return true;
}

// Reads the accessor's elements (and its sparse values) and converts them with read.
template <typename Out, typename Read>
bool readAccessor(std::vector<Out>& values, int accessorIndex, const tinygltf::Model& model, Read read) {
  values.clear();
  AccessorLayout layout;
  if (!LocateAccessor(accessorIndex, model, layout)) return false;
  if (layout.first && readsAsPacked<Out>(layout)) {
    const auto* first = reinterpret_cast<const Out*>(layout.first);
    values.assign(first, first + layout.count * layout.components);
  } else {
    // An accessor without a buffer view holds zeros until its sparse values.
    values.assign(layout.count * layout.components, Out());
    if (layout.first) readElements(values, layout, read);
  }
  const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
  // A bad sparse block fails the whole accessor; the dense values alone would pass for complete
  // data, so they are dropped.
  if (accessor.sparse.isSparse && !applySparseValues(values, accessorIndex, model, layout, read)) {
    values.clear();
    return false;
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
    // tinygltf's vector constants equal their component counts, 2, 3 and 4; its matrix constants
    // do not.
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
  // Only a sparse block excuses a missing view. first is then not set here, which readAccessor
  // takes as the sign to start from zeros.
  const bool viewless = accessor.bufferView < 0 && accessor.sparse.isSparse;
  if (!viewless && (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size()))
    return refuse(accessorIndex, "no such buffer view");
  layout.components = ComponentCount(accessor.type);
  // Without a component count nothing can be sized, so an unknown type is refused, while an
  // unknown component type goes on and ends in zeros.
  if (layout.components < 0) return refuse(accessorIndex, "unknown type");
  layout.componentType = accessor.componentType;
  layout.componentSize = ComponentSize(accessor.componentType);
  layout.count = accessor.count;
  layout.normalized = accessor.normalized;
  const std::size_t elementSize = std::size_t(layout.components) * std::max(layout.componentSize, 1);
  layout.stride = elementSize;
  // Dividing the limit, instead of multiplying the count, cannot overflow: a vec3 accessor may
  // have up to 67108864 / 3 = 22369621 elements.
  if (viewless)
    return layout.count <= kMaxViewlessValues / std::size_t(std::max(layout.components, 1)) ||
           refuse(accessorIndex, "too many elements without a buffer view");
  const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
  if (view.byteStride != 0) layout.stride = view.byteStride;
  // A stride shorter than an element is reported and replaced by the element's size, so the range
  // check below uses the same stride as the read.
  if (layout.stride < elementSize) {
    ImportError("OrbGltfReader Error: Stride %d is not tightly packed; this is NOT YET supported; !!TODO\n",
                static_cast<int>(view.byteStride));
    layout.stride = elementSize;
  }
  return locateElements(accessorIndex, accessor.bufferView, accessor.byteOffset, model, layout, "its elements");
}

bool ReadIntAccessor(std::vector<int>& values, int accessorIndex, const tinygltf::Model& model) {
  // The normalized flag plays no part here: a normalized byte of 255 reads as 255.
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
    // Only 8-bit and 16-bit integers are scaled; wider ones convert as plain numbers even with the
    // flag set.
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
