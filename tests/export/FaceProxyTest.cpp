// Decoding of packed face blocks: every layout, index width and index form, the
// generated list, and blocks whose counts do not fit their size.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "CheckReports.h"
#include "FaceProxy.h"
#include "KOV3DFaceGP.h"
#include "KOVCheck.h"
#include "SurfacicSceneBuilder.h"

namespace {
using namespace orbtest;

// Both markers are negative, so they can't be mistaken for an offset into a block. kGenerated
// stands for a list that the proxy made itself and that lies outside the block.
constexpr long kNull = -1, kGenerated = -2;

// Built packs the row's content, NoBlock is a primitive with zero bytes, and NoPrimitive is a face
// with no primitive at all. The last two look alike in the decoded view but differ in validity.
enum class Source { Built, NoBlock, NoPrimitive };

// Offsets from the block start, kNull for a null pointer.
struct Expected {
  // The defaults describe an empty 32-bit view that is valid, so a row names just what differs
  // from that.
  long triangles = kNull, stripLengths = kNull, strips = kNull, fanLengths = kNull, fans = kNull, normal = kNull;
  uint32_t width = IndexWidth32;
  uint64_t total = 0;
  bool vertexIndices = false;
  bool valid = true;
};

struct BlockRow {
  const char* name;
  KOVPackedBlockContent content;
  unsigned numVertices;
  Expected expected;
  Source source = Source::Built;
};

std::unique_ptr<KOVVizPrimitive> primitiveOf(const BlockRow& row) {
  switch (row.source) {
    case Source::Built: return std::make_unique<KOVVizPrimitive>(row.content);
    case Source::NoBlock: return std::make_unique<KOVVizPrimitive>(std::vector<uint8_t>());
    case Source::NoPrimitive: return nullptr;
  }
  // Reached only for a value outside the enum; it keeps every path returning a value.
  return nullptr;
}

// Any code other than the 8-bit and 16-bit ones counts as 4 bytes.
uint32_t widthBytes(uint32_t code) { return code == IndexWidth8 ? 1 : code == IndexWidth16 ? 2 : 4; }

std::vector<uint32_t> readIndices(const void* at, uint64_t count, uint32_t code) {
  std::vector<uint32_t> out(count, 0);
  const uint32_t w = widthBytes(code);
  // memcpy is used because indices need not be aligned; one row below has fans at the odd offset
  // 39. It fills the low bytes of an element that starts at 0, which gives the right number on a
  // little-endian machine.
  for (uint64_t i = 0; i < count; ++i) std::memcpy(&out[i], static_cast<const uint8_t*>(at) + i * w, w);
  return out;
}

std::vector<uint32_t> truncated(std::vector<uint32_t> values, uint32_t code) {
  // The mask is built in 64 bits because for 4-byte indices the shift is by 32, which is undefined
  // on a 32-bit value. At 8 bits the mask is 255, so 300 would become 44.
  const uint64_t mask = (uint64_t(1) << (8 * widthBytes(code))) - 1;
  for (uint32_t& v : values) v = static_cast<uint32_t>(v & mask);
  return values;
}

std::vector<uint32_t> joined(const std::vector<std::vector<uint32_t>>& runs) {
  std::vector<uint32_t> all;
  for (const auto& r : runs) all.insert(all.end(), r.begin(), r.end());
  return all;
}

// Goes with joined: the block stores one length per run and then the indices of all runs back to
// back.
std::vector<uint32_t> lengthsOf(const std::vector<std::vector<uint32_t>>& runs) {
  std::vector<uint32_t> lengths;
  for (const auto& r : runs) lengths.push_back(static_cast<uint32_t>(r.size()));
  return lengths;
}

long offsetIn(const void* pointer, const void* block) {
  if (!pointer) return kNull;
  return static_cast<const uint8_t*>(pointer) - static_cast<const uint8_t*>(block);
}

// Offsets follow from the layout. The 8-bit row has four header words up to 16, two strip lengths
// up to 24 and two fan lengths up to 32; its 7 one-byte strip indices then put the fans at 39. A
// run of n indices gives n - 2 triangles, or none below 3: 1 + 2 + 3 + 0 = 6. The long header
// takes 12 bytes instead of 4, which moves what follows by 8.
const std::vector<BlockRow>& blockRows() {
  static const std::vector<BlockRow> rows = {
      {"list, vertex indices, 32-bit", {.flags = 0xc1, .triangles = {0, 1, 2, 2, 1, 3}}, 4,
       {.triangles = 8, .total = 2, .vertexIndices = true}},
      {"long header, normal, list of float offsets", {.flags = 0x209, .triangles = {0, 3, 6}}, 3,
       {.triangles = 28, .normal = 12, .total = 1}},
      {"normal, list", {.flags = 0x009, .triangles = {0, 3, 6}}, 3, {.triangles = 20, .normal = 4, .total = 1}},
      {"strips and fans, 8-bit, fan lengths 5 and 2",
       {.flags = 0x16, .strips = {{0, 3, 6}, {3, 6, 9, 12}}, .fans = {{0, 3, 6, 9, 12}, {15, 18}}}, 8,
       {.stripLengths = 16, .strips = 32, .fanLengths = 24, .fans = 39, .width = IndexWidth8, .total = 6}},
      {"0x30 is 16-bit", {.flags = 0x71, .triangles = {1, 300, 2}}, 3,
       {.triangles = 8, .width = IndexWidth16, .total = 1, .vertexIndices = true}},
      {"0xb0 is 32-bit", {.flags = 0xb1, .triangles = {70000, 1, 2}}, 3, {.triangles = 8, .total = 1}},
      {"no width flag is 32-bit", {.flags = 0x01, .triangles = {70000, 1, 2}}, 3, {.triangles = 8, .total = 1}},
      {"list and strips, 16-bit", {.flags = 0x63, .triangles = {0, 1, 2}, .strips = {{0, 1, 2, 3}}}, 4,
       {.triangles = 16, .stripLengths = 12, .strips = 22, .width = IndexWidth16, .total = 3, .vertexIndices = true}},
      {"fans only, 8-bit", {.flags = 0x54, .fans = {{0, 1, 2, 3}}}, 4,
       {.fanLengths = 8, .fans = 12, .width = IndexWidth8, .total = 2, .vertexIndices = true}},
      {"strip lengths 0 to 4 add 0, 0, 0, 1, 2", {.flags = 0x42, .strips = {{}, {0}, {0, 1}, {0, 1, 2}, {0, 1, 2, 3}}},
       4, {.stripLengths = 8, .strips = 28, .total = 3, .vertexIndices = true}},
      {"everything under a long header",
       {.flags = 0x2cf, .triangles = {0, 1, 2}, .strips = {{1, 2, 3}}, .fans = {{2, 3, 4}}}, 5,
       {.triangles = 48, .stripLengths = 40, .strips = 60, .fanLengths = 44, .fans = 72, .normal = 12, .total = 3,
        .vertexIndices = true}},
      {"empty list over 7 vertices: generated 0..5", {.flags = 0x01}, 7,
       {.triangles = kGenerated, .total = 2, .vertexIndices = true}},
      {"8-bit flag alone: 32-bit and generated", {.flags = 0x10}, 3,
       {.triangles = kGenerated, .total = 1, .vertexIndices = true}},
      {"empty list over 2 vertices: nothing to draw", {.flags = 0xc1}, 2,
       {.triangles = 8, .vertexIndices = true, .valid = false}},
      {"no block over 3 vertices: generated", {}, 3,
       {.triangles = kGenerated, .total = 1, .vertexIndices = true}, Source::NoBlock},
      {"no block over 2 vertices: nothing to draw", {}, 2, {.valid = false}, Source::NoBlock},
      {"no primitive: generated but not valid", {}, 3,
       {.triangles = kGenerated, .total = 1, .vertexIndices = true, .valid = false}, Source::NoPrimitive},
  };
  return rows;
}

void checkRuns(const void* indices, const uint32_t* lengths, uint32_t count,
               const std::vector<std::vector<uint32_t>>& runs, uint32_t width) {
  // An assertion, since reading lengths below would run past the array if the count were larger
  // than the runs packed.
  ASSERT_EQ(count, runs.size());
  // A block without this kind of run has a null pointer here, and the count has already been
  // checked.
  if (!lengths) return;
  EXPECT_EQ(std::vector<uint32_t>(lengths, lengths + count), lengthsOf(runs));
  const std::vector<uint32_t> all = joined(runs);
  EXPECT_EQ(readIndices(indices, all.size(), width), truncated(all, width));
}

// Decodes each row and compares pointers as offsets from the block start, then the indices
// themselves. Offsets alone would miss a wrong index width, and values alone would miss a view
// that points at equal bytes elsewhere.
TEST(FaceProxy, DecodesEveryLayoutWidthAndForm) {
  for (const BlockRow& row : blockRows()) {
    SCOPED_TRACE(row.name);
    // Cleared for each row, so the check at the end of the loop, that a valid layout causes no
    // report, speaks for this row alone.
    KOVClearCheckReports();
    HostRef<KOVVizVertexBuffer> buffer = MakeVertexBuffer(row.numVertices);
    HostRef<KOV3DFaceGP> face(KOV3DFaceGP::Create(primitiveOf(row)));
    const FaceProxy proxy(face.get(), VertexBufferProxy(buffer.get()));
    int status = 0;
    const KOVVizPrimitive* primitive = face->GetVizPrimitive(status);
    // Null for a face without primitive. The rows of that kind expect no offsets into a block,
    // just kNull or kGenerated.
    const void* start = primitive ? primitive->GetPackedBlock() : nullptr;
    const IndexBlock& b = *proxy.getIndexBlock();
    const Expected& e = row.expected;

    EXPECT_EQ(proxy.isValid(), e.valid);
    EXPECT_EQ(b.getNumTriangles(), e.total);
    EXPECT_EQ(proxy.hasVertexIndices(), e.vertexIndices);
    EXPECT_EQ(b.indexWidth, e.width);
    EXPECT_EQ(offsetIn(proxy.getSingleNormal(), start), e.normal);
    EXPECT_EQ(offsetIn(b.stripLengths, start), e.stripLengths);
    EXPECT_EQ(offsetIn(b.stripIndices, start), e.strips);
    EXPECT_EQ(offsetIn(b.fanLengths, start), e.fanLengths);
    EXPECT_EQ(offsetIn(b.fanIndices, start), e.fans);
    if (e.triangles == kGenerated) {
      // A generated list counts up from 0 and takes whole triangles: 7 vertices give 7 / 3 = 2
      // triangles with indices 0 to 5, and vertex 6 is left out.
      std::vector<uint32_t> expected(3 * e.total);
      std::iota(expected.begin(), expected.end(), 0u);
      EXPECT_EQ(b.numTriangles, e.total);
      EXPECT_EQ(readIndices(b.triangleIndices, expected.size(), b.indexWidth), expected);
    } else {
      EXPECT_EQ(offsetIn(b.triangleIndices, start), e.triangles);
      EXPECT_EQ(b.numTriangles, row.content.triangles.size() / 3);
      // The count is widened to 64 bits before the multiplication, and the packed input is cut to
      // the index width, as the block can't hold more than that.
      EXPECT_EQ(readIndices(b.triangleIndices, 3ull * b.numTriangles, b.indexWidth),
                truncated(row.content.triangles, b.indexWidth));
      checkRuns(b.stripIndices, b.stripLengths, b.numStrips, row.content.strips, b.indexWidth);
      checkRuns(b.fanIndices, b.fanLengths, b.numFans, row.content.fans, b.indexWidth);
    }
    // The normal is optional, and getSingleNormal may be read only when the block's flag says that
    // one is there.
    if (primitive && (row.content.flags & KOVBlockNormal)) {
      EXPECT_EQ(proxy.getSingleNormal()[2], row.content.normal[2]);
    }
    EXPECT_TRUE(KOVGetCheckReports().empty());
  }
}

TEST(FaceProxy, FallsBackToItsOwnBufferOnlyWhenThatOneIsValid) {
  // Three vertices are the least that make a triangle, so the buffers of 6 and 3 are usable and
  // the one of 2 is not.
  HostRef<KOVVizVertexBuffer> own = MakeVertexBuffer(6), tiny = MakeVertexBuffer(2), shared = MakeVertexBuffer(3);
  const KOVPackedBlockContent block{.triangles = {0, 1, 2}};
  HostRef<KOV3DFaceGP> withOwn(KOV3DFaceGP::Create(block, own.get())), withTiny(KOV3DFaceGP::Create(block, tiny.get()));

  // With an empty buffer passed in, the face's own one steps in. On the next line a usable shared
  // buffer is passed and wins, although the face has its own.
  EXPECT_EQ(FaceProxy(withOwn.get(), VertexBufferProxy()).getVertexBuffer()->get(), own.get());
  EXPECT_EQ(FaceProxy(withOwn.get(), VertexBufferProxy(shared.get())).getVertexBuffer()->get(), shared.get());
  // The buffer passed and the face's own are the same two-vertex one. The proxy still holds it but
  // reports itself as not valid.
  const FaceProxy stuck(withTiny.get(), VertexBufferProxy(tiny.get()));
  EXPECT_EQ(stuck.getVertexBuffer()->get(), tiny.get());
  EXPECT_FALSE(stuck.isValid());
}

// A face whose list was generated, copied and moved: each proxy reads only its own list.
TEST(FaceProxy, CopiesAndMovesKeepTheirOwnGeneratedList) {
  // Six vertices and no block make the proxy generate two triangles, so the indices live in memory
  // of the proxy and not of the face.
  HostRef<KOVVizVertexBuffer> buffer = MakeVertexBuffer(6);
  HostRef<KOV3DFaceGP> face(KOV3DFaceGP::Create(std::make_unique<KOVVizPrimitive>(std::vector<uint8_t>())));
  auto original = std::make_unique<FaceProxy>(face.get(), VertexBufferProxy(buffer.get()));
  const FaceProxy copy(*original);
  FaceProxy moved(std::move(*original));
  // Moving has to clear the source's pointer as well, or it would still point at a list that now
  // belongs to another proxy.
  EXPECT_EQ(original->getIndexBlock()->triangleIndices, nullptr);
  // The original is destroyed before the others are read, so a copied pointer into its list would
  // dangle instead of happening to work.
  original.reset();

  const FaceProxy* const proxies[] = {&copy, &moved};
  for (const FaceProxy* proxy : proxies) {
    const IndexBlock& b = *proxy->getIndexBlock();
    ASSERT_EQ(b.numTriangles, 2u);
    EXPECT_EQ(readIndices(b.triangleIndices, 6, b.indexWidth), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(proxy->isValid());
  }
  // Equal contents would also come from a shared list; the different addresses show that the copy
  // has its own.
  EXPECT_NE(copy.getIndexBlock()->triangleIndices, moved.getIndexBlock()->triangleIndices);
}

// Overwrites four bytes in place, so at + 4 must not exceed the size of the block.
void patchWord(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

// Expects the block to be reported and the face to be dropped, its view empty.
void expectRejected(std::vector<uint8_t> bytes) {
  // The helper is called many times within one test and expects exactly one report at its end, so
  // older ones have to go first.
  KOVClearCheckReports();
  // With 16 vertices the buffer itself is usable, which leaves the block as the reason for the
  // rejection.
  HostRef<KOVVizVertexBuffer> buffer = MakeVertexBuffer(16);
  HostRef<KOV3DFaceGP> face(KOV3DFaceGP::Create(std::make_unique<KOVVizPrimitive>(std::move(bytes))));
  const FaceProxy proxy(face.get(), VertexBufferProxy(buffer.get()));
  EXPECT_FALSE(proxy.isValid());
  const IndexBlock& b = *proxy.getIndexBlock();
  // After a failed decode no pointer set on the way may remain, otherwise a caller could read
  // indices from a block whose counts don't fit.
  EXPECT_EQ(b.triangleIndices, nullptr);
  EXPECT_EQ(b.stripLengths, nullptr);
  EXPECT_EQ(b.fanLengths, nullptr);
  ASSERT_EQ(KOVGetCheckReports().size(), 1u);
  ExpectReport(KOVGetCheckReports()[0], "TRUE", "DecodeIndexBlock(block, indexBlock_)", "src/SurfacicProxy", 176);
}

TEST(FaceProxy, EveryTruncatedBlockIsRejected) {
  const QuietCheckReports quiet;
  for (const KOVPackedBlockContent& content :
       {KOVPackedBlockContent{.flags = 0x2cf, .triangles = {0, 1, 2}, .strips = {{1, 2, 3}}, .fans = {{2, 3, 4}}},
        KOVPackedBlockContent{.flags = 0x36, .strips = {{0, 1, 2}}, .fans = {{0, 1, 2, 3}}}}) {
    const std::vector<uint8_t> full = KOVVizPrimitive::BuildPackedBlock(content);
    // Starts at 1 because zero bytes mean that there is no block, which is a valid face with a
    // generated list. The loop ends one byte short of the full block, so a cut inside the last
    // index is covered too.
    for (std::size_t size = 1; size < full.size(); ++size) {
      SCOPED_TRACE(size);
      expectRejected(std::vector<uint8_t>(full.begin(), full.begin() + size));
    }
  }
}

TEST(FaceProxy, BlocksWhoseCountsLieAreRejected) {
  // numTriangles@4; strips+fans 16-bit: numStrips@4 numFans@8 fanIndexOffset@12 lengths@16, @20.
  const std::vector<uint8_t> list = KOVVizPrimitive::BuildPackedBlock({.flags = 0xc1, .triangles = {0, 1, 2}});
  const std::vector<uint8_t> runs =
      KOVVizPrimitive::BuildPackedBlock({.flags = 0x66, .strips = {{0, 1, 2}}, .fans = {{0, 1, 2}}});
  struct Lie {
    const char* name;
    // A reference to one of the two blocks above, which have to outlive the table; the loop
    // patches a copy, so each row starts from a good block.
    const std::vector<uint8_t>& block;
    std::size_t at;
    uint32_t value;
  };
  // In the second row 3 x 0x55555556 is 0x100000002, which is 2 in 32 bits, so a size check done
  // in 32 bits would let the huge count pass. The last offset, 25, is odd, whereas 16-bit indices
  // lie two bytes apart.
  const Lie lies[] = {
      {"numTriangles at the maximum", list, 4, 0xFFFFFFFFu},
      {"3 x numTriangles wraps 32 bits", list, 4, 0x55555556u},
      {"numStrips at the maximum", runs, 4, 0xFFFFFFFFu},
      {"a strip length past the end", runs, 16, 0xFFFFFFFFu},
      {"a fan offset past the end", runs, 12, 0xFFFFFF00u},
      {"a fan offset that splits a 16-bit index", runs, 12, 25},
  };
  const QuietCheckReports quiet;
  for (const Lie& lie : lies) {
    SCOPED_TRACE(lie.name);
    std::vector<uint8_t> bytes = lie.block;
    patchWord(bytes, lie.at, lie.value);
    expectRejected(bytes);
  }
  // Two lengths whose sum wraps 32 bits to 0.
  std::vector<uint8_t> wrapped = KOVVizPrimitive::BuildPackedBlock({.flags = 0x42, .strips = {{}, {}}});
  // With strips alone the header is the flags and numStrips, so the two lengths are at 8 and 12.
  // Their true sum is 2^32; summed in 32 bits it would be 0 and would match this block, which
  // holds no indices at all.
  patchWord(wrapped, 8, 0x80000000u);
  patchWord(wrapped, 12, 0x80000000u);
  expectRejected(wrapped);
}
}  // namespace
