/*
 * Builds the face primitive, which pairs index runs in a KOVVizPrimitive with a reference-counted
 * KOVVizVertexBuffer for positions, normals and texture coordinates. Both parts can arrive ready
 * made through Create, or the array constructor builds them with primitiveFromArrays and
 * bufferFromArrays. The primitive has this object as its one owner, while the buffer may be
 * shared, so each constructor has to leave exactly one buffer reference for the destructor to
 * release.
 */
#include "KOV3DFaceGP.h"

#include "KOVOrbTextureCoordinateSet.h"
#include "KOVVizVertexBuffer.h"

KOV_IMPLEMENT_CLASS(KOVGraphicPrimitive, KOVBaseUnknown)
KOV_IMPLEMENT_CLASS(KOV3DBoundingGP, KOVGraphicPrimitive)
KOV_IMPLEMENT_CLASS(KOV3DFaceGP, KOV3DBoundingGP)

namespace {
// Int arrays are read as their unsigned counterparts, which keep the bits.
const uint32_t* asUnsigned(const int* indices) { return reinterpret_cast<const uint32_t*>(indices); }

// Run lengths with the negative ones as 0; none without indices or lengths.
std::vector<uint32_t> runLengths(const int* indices, int numRuns, const int* lengths) {
  // The result is either empty or has exactly numRuns entries, because a negative length becomes 0
  // instead of being dropped: {4, -1, 3} gives {4, 0, 3}. The caller takes an empty result to mean
  // that there are no such runs.
  std::vector<uint32_t> out;
  if (!indices || !lengths || numRuns <= 0) return out;
  out.reserve(static_cast<std::size_t>(numRuns));
  for (int r = 0; r < numRuns; ++r) out.push_back(static_cast<uint32_t>(lengths[r] > 0 ? lengths[r] : 0));
  return out;
}

std::unique_ptr<KOVVizPrimitive> primitiveFromArrays(const int* triangleIndices, int numTriangles,
                                                     const int* stripIndices, int numStrips, const int* stripLengths,
                                                     const int* fanIndices, int numFans, const int* fanLengths,
                                                     int flags) {
  KOVPackedBlockArrays block;
  // KOVFaceFloatOffsetIndices switches KOVBlockVertexIndices off. The list, strip and fan bits are
  // added below only when there is data for them.
  block.flags = KOVBlockIndex32 | ((flags & KOVFaceFloatOffsetIndices) ? 0u : uint32_t(KOVBlockVertexIndices));
  if (triangleIndices && numTriangles > 0) {
    block.flags |= KOVBlockList;
    block.triangles = asUnsigned(triangleIndices);
    // The count is widened before the multiplication, so a large one cannot overflow int; 2
    // triangles give 6 indices.
    block.numTriangleIndices = 3 * static_cast<std::size_t>(numTriangles);
  }
  // The two length vectors live at function scope because the block only points into them; inside
  // the if blocks they would be gone before BuildPackedBlock runs.
  const std::vector<uint32_t> strips = runLengths(stripIndices, numStrips, stripLengths);
  if (!strips.empty()) {
    block.flags |= KOVBlockStrips;
    block.strips = asUnsigned(stripIndices);
    block.stripLengths = strips.data();
    block.numStrips = static_cast<uint32_t>(strips.size());
  }
  const std::vector<uint32_t> fans = runLengths(fanIndices, numFans, fanLengths);
  if (!fans.empty()) {
    block.flags |= KOVBlockFans;
    block.fans = asUnsigned(fanIndices);
    block.fanLengths = fans.data();
    block.numFans = static_cast<uint32_t>(fans.size());
  }
  return std::make_unique<KOVVizPrimitive>(KOVVizPrimitive::BuildPackedBlock(block));
}

KOVVizVertexBuffer* bufferFromArrays(const float* positions, int numPositionFloats, const float* normals,
                                     int numNormalFloats, const float* texCoords, int dimension) {
  // Negative counts become 0 before they turn unsigned, as -1 would otherwise be a huge size. Null
  // normals also force nn to 0, which makes the range below empty.
  const auto np = static_cast<std::size_t>(numPositionFloats > 0 ? numPositionFloats : 0);
  const auto nn = static_cast<std::size_t>(normals && numNormalFloats > 0 ? numNormalFloats : 0);
  auto* buffer = KOVVizVertexBuffer::Create(positions ? std::vector<float>(positions, positions + np) : std::vector<float>(),
                                            std::vector<float>(normals, normals + nn));
  if (texCoords && dimension > 0 && positions) {
    // The caller gives no length for texCoords; it follows from the positions. 12 position floats
    // are 4 vertices, so with dimension 2 the array must hold at least 8 floats.
    const std::size_t n = np / 3 * static_cast<std::size_t>(dimension);
    auto* set = KOVOrbTextureCoordinateSet::Create(KOVOrbTextureCoordinateSet::s_DefaultTCSet,
                                                   static_cast<unsigned>(dimension),
                                                   std::vector<float>(texCoords, texCoords + n));
    buffer->AddTextureCoordinateSet(set);
    set->Release();
  }
  return buffer;
}
}  // namespace

KOV3DFaceGP* KOV3DFaceGP::Create(const KOVPackedBlockContent& block, KOVVizVertexBuffer* ownBuffer) {
  return Create(std::make_unique<KOVVizPrimitive>(block), ownBuffer);
}

KOV3DFaceGP* KOV3DFaceGP::Create(std::unique_ptr<KOVVizPrimitive> primitive, KOVVizVertexBuffer* ownBuffer) {
  return new KOV3DFaceGP(std::move(primitive), ownBuffer);
}

KOV3DFaceGP::KOV3DFaceGP(std::unique_ptr<KOVVizPrimitive> primitive, KOVVizVertexBuffer* ownBuffer)
    : primitive_(std::move(primitive)), vertexBuffer_(ownBuffer) {
  // The object takes its own reference here, so the caller still has to release the one it holds.
  if (vertexBuffer_) vertexBuffer_->AddRef();
}

// The new buffer's first reference is adopted as it is, without the AddRef of the other
// constructor; a further one would keep the buffer alive after the destructor. The two unnamed
// pointers are ignored.
KOV3DFaceGP::KOV3DFaceGP(const float* positions, int numPositionFloats, const float* normals, int numNormalFloats,
                         const int* triangleIndices, int numTriangles, const int* stripIndices, int numStrips,
                         const int* stripLengths, const int* fanIndices, int numFans, const int* fanLengths,
                         const float* texCoords, int texCoordDimension, int flags, const void*, const void*)
    : primitive_(primitiveFromArrays(triangleIndices, numTriangles, stripIndices, numStrips, stripLengths, fanIndices,
                                     numFans, fanLengths, flags)),
      vertexBuffer_(bufferFromArrays(positions, numPositionFloats, normals, numNormalFloats, texCoords,
                                     texCoordDimension)) {}

KOV3DFaceGP::~KOV3DFaceGP() {
  if (vertexBuffer_) vertexBuffer_->Release();
}

// The pointer stays owned by this object and dies with it. status is 0 when there is a primitive
// and 1 when the result is null.
KOVVizPrimitive* KOV3DFaceGP::GetVizPrimitive(int& status) const {
  status = primitive_ ? 0 : 1;
  return primitive_.get();
}
