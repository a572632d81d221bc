// Accessor reading: layouts, conversions and every bound a hostile file can break.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "ImportAccessors.h"
#include "ImportMessages.h"

namespace {
// A model with one buffer holding bytes, one view over all of it and one accessor.
struct OneAccessor {
  tinygltf::Model model;
  template <typename T>
  OneAccessor(const std::vector<T>& values, int componentType, int type, std::size_t count) {
    // The bytes go in as they lie in memory, so componentType has to describe T. count is taken as
    // given and may ask for more than values holds: three floats with two VEC3 elements make an
    // accessor that has to be refused.
    model.buffers.resize(1);
    model.buffers[0].data.resize(values.size() * sizeof(T));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!values.empty()) std::memcpy(model.buffers[0].data.data(), values.data(), model.buffers[0].data.size());
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteLength = model.buffers[0].data.size();
    model.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = 0;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
  }
  tinygltf::Accessor& accessor() { return model.accessors[0]; }
  tinygltf::BufferView& view() { return model.bufferViews[0]; }
};

// A wrong return value fails the calling test without stopping it, and the values come back either
// way. Pass false for an accessor that has to be refused.
std::vector<float> readFloats(const tinygltf::Model& model, bool expectReadable = true) {
  std::vector<float> values;
  EXPECT_EQ(ReadFloatAccessor(values, 0, model), expectReadable);
  return values;
}
}  // namespace

TEST(ImportAccessors, ReadsPackedValuesOfEveryComponentType) {
  EXPECT_EQ(readFloats(OneAccessor(std::vector<float>{1.5f, -2, 3}, 5126, TINYGLTF_TYPE_VEC3, 1).model),
            (std::vector<float>{1.5f, -2, 3}));
  EXPECT_EQ(readFloats(OneAccessor(std::vector<double>{0.25, 8}, 5130, TINYGLTF_TYPE_VEC2, 1).model),
            (std::vector<float>{0.25f, 8}));
  EXPECT_EQ(readFloats(OneAccessor(std::vector<int8_t>{-5, 7}, 5120, TINYGLTF_TYPE_SCALAR, 2).model),
            (std::vector<float>{-5, 7}));
  EXPECT_EQ(readFloats(OneAccessor(std::vector<uint16_t>{65535, 2}, 5123, TINYGLTF_TYPE_SCALAR, 2).model),
            (std::vector<float>{65535, 2}));

  std::vector<int> ints;
  ASSERT_TRUE(ReadIntAccessor(ints, 0, OneAccessor(std::vector<uint8_t>{200, 0}, 5121, TINYGLTF_TYPE_SCALAR, 2).model));
  EXPECT_EQ(ints, (std::vector<int>{200, 0}));
  // ints still holds 200 and 0 here, so the comparison also shows that the reader replaces a
  // list's contents and does not append. 0xffffffff does not fit an int and comes out as -1, the
  // same 32 bits.
  ASSERT_TRUE(ReadIntAccessor(ints, 0, OneAccessor(std::vector<uint32_t>{0xffffffffu, 7}, 5125, TINYGLTF_TYPE_SCALAR, 2).model));
  EXPECT_EQ(ints, (std::vector<int>{-1, 7}));
  const float big = 1e20f, nan = std::numeric_limits<float>::quiet_NaN();
  // Floats are cut towards zero, -2.7 to -2, a value above the range gives the largest int and NaN
  // gives 0. A bare cast of the last two would be undefined behaviour.
  ASSERT_TRUE(ReadIntAccessor(ints, 0, OneAccessor(std::vector<float>{-2.7f, big, nan}, 5126, TINYGLTF_TYPE_SCALAR, 3).model));
  EXPECT_EQ(ints, (std::vector<int>{-2, std::numeric_limits<int>::max(), 0}));
}

TEST(ImportAccessors, EmptyAccessorGivesAnEmptyList) {
  // Zero elements in a zero-length view are a success with nothing in it, not a refusal:
  // readFloats expects true here.
  EXPECT_TRUE(readFloats(OneAccessor(std::vector<float>{}, 5126, TINYGLTF_TYPE_VEC3, 0).model).empty());
}

TEST(ImportAccessors, NormalizedIntegersMapToUnitRange) {
  struct Case {
    OneAccessor data;
    std::vector<float> expected;
  };
  // Unsigned values are divided by the type's maximum: 51 / 255 = 0.2. Signed ones are too, but
  // the type's minimum would fall below the range, -128 / 127 = -1.008, and so is held at -1, as
  // -32768 is for 16 bits.
  Case cases[] = {
      {OneAccessor(std::vector<uint8_t>{255, 0, 51}, 5121, TINYGLTF_TYPE_SCALAR, 3), {1, 0, 0.2f}},
      {OneAccessor(std::vector<int8_t>{127, -127, -128}, 5120, TINYGLTF_TYPE_SCALAR, 3), {1, -1, -1}},
      {OneAccessor(std::vector<uint16_t>{65535, 0}, 5123, TINYGLTF_TYPE_SCALAR, 2), {1, 0}},
      {OneAccessor(std::vector<int16_t>{-32768, 32767}, 5122, TINYGLTF_TYPE_SCALAR, 2), {-1, 1}},
  };
  for (Case& c : cases) {
    c.data.accessor().normalized = true;
    const std::vector<float> values = readFloats(c.data.model);
    ASSERT_EQ(values.size(), c.expected.size());
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-6) << i;
  }
  // Without the flag integers keep their values.
  EXPECT_EQ(readFloats(OneAccessor(std::vector<uint8_t>{255}, 5121, TINYGLTF_TYPE_SCALAR, 1).model),
            (std::vector<float>{255}));
}

TEST(ImportAccessors, InterleavedViewIsReadWithItsStride) {
  // Per vertex: position (3 floats) then uv (2 floats): 20 bytes.
  OneAccessor data(std::vector<float>{1, 2, 3, 0.1f, 0.2f, 4, 5, 6, 0.3f, 0.4f}, 5126, TINYGLTF_TYPE_VEC3, 2);
  // The second position starts at byte 20 and ends at 32 of 40. Without the stride it would start
  // at byte 12 and read 0.1, 0.2, 4.
  data.view().byteStride = 20;
  tinygltf::Accessor uv = data.accessor();
  uv.type = TINYGLTF_TYPE_VEC2;
  // The uvs lie at bytes 12 to 20 and 32 to 40, so the last one ends exactly with the view. A
  // bound computed as offset + count * stride, 12 + 40 = 52, would wrongly refuse it.
  uv.byteOffset = 12;
  data.model.accessors.push_back(uv);
  testing::internal::CaptureStderr();
  EXPECT_EQ(readFloats(data.model), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  std::vector<float> uvs;
  ASSERT_TRUE(ReadFloatAccessor(uvs, 1, data.model));
  EXPECT_EQ(uvs, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ImportAccessors, StrideBelowTheElementIsReportedAndReadPacked) {
  OneAccessor data(std::vector<float>{1, 2, 3, 4, 5, 6}, 5126, TINYGLTF_TYPE_VEC3, 2);
  // A VEC3 of floats takes 12 bytes, so elements 8 bytes apart would overlap. The stride is
  // dropped and the second element read from byte 12.
  data.view().byteStride = 8;
  testing::internal::CaptureStderr();
  EXPECT_EQ(readFloats(data.model), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "OrbGltfReader Error: Stride 8 is not tightly packed; this is NOT YET supported; !!TODO\n");
}

TEST(ImportAccessors, UnknownComponentTypeReportsEveryValue) {
  // Two VEC2 elements make four components; each gives one message and a 0, and the read as a
  // whole still succeeds.
  OneAccessor data(std::vector<uint8_t>{1, 2, 3, 4}, 5127, TINYGLTF_TYPE_VEC2, 2);
  testing::internal::CaptureStderr();
  EXPECT_EQ(readFloats(data.model), (std::vector<float>{0, 0, 0, 0}));
  std::string expected;
  for (int i = 0; i < 4; ++i) expected += "OrbGltfReader Error: Invalid component_type 5127 in_component_to_ \n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
}

TEST(ImportAccessors, RefusesEveryBrokenBound) {
  // Two elements of 12 bytes fill the 24-byte view and buffer exactly, so there is no slack to
  // hide a bound that is off.
  const auto base = [] { return OneAccessor(std::vector<float>{1, 2, 3, 4, 5, 6}, 5126, TINYGLTF_TYPE_VEC3, 2); };
  struct Case {
    const char* what;
    void (*breakIt)(OneAccessor&);
    const char* reason;
  };
  // Each case changes one field. A view offset of 4 gives 4 + 24 = 28 bytes of 24; a stride of 16
  // puts the second element at 16 to 28. The view offset of max - 2 would wrap on a 64-bit size_t:
  // adding 24 gives 21, which looks in range, so the bound cannot be checked by a plain sum.
  const Case cases[] = {
      {"no buffer view", [](OneAccessor& d) { d.accessor().bufferView = -1; }, "no such buffer view"},
      {"view index", [](OneAccessor& d) { d.accessor().bufferView = 3; }, "no such buffer view"},
      {"buffer index", [](OneAccessor& d) { d.view().buffer = 1; }, "no such buffer"},
      {"view past buffer", [](OneAccessor& d) { d.view().byteOffset = 4; }, "its buffer view lies outside its buffer"},
      {"view offset overflow",
       [](OneAccessor& d) { d.view().byteOffset = std::numeric_limits<std::size_t>::max() - 2; },
       "its buffer view lies outside its buffer"},
      {"count", [](OneAccessor& d) { d.accessor().count = 3; }, "its elements lie outside its buffer view"},
      {"offset", [](OneAccessor& d) { d.accessor().byteOffset = 4; }, "its elements lie outside its buffer view"},
      {"count overflow",
       [](OneAccessor& d) { d.accessor().count = std::numeric_limits<std::size_t>::max() / 4; },
       "its elements lie outside its buffer view"},
      {"stride past view", [](OneAccessor& d) { d.view().byteStride = 16; }, "its elements lie outside its buffer view"},
  };
  for (const Case& c : cases) {
    OneAccessor data = base();
    c.breakIt(data);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(readFloats(data.model, false).empty()) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("OrbGltfReader Warning: Accessor 0 cannot be read: ") + c.reason + "\n")
        << c.what;
  }
  std::vector<float> values;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ReadFloatAccessor(values, 1, base().model));
  EXPECT_FALSE(ReadFloatAccessor(values, -1, base().model));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no such accessor"), std::string::npos);
}

TEST(ImportAccessors, WarningsFollowTheVerbosity) {
  OneAccessor data(std::vector<float>{1, 2, 3}, 5126, TINYGLTF_TYPE_VEC3, 2);
  ImportVerbosity = 0;
  testing::internal::CaptureStderr();
  readFloats(data.model, false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The setting is global: left at 0 it would silence the warnings that RefusesBrokenSparseBlocks
  // compares.
  ImportVerbosity = 1;
}

namespace {
// Adds a sparse block to accessor 0: indices of indexType and the values'
// bytes, each in a view of its own at the end of buffer 0.
template <typename Index, typename Value>
void addSparse(OneAccessor& data, const std::vector<Index>& indices, int indexType, const std::vector<Value>& values) {
  std::vector<unsigned char>& buffer = data.model.buffers[0].data;
  const auto addView = [&](const void* bytes, std::size_t size) {
    tinygltf::BufferView view;
    view.buffer = 0;
    // Taken before the insert below, while the size is still the position where the new bytes will
    // begin. No padding is added, so a view may start at any byte.
    view.byteOffset = buffer.size();
    view.byteLength = size;
    buffer.insert(buffer.end(), static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size);
    data.model.bufferViews.push_back(view);
    return static_cast<int>(data.model.bufferViews.size() - 1);
  };
  tinygltf::Accessor& accessor = data.accessor();
  accessor.sparse.isSparse = true;
  accessor.sparse.count = static_cast<int>(indices.size());
  accessor.sparse.indices.bufferView = addView(indices.data(), indices.size() * sizeof(Index));
  accessor.sparse.indices.byteOffset = 0;
  accessor.sparse.indices.componentType = indexType;
  accessor.sparse.values.bufferView = addView(values.data(), values.size() * sizeof(Value));
  accessor.sparse.values.byteOffset = 0;
}

OneAccessor viewless(int componentType, int type, std::size_t count) {
  OneAccessor data(std::vector<uint8_t>{}, componentType, type, count);
  data.accessor().bufferView = -1;
  return data;
}
}  // namespace

TEST(ImportAccessors, SparseValuesReplaceTheElementsTheyName) {
  OneAccessor dense(std::vector<float>{1, 1, 1, 2, 2, 2, 3, 3, 3}, 5126, TINYGLTF_TYPE_VEC3, 3);
  // The first index, 2, takes 9, 8, 7 and the second, 0, takes 6, 5, 4; element 1 keeps its 2s.
  // The two index bytes end at 38, so the floats start off a 4-byte boundary and have to be read
  // there.
  addSparse(dense, std::vector<uint8_t>{2, 0}, 5121, std::vector<float>{9, 8, 7, 6, 5, 4});
  EXPECT_EQ(readFloats(dense.model), (std::vector<float>{6, 5, 4, 2, 2, 2, 9, 8, 7}));

  // Without a buffer view the elements are zeros until the sparse values.
  OneAccessor zeros = viewless(5126, TINYGLTF_TYPE_SCALAR, 4);
  addSparse(zeros, std::vector<uint16_t>{1, 3}, 5123, std::vector<float>{4, 2.5f});
  EXPECT_EQ(readFloats(zeros.model), (std::vector<float>{0, 4, 0, 2.5f}));

  // Sparse values convert as the accessor's own: normalized bytes, indices as ints.
  OneAccessor normalized(std::vector<uint8_t>{0, 0}, 5121, TINYGLTF_TYPE_SCALAR, 2);
  normalized.accessor().normalized = true;
  addSparse(normalized, std::vector<uint32_t>{1}, 5125, std::vector<uint8_t>{255});
  EXPECT_EQ(readFloats(normalized.model), (std::vector<float>{0, 1}));
  std::vector<int> ints;
  // The integer reader pays no heed to the normalized flag: the same byte is 1 as a float and 255
  // as an int.
  ASSERT_TRUE(ReadIntAccessor(ints, 0, normalized.model));
  EXPECT_EQ(ints, (std::vector<int>{0, 255}));
}

TEST(ImportAccessors, RefusesBrokenSparseBlocks) {
  struct Case {
    const char* what;
    void (*breakIt)(OneAccessor&);
    const char* reason;
  };
  // Byte 12 is the first index, and 3 is one past the last of three elements. Three indices need 3
  // bytes of a 2-byte view; values at offset 4 need 4 + 8 = 12 bytes of 8.
  const Case cases[] = {
      {"index past the count", [](OneAccessor& d) { d.model.buffers[0].data[12] = 3; },
       "a sparse index lies beyond its count"},
      {"indices past their view", [](OneAccessor& d) { d.accessor().sparse.count = 3; },
       "its sparse indices lie outside its buffer view"},
      {"negative count", [](OneAccessor& d) { d.accessor().sparse.count = -1; }, "its sparse count is negative"},
      {"values past their view", [](OneAccessor& d) { d.accessor().sparse.values.byteOffset = 4; },
       "its sparse values lie outside its buffer view"},
      {"negative values offset", [](OneAccessor& d) { d.accessor().sparse.values.byteOffset = -4; },
       "its sparse values lie outside its buffer view"},
      {"values view", [](OneAccessor& d) { d.accessor().sparse.values.bufferView = 7; }, "no such buffer view"},
      {"float indices", [](OneAccessor& d) { d.accessor().sparse.indices.componentType = 5126; },
       "its sparse indices are not unsigned integers"},
      {"zeros without end",
       [](OneAccessor& d) {
         // With no view there are no bytes to bound the count, so the reader needs a limit of its
         // own before it makes room for the zeros.
         d.accessor().bufferView = -1;
         d.accessor().count = std::numeric_limits<std::size_t>::max() / 2;
       },
       "too many elements without a buffer view"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Buffer bytes: 12 of dense floats, then the two byte indices, then the values.
    OneAccessor data(std::vector<float>{1, 2, 3}, 5126, TINYGLTF_TYPE_SCALAR, 3);
    addSparse(data, std::vector<uint8_t>{0, 1}, 5121, std::vector<float>{5, 6});
    // Has to come after addSparse, which sets the sparse fields and appends the index byte that
    // the first case changes.
    c.breakIt(data);
    testing::internal::CaptureStderr();
    // A broken sparse block refuses the whole accessor: the readable dense values 1, 2, 3 are not
    // returned either.
    EXPECT_TRUE(readFloats(data.model, false).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("OrbGltfReader Warning: Accessor 0 cannot be read: ") + c.reason + "\n");
  }
}
