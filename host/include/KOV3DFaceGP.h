#pragma once
// Trellis: the geometry of one face: its primitive (packed block) and,
// optionally, a vertex buffer of its own. A surfacic rep with a usable shared
// buffer (3 vertices or more) draws all its faces from that buffer; a face's
// own buffer serves only where the rep has none.
#include <memory>

#include "KOVGraphicPrimitive.h"
#include "KOVVizPrimitive.h"

class KOVVizVertexBuffer;

// Flags of the array constructor.
enum KOVFaceGPFlag : int {
  KOVFaceFloatOffsetIndices = 0x01,  // indices are float offsets (3 x vertex index)
  KOVFaceVertexNormals = 0x04,       // one normal per vertex
  KOVFaceVertexTexCoords = 0x10      // texture coordinates per vertex
};

class KOV3DFaceGP : public KOV3DBoundingGP {
  KOV_DECLARE_CLASS(KOV3DFaceGP)
public:
  // One reference for the caller. The buffer, if any, is held by one reference.
  static KOV3DFaceGP* Create(const KOVPackedBlockContent& block, KOVVizVertexBuffer* ownBuffer = nullptr);
  // A face over a given primitive (null: a face without one), as a host has for
  // blocks it wrote itself.
  static KOV3DFaceGP* Create(std::unique_ptr<KOVVizPrimitive> primitive, KOVVizVertexBuffer* ownBuffer = nullptr);

  // A face built from arrays, which are copied: positions and normals (3 floats
  // a vertex), a triangle list, strips and fans, texture coordinates of the
  // given dimension per vertex (stored as the set named
  // KOVOrbTextureCoordinateSet::s_DefaultTCSet). The last two arguments are
  // reserved and must be null.
  KOV3DFaceGP(const float* positions, int numPositionFloats, const float* normals, int numNormalFloats,
              const int* triangleIndices, int numTriangles, const int* stripIndices, int numStrips,
              const int* stripLengths, const int* fanIndices, int numFans, const int* fanLengths,
              const float* texCoords, int texCoordDimension, int flags, const void* reserved1,
              const void* reserved2);

  KOVVizPrimitive* GetVizPrimitive(int& status) const;
  KOVVizVertexBuffer* GetVertexBuffer() const { return vertexBuffer_; }

  static void* operator new(std::size_t size) { return KOVBaseUnknown::operator new(size); }
  static void operator delete(void* memory) { KOVBaseUnknown::operator delete(memory); }

protected:
  KOV3DFaceGP(std::unique_ptr<KOVVizPrimitive> primitive, KOVVizVertexBuffer* ownBuffer);
  ~KOV3DFaceGP() override;

private:
  std::unique_ptr<KOVVizPrimitive> primitive_;
  KOVVizVertexBuffer* vertexBuffer_ = nullptr;
};
