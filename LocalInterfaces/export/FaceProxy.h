#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "IndexBlock.h"
#include "SurfacicProxy.h"
#include "VertexBufferProxy.h"

class KOV3DFaceGP;

// One face: its vertex buffer and its decoded primitive block.
class FaceProxy final : public SurfacicProxy {
public:
  // Falls back to the face's own vertex buffer when the given one is not valid.
  // A block that yields no triangle is replaced by a generated list over the
  // buffer: consecutive vertex triples (vertices past the last whole triple are
  // not used). A block that does not fit its size is reported and yields nothing.
  FaceProxy(KOV3DFaceGP* face, const VertexBufferProxy& vertexBuffer);
  // A copy points at its own generated list; a moved-from proxy keeps no
  // pointer into the list it handed over.
  FaceProxy(const FaceProxy& other);
  FaceProxy(FaceProxy&& other) noexcept;
  FaceProxy& operator=(const FaceProxy&) = delete;
  FaceProxy& operator=(FaceProxy&&) = delete;

  KOV3DFaceGP* get() const { return face_; }
  // A face with a primitive, a valid vertex buffer and at least one triangle.
  bool isValid() const override;
  // The face normal (x, y, z) that holds for every vertex, or null.
  virtual const float* getSingleNormal() const;
  // True when indices are vertex indices, false when they are float offsets (3 x vertex index).
  virtual bool hasVertexIndices() const;
  virtual const IndexBlock* getIndexBlock() const { return &indexBlock_; }
  virtual const VertexBufferProxy* getVertexBuffer() const { return &vertexBuffer_; }
  // The block's triangles, or, for a block without any, one per vertex triple.
  uint64_t getNumTriangles() const;

private:
  struct PackedBlock {
    const uint8_t* bytes = nullptr;
    std::size_t size = 0;
    // Blocks are word-aligned; one that is not is read as having no flags.
    bool hasFlags() const { return bytes && size >= 4 && reinterpret_cast<uintptr_t>(bytes) % 4 == 0; }
    uint32_t flags() const;
  };

  PackedBlock getPackedBlock() const;
  void generateTriangles();
  void pointAtGeneratedTriangles();

  KOV3DFaceGP* face_;
  VertexBufferProxy vertexBuffer_;
  IndexBlock indexBlock_;
  std::vector<uint32_t> generatedTriangles_;
};
