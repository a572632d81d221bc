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
  // The count is given apart from the values, so a test can claim more elements than the buffer
  // holds. The component type is independent of T as well, and it is up to the test to make the
  // two agree.
  template <typename T>
  OneAccessor(const std::vector<T>& values, int componentType, int type, std::size_t count) {
    model.buffers.resize(1);
    model.buffers[0].data.resize(values.size() * sizeof(T));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!values.empty()) std::memcpy(model.buffers[0].data.data(), values.data(), model.buffers[0].data.size());
    tinygltf::BufferView view;
    view.buffer = 0;
    // The view spans the whole buffer. Offsets and stride keep their default of 0, which means
    // tightly packed from the start.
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

// Reads accessor 0 and checks the returned verdict. The values come back in either case, so a test
// can also see what a refused read leaves in the list.
std::vector<float> readFloats(const tinygltf::Model& model, bool expectReadable = true) {
  std::vector<float> values;
  EXPECT_EQ(ReadFloatAccessor(values, 0, model), expectReadable);
  return values;
}
}  // namespace

TEST(ImportAccessors, ReadsPackedValuesOfEveryComponentType) {
  // The temporary OneAccessor lives until the end of the full expression, so the model reference
  // passed on stays good during the read.
  EXPECT_EQ(readFloats(OneAccessor(std::vector<float>{1.5f, -2, 3}, 5126, TINYGLTF_TYPE_VEC3, 1).model),
            (std::vector<float>{1.5f, -2, 3}));
  EXPECT_EQ(readFloats(OneAccessor(std::vector<double>{0.25, 8}, 5130, TINYGLTF_TYPE_VEC2, 1).model),
            (std::vector<float>{0.25f, 8}));
  EXPECT_EQ(readFloats(OneAccessor(std::vector<int8_t>{-5, 7}, 5120, TINYGLTF_TYPE_SCALAR, 2).model),
            (std::vector<float>{-5, 7}));
  // 65535 is expected unchanged: a float holds integers exactly up to 2 to the 24th.
  EXPECT_EQ(readFloats(OneAccessor(std::vector<uint16_t>{65535, 2}, 5123, TINYGLTF_TYPE_SCALAR, 2).model),
            (std::vector<float>{65535, 2}));

  // One list serves all the reads below, so each read must replace the earlier contents and not
  // append to them.
  std::vector<int> ints;
  ASSERT_TRUE(ReadIntAccessor(ints, 0, OneAccessor(std::vector<uint8_t>{200, 0}, 5121, TINYGLTF_TYPE_SCALAR, 2).model));
  EXPECT_EQ(ints, (std::vector<int>{200, 0}));
  // Unsigned 32-bit values keep their bits: 0xffffffff becomes -1 and is not clamped to the
  // largest int.
  ASSERT_TRUE(ReadIntAccessor(ints, 0, OneAccessor(std::vector<uint32_t>{0xffffffffu, 7}, 5125, TINYGLTF_TYPE_SCALAR, 2).model));
  EXPECT_EQ(ints, (std::vector<int>{-1, 7}));
  const float big = 1e20f, nan = std::numeric_limits<float>::quiet_NaN();
  // Floats are handled differently from integers: -2.7 is cut towards zero to -2, 1e20 is clamped
  // to the largest int and NaN becomes 0. A plain cast of the last two would be undefined
  // behaviour.
  ASSERT_TRUE(ReadIntAccessor(ints, 0, OneAccessor(std::vector<float>{-2.7f, big, nan}, 5126, TINYGLTF_TYPE_SCALAR, 3).model));
  EXPECT_EQ(ints, (std::vector<int>{-2, std::numeric_limits<int>::max(), 0}));
}

TEST(ImportAccessors, EmptyAccessorGivesAnEmptyList) {
  // Zero elements in an empty buffer count as readable: the result is true with no values, not a
  // refusal.
  EXPECT_TRUE(readFloats(OneAccessor(std::vector<float>{}, 5126, TINYGLTF_TYPE_VEC3, 0).model).empty());
}

TEST(ImportAccessors, NormalizedIntegersMapToUnitRange) {
  struct Case {
    OneAccessor data;
    std::vector<float> expected;
  };
  // Values are divided by the largest of their type, so 51 of 255 gives 0.2. Signed types have one
  // value more below zero: -128 / 127 is about -1.008 and must be clamped to -1, the same as -127.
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
  data.view().byteStride = 20;
  // This is a copy, so accessor 0 keeps its type and offset, and the push_back below cannot leave
  // a dangling reference.
  tinygltf::Accessor uv = data.accessor();
  uv.type = TINYGLTF_TYPE_VEC2;
  // The last uv ends at 12 + 20 + 8 = 40, exactly the end of the view. A bound computed as offset
  // plus count times stride would be 52 and would wrongly refuse it.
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
  // A VEC3 of floats takes 12 bytes, so a stride of 8 would make the elements overlap. The values
  // expected below are those found 12 bytes apart.
  data.view().byteStride = 8;
  testing::internal::CaptureStderr();
  EXPECT_EQ(readFloats(data.model), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "OrbGltfReader Error: Stride 8 is not tightly packed; this is NOT YET supported; !!TODO\n");
}

TEST(ImportAccessors, UnknownComponentTypeReportsEveryValue) {
  // The read still counts as successful: each of the 2 * 2 components becomes 0 and gives one
  // message.
  OneAccessor data(std::vector<uint8_t>{1, 2, 3, 4}, 5127, TINYGLTF_TYPE_VEC2, 2);
  testing::internal::CaptureStderr();
  EXPECT_EQ(readFloats(data.model), (std::vector<float>{0, 0, 0, 0}));
  std::string expected;
  for (int i = 0; i < 4; ++i) expected += "OrbGltfReader Error: Invalid component_type 5127 in_component_to_ \n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
}

TEST(ImportAccessors, RefusesEveryBrokenBound) {
  // Two elements of 12 bytes fill the 24 bytes of the buffer exactly, so the smallest shift or
  // growth breaks a bound.
  const auto base = [] { return OneAccessor(std::vector<float>{1, 2, 3, 4, 5, 6}, 5126, TINYGLTF_TYPE_VEC3, 2); };
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*breakIt)(OneAccessor&);
    const char* reason;
  };
  // Examples against the 24 bytes: a view offset of 4 ends at 28, 3 elements need 36, and a stride
  // of 16 ends at 16 + 12 = 28. The huge view offset plus 24 would wrap around to 21 and look
  // valid, so the check has to hold without relying on that sum.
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
    // Each case starts from a fresh model, so that only one bound is broken at a time and the
    // reason in the message is certain.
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
  // Index 1 is just past the only accessor and -1 lies below the first; both must be refused
  // before the list of accessors is indexed.
  EXPECT_FALSE(ReadFloatAccessor(values, 1, base().model));
  EXPECT_FALSE(ReadFloatAccessor(values, -1, base().model));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no such accessor"), std::string::npos);
}

TEST(ImportAccessors, WarningsFollowTheVerbosity) {
  // Two elements need 24 bytes and only 12 are there, so the read is refused at verbosity 0 as
  // well; only the message is left out.
  OneAccessor data(std::vector<float>{1, 2, 3}, 5126, TINYGLTF_TYPE_VEC3, 2);
  ImportVerbosity = 0;
  testing::internal::CaptureStderr();
  readFloats(data.model, false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The verbosity is global, and the other tests in this program expect warnings. No ASSERT stands
  // before this line that could leave the test early.
  ImportVerbosity = 1;
}
