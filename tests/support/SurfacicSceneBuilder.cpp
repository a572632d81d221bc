/*
 * Assembles a surfacic rep through chained calls, each of which changes the one rep the builder
 * holds and returns the builder. Faces take slots in the order of the calls, and Application
 * applies to the slot added last, so it has to follow its Face.
 */
#include "SurfacicSceneBuilder.h"

#include "KOV3DFaceGP.h"

namespace orbtest {

HostRef<KOVVizVertexBuffer> MakeVertexBuffer(unsigned numVertices, bool withNormals) {
  std::vector<float> vertices, normals;
  for (unsigned i = 0; i < numVertices; ++i) {
    vertices.insert(vertices.end(), {float(i), 2.0f * i, 3.0f * i});
    if (withNormals) normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
  }
  return HostRef<KOVVizVertexBuffer>(KOVVizVertexBuffer::Create(std::move(vertices), std::move(normals)));
}

// HostRef adds no reference of its own: it takes over the one from CreateRep and releases it with
// the builder.
SurfacicRepBuilder::SurfacicRepBuilder() : rep_(KOVSurfacicRep::CreateRep()) {}

SurfacicRepBuilder& SurfacicRepBuilder::SharedBuffer(KOVVizVertexBuffer* buffer) {
  rep_->SetVertexBuffer(buffer);
  return *this;
}

SurfacicRepBuilder& SurfacicRepBuilder::Face(const KOVPackedBlockContent& block, KOVVizVertexBuffer* ownBuffer,
                                             std::optional<KOVGraphicAttribute> attribute) {
  return Face(std::make_unique<KOVVizPrimitive>(block), ownBuffer, attribute);
}

SurfacicRepBuilder& SurfacicRepBuilder::Face(std::unique_ptr<KOVVizPrimitive> primitive,
                                             KOVVizVertexBuffer* ownBuffer,
                                             std::optional<KOVGraphicAttribute> attribute) {
  rep_->AddFaceGP(KOV3DFaceGP::Create(std::move(primitive), ownBuffer),
                  attribute ? new KOVGraphicAttribute(*attribute) : nullptr);
  return *this;
}

SurfacicRepBuilder& SurfacicRepBuilder::EmptySlot() {
  rep_->AddEmptyFaceSlot();
  return *this;
}

SurfacicRepBuilder& SurfacicRepBuilder::Application(const KOVMaterialApplication& application) {
  // Slots count from 0, so with three of them this is slot 2. At least one must exist, or the
  // index would be -1.
  rep_->SetFaceMaterialApplication(rep_->GetNumberOfFaces() - 1, &application);
  return *this;
}

}  // namespace orbtest
