#include "HostOccurrences.h"

#include <cstring>

#include "KOV3DBagRep.h"
#include "KOVMaterialApplication.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVSurfacicRep.h"
#include "KOVVizVertexBuffer.h"
#include "OrbMaterialApplication.h"

namespace orbtest {

namespace {
uint32_t readUnsigned(const uint8_t* at, std::size_t width) {
  if (width == 1) return *at;
  if (width == 2) {
    uint16_t half;
    std::memcpy(&half, at, 2);
    return half;
  }
  uint32_t word;
  std::memcpy(&word, at, 4);
  return word;
}

std::size_t indexWidth(uint32_t flags) {
  if (flags & KOVBlockIndex32) return 4;
  if (flags & KOVBlockIndex16) return 2;
  return (flags & KOVBlockIndex8) ? 1 : 4;
}

const KOVVizVertexBuffer* bufferOf(const KOV3DFaceGP& face, const KOVSurfacicRep& rep) {
  return face.GetVertexBuffer() ? face.GetVertexBuffer() : rep.GetVertexBuffer();
}

const float* firstSetOf(const KOVVizVertexBuffer& buffer) {
  if (buffer.GetNumberOfTextureCoordinateSets() == 0) return nullptr;
  const KOVOrbTextureCoordinateSet* set = buffer.GetTextureCoordinateSet(0);
  const bool usable = set && set->GetDimension() == 2 && set->GetNumberOfVertices() == buffer.GetNumberOfVertices();
  return usable ? set->GetCoordinates() : nullptr;
}

bool showsMaterial(const KOVMaterialApplication* application) {
  return application && KOVMaterialApplicationOperations::GetImpl(application)->GetGraphicMaterial();
}

// The face's triangles through world; nothing when its block or buffer cannot be read.
std::optional<OccurrenceFace> readFace(const KOVSurfacicRep& rep, int slot, const KOV4x4Matrix& world) {
  const KOV3DFaceGP* gp = rep.GetFaceGP(slot);
  const KOVVizVertexBuffer* buffer = gp ? bufferOf(*gp, rep) : nullptr;
  if (!buffer) return std::nullopt;
  const std::optional<std::vector<uint32_t>> triangles = ListTriangleVertices(*gp);
  if (!triangles || triangles->empty()) return std::nullopt;
  OccurrenceFace face;
  face.vertices = buffer->GetNumberOfVertices();
  const float* positions = buffer->GetVertices();
  const float* texCoords = firstSetOf(*buffer);
  face.corners.reserve(triangles->size());
  for (uint32_t v : *triangles) {
    if (v >= face.vertices) return std::nullopt;
    const float* p = positions + 3 * std::size_t(v);
    face.corners.push_back(world * KOVMathPoint(p[0], p[1], p[2]));
    if (texCoords) face.texCoords.insert(face.texCoords.end(), {texCoords[2 * v], texCoords[2 * v + 1]});
  }
  KOVMaterialApplication* own = nullptr;
  rep.GetFaceMaterialApplication(slot, &own);
  face.application = showsMaterial(own) ? own : rep.GetMaterialApplication();
  if (!showsMaterial(face.application)) face.application = nullptr;
  return face;
}

void flatten(const KOVRep& rep, const KOV4x4Matrix& above, const std::string& path, std::vector<Occurrence>& out) {
  if (rep.IsExcluded()) return;
  if (rep.IsAKindOf(KOV3DBagRep::ClassName())) {
    const auto& bag = static_cast<const KOV3DBagRep&>(rep);
    const KOV4x4Matrix world = bag.GetMatrix() * above;
    for (std::size_t c = 0; c < bag.GetChildren().size(); ++c)
      flatten(*bag.GetChildren()[c], world, path.empty() ? std::to_string(c) : path + "/" + std::to_string(c), out);
    return;
  }
  if (!rep.IsA(KOVSurfacicRep::ClassName())) return;
  const auto& surfacic = static_cast<const KOVSurfacicRep&>(rep);
  Occurrence occurrence{path, {}};
  for (int slot = 0; slot < surfacic.GetNumberOfFaces(); ++slot)
    if (std::optional<OccurrenceFace> face = readFace(surfacic, slot, above)) occurrence.faces.push_back(std::move(*face));
  if (!occurrence.faces.empty()) out.push_back(std::move(occurrence));
}
}  // namespace

std::optional<std::vector<uint32_t>> ListTriangleVertices(const KOV3DFaceGP& face) {
  int status = 0;
  const KOVVizPrimitive* primitive = face.GetVizPrimitive(status);
  if (!primitive || primitive->GetPackedBlockSize() < 4) return std::nullopt;
  const auto* block = static_cast<const uint8_t*>(primitive->GetPackedBlock());
  const std::size_t size = primitive->GetPackedBlockSize();
  const uint32_t flags = readUnsigned(block, 4);
  if ((flags & (KOVBlockStrips | KOVBlockFans)) || !(flags & KOVBlockList)) return std::nullopt;
  const std::size_t at = 4 + ((flags & KOVBlockLongHeader) ? 8 : 0) + ((flags & KOVBlockNormal) ? 12 : 0);
  if (at + 4 > size) return std::nullopt;
  const std::size_t count = 3 * std::size_t(readUnsigned(block + at, 4)), width = indexWidth(flags);
  if (count > (size - at - 4) / width) return std::nullopt;
  std::vector<uint32_t> vertices(count);
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t index = readUnsigned(block + at + 4 + i * width, width);
    vertices[i] = (flags & KOVBlockVertexIndices) ? index : index / 3;
  }
  return vertices;
}

std::vector<Occurrence> FlattenOccurrences(const KOVRep& root) {
  std::vector<Occurrence> occurrences;
  flatten(root, KOV4x4Matrix(), "", occurrences);
  return occurrences;
}

std::size_t TriangleCount(const std::vector<Occurrence>& occurrences) {
  std::size_t triangles = 0;
  for (const Occurrence& occurrence : occurrences)
    for (const OccurrenceFace& face : occurrence.faces) triangles += face.corners.size() / 3;
  return triangles;
}

}  // namespace orbtest
