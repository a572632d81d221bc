/*
 * Presents one face as indexed triangles over a vertex buffer. The constructor settles the vertex
 * buffer first, then decodes the face's packed block; if that yields no triangles, it numbers the
 * vertices in threes. Generated indices live in this object while the index block only points at
 * them, so copies and moves must set that pointer again.
 */
#include "FaceProxy.h"

#include <cstring>
#include <numeric>
#include <utility>

#include "KOV3DFaceGP.h"
#include "KOVVizPrimitive.h"

FaceProxy::FaceProxy(KOV3DFaceGP* face, const VertexBufferProxy& vertexBuffer)
    : face_(face), vertexBuffer_(vertexBuffer) {
  // The face's own buffer is only a fallback for an invalid one from the caller.
  if (!vertexBuffer_.isValid() && face_) {
    VertexBufferProxy own(face_->GetVertexBuffer());
    if (own.isValid()) vertexBuffer_ = std::move(own);
  }
  const PackedBlock block = getPackedBlock();
  // A block that fails to decode is reported and gets no generated triangles, unlike a missing
  // block or one without triangles.
  if (block.bytes && !DecodeIndexBlock(block.bytes, block.size, indexBlock_)) {
    ReportProxyCheck("DecodeIndexBlock(block, indexBlock_)", 176);
    return;
  }
  if (indexBlock_.getNumTriangles() == 0 && vertexBuffer_.isValid()) generateTriangles();
}

FaceProxy::FaceProxy(const FaceProxy& other)
    : SurfacicProxy(other),
      face_(other.face_),
      vertexBuffer_(other.vertexBuffer_),
      indexBlock_(other.indexBlock_),
      generatedTriangles_(other.generatedTriangles_) {
  // The copied index block still points into the other object's vector.
  pointAtGeneratedTriangles();
}

FaceProxy::FaceProxy(FaceProxy&& other) noexcept
    : SurfacicProxy(other),
      face_(other.face_),
      vertexBuffer_(std::move(other.vertexBuffer_)),
      indexBlock_(other.indexBlock_),
      generatedTriangles_(std::move(other.generatedTriangles_)) {
  if (generatedTriangles_.empty()) return;
  // The source has given up its indices, so its block must not keep pointing at them.
  other.indexBlock_ = IndexBlock();
  pointAtGeneratedTriangles();
}

void FaceProxy::generateTriangles() {
  const uint64_t n = vertexBuffer_.getNumVertices();
  // Leftover vertices are dropped: 8 vertices give indices 0 to 5, two triangles.
  generatedTriangles_.resize(n - n % 3);
  std::iota(generatedTriangles_.begin(), generatedTriangles_.end(), 0u);
  indexBlock_ = IndexBlock();
  indexBlock_.numTriangles = static_cast<uint32_t>(generatedTriangles_.size() / 3);
  indexBlock_.indexWidth = IndexWidth32;
  pointAtGeneratedTriangles();
}

void FaceProxy::pointAtGeneratedTriangles() {
  if (!generatedTriangles_.empty()) indexBlock_.triangleIndices = generatedTriangles_.data();
}

uint32_t FaceProxy::PackedBlock::flags() const {
  uint32_t f = 0;
  // Copied bytewise because the block need not be aligned for a 32-bit read; a block without flags
  // reads as 0.
  if (hasFlags()) std::memcpy(&f, bytes, 4);
  return f;
}

FaceProxy::PackedBlock FaceProxy::getPackedBlock() const {
  if (!face_) {
    ReportProxyCheck("face_", 171);
    return {};
  }
  int status = 0;
  const KOVVizPrimitive* primitive = face_->GetVizPrimitive(status);
  if (!primitive) return {};
  return {static_cast<const uint8_t*>(primitive->GetPackedBlock()), primitive->GetPackedBlockSize()};
}

bool FaceProxy::isValid() const {
  int status = 0;
  return face_ && face_->GetVizPrimitive(status) && vertexBuffer_.isValid() && indexBlock_.getNumTriangles() != 0;
}

const float* FaceProxy::getSingleNormal() const {
  const PackedBlock block = getPackedBlock();
  const uint32_t flags = block.flags();
  if (!(flags & KOVBlockNormal)) return nullptr;
  // Three floats follow the header, so the block needs at least 24 bytes with a long header and 16
  // otherwise. The returned pointer leads into the block itself and is not a copy.
  const std::size_t at = (flags & KOVBlockLongHeader) ? 12 : 4;
  return block.size >= at + 3 * sizeof(float) ? reinterpret_cast<const float*>(block.bytes + at) : nullptr;
}

bool FaceProxy::hasVertexIndices() const {
  return !generatedTriangles_.empty() || (getPackedBlock().flags() & KOVBlockVertexIndices);
}

uint64_t FaceProxy::getNumTriangles() const {
  const uint64_t total = indexBlock_.getNumTriangles();
  // With no triangles in the index block this counts vertices in threes, so it can be above 0
  // while isValid is false.
  return total ? total : vertexBuffer_.getNumVertices() / 3;
}
