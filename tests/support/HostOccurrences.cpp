/*
 * Walks a rep tree from its root, carrying the accumulated matrix, the colour override and the
 * path down to each surfacic rep, and turns the rep's faces into world-space triangles. Each
 * face's packed block is decoded into vertex indices, which are then looked up in the vertex
 * buffer. A face that cannot be read is dropped, and a rep left with no faces gives no occurrence.
 * The result points to material applications of the tree without taking a reference, so the tree
 * has to outlive it.
 */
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
// Reads a face's packed block as KOVVizPrimitive.h lays it out; every read is
// checked against the block's size.
class BlockReader {
public:
  BlockReader(const uint8_t* block, std::size_t size) : block_(block), size_(size) {}

  bool Word(uint32_t& word) {
    if (at_ + 4 > size_) return false;
    std::memcpy(&word, block_ + at_, 4);
    at_ += 4;
    return true;
  }
  bool Skip(std::size_t bytes) {
    if (bytes > size_ - at_) return false;
    at_ += bytes;
    return true;
  }
  // A count that the block could not hold is never allocated: in a 40-byte block, which has room
  // for 10 words, a count of 1000 leaves lengths empty and the final comparison returns false. A
  // count of 0 succeeds and reads nothing.
  bool Lengths(uint32_t count, std::vector<uint32_t>& lengths) {
    lengths.resize(count > size_ / 4 ? 0 : count);
    for (uint32_t& length : lengths)
      if (!Word(length)) return false;
    return lengths.size() == count;
  }
  // count indices of the block's width, as vertex indices.
  bool Indices(std::size_t count, uint32_t flags, std::vector<uint32_t>& indices) {
    // The widest flag that is set wins, and a block with no width flag has 4-byte indices.
    const std::size_t width = (flags & KOVBlockIndex32)   ? 4
                              : (flags & KOVBlockIndex16) ? 2
                              : (flags & KOVBlockIndex8)  ? 1
                                                          : 4;
    // Dividing the bytes left, and not multiplying count, keeps a huge count from overflowing past
    // the check.
    if (count > (size_ - at_) / width) return false;
    indices.resize(count);
    for (uint32_t& index : indices) {
      // A 1- or 2-byte index overwrites only part of the word, so the other bytes must already be
      // zero.
      index = 0;
      std::memcpy(&index, block_ + at_, width);
      // Without the flag the block stores positions in the flat coordinate array, three floats a
      // vertex, so a stored 6 means vertex 2.
      if (!(flags & KOVBlockVertexIndices)) index /= 3;
      at_ += width;
    }
    return true;
  }
  bool MoveTo(std::size_t at) {
    if (at > size_) return false;
    at_ = at;
    return true;
  }

private:
  const uint8_t* block_;
  std::size_t size_;
  // Never passes size_, since each method checks before it moves. The subtractions size_ - at_
  // rely on that, as they would wrap around otherwise.
  std::size_t at_ = 0;
};

// Adds up in size_t so that large 32-bit lengths do not wrap where size_t is wider.
std::size_t sum(const std::vector<uint32_t>& lengths) {
  std::size_t total = 0;
  for (uint32_t length : lengths) total += length;
  return total;
}

// Strips keep their order in even triangles and swap the last two corners in
// odd ones; fans turn about their first index.
void appendRuns(const std::vector<uint32_t>& indices, const std::vector<uint32_t>& lengths, bool strips,
                std::vector<uint32_t>& triangles) {
  // p is where the current run starts in indices. A strip a b c d gives (a, b, c) and then (b, d,
  // c); the same run as a fan gives (a, b, c) and (a, c, d). Writing k + 2 < length lets runs
  // shorter than three give nothing, where length - 2 would wrap.
  std::size_t p = 0;
  for (uint32_t length : lengths) {
    for (std::size_t k = 0; k + 2 < length; ++k) {
      const std::size_t odd = k & 1;
      if (strips)
        triangles.insert(triangles.end(), {indices[p + k], indices[p + k + 1 + odd], indices[p + k + 2 - odd]});
      else
        triangles.insert(triangles.end(), {indices[p], indices[p + k + 1], indices[p + k + 2]});
    }
    p += length;
  }
}

// The face's own buffer goes before the rep's. The result is null when neither has one.
const KOVVizVertexBuffer* bufferOf(const KOV3DFaceGP& face, const KOVSurfacicRep& rep) {
  return face.GetVertexBuffer() ? face.GetVertexBuffer() : rep.GetVertexBuffer();
}

// The set must have as many vertices as the buffer, because readFace checks an index against the
// buffer only and then uses it in both.
const float* firstSetOf(const KOVVizVertexBuffer& buffer) {
  if (buffer.GetNumberOfTextureCoordinateSets() == 0) return nullptr;
  const KOVOrbTextureCoordinateSet* set = buffer.GetTextureCoordinateSet(0);
  const bool usable = set && set->GetDimension() == 2 && set->GetNumberOfVertices() == buffer.GetNumberOfVertices();
  return usable ? set->GetCoordinates() : nullptr;
}

// An application without a graphic material counts as none, which lets a face fall back to its
// rep's.
bool showsMaterial(const KOVMaterialApplication* application) {
  return application && KOVMaterialApplicationOperations::GetImpl(application)->GetGraphicMaterial();
}

// Byte 3 of the attribute is its colour code; bytes 4 to 7 hold alpha, blue, green, red.
std::optional<std::array<uint8_t, 4>> explicitColour(const KOVSurfacicRep& rep, int slot) {
  KOVGraphicAttribute attribute;
  if (rep.GetFaceAttribute(slot, &attribute) != S_OK || (attribute.words[0] >> 24) != KOVColorExplicit)
    return std::nullopt;
  // Red is in the top byte: 0xFF8000C0 gives red 255, green 128, blue 0 and alpha 192.
  const uint32_t c = attribute.words[1];
  return std::array<uint8_t, 4>{uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
}

// The face's triangles through world; nothing when its block or buffer cannot be read.
std::optional<OccurrenceFace> readFace(const KOVSurfacicRep& rep, int slot, const KOV4x4Matrix& world,
                                       bool overridden) {
  const KOV3DFaceGP* gp = rep.GetFaceGP(slot);
  const KOVVizVertexBuffer* buffer = gp ? bufferOf(*gp, rep) : nullptr;
  if (!buffer) return std::nullopt;
  const std::optional<std::vector<uint32_t>> triangles = FaceTriangleVertices(*gp);
  if (!triangles || triangles->empty()) return std::nullopt;
  OccurrenceFace face;
  face.vertices = buffer->GetNumberOfVertices();
  const float* positions = buffer->GetVertices();
  const float* texCoords = firstSetOf(*buffer);
  face.corners.reserve(triangles->size());
  for (uint32_t v : *triangles) {
    // One index outside the buffer discards the whole face, and the test comes before the position
    // is read.
    if (v >= face.vertices) return std::nullopt;
    const float* p = positions + 3 * std::size_t(v);
    face.corners.push_back(world * KOVMathPoint(p[0], p[1], p[2]));
    // Added in step with corners, so corner i has its pair at 2 * i and 2 * i + 1.
    if (texCoords) face.texCoords.insert(face.texCoords.end(), {texCoords[2 * v], texCoords[2 * v + 1]});
  }
  KOVMaterialApplication* own = nullptr;
  rep.GetFaceMaterialApplication(slot, &own);
  face.application = showsMaterial(own) ? own : rep.GetMaterialApplication();
  // The rep's application may show no material either, and then the face has none.
  if (!showsMaterial(face.application)) face.application = nullptr;
  if (!overridden) face.colour = explicitColour(rep, slot);
  return face;
}

void flatten(const KOVRep& rep, const KOV4x4Matrix& above, bool overridden, const std::string& path,
             std::vector<Occurrence>& out) {
  // Returning here also leaves out everything below an excluded bag.
  if (rep.IsExcluded()) return;
  // Once set, the override holds for the whole subtree; a rep further down cannot clear it.
  overridden = overridden || rep.HasOverrideColor();
  if (rep.IsAKindOf(KOV3DBagRep::ClassName())) {
    const auto& bag = static_cast<const KOV3DBagRep&>(rep);
    // The order of the factors matters: swapped, they would place children wrongly as soon as
    // rotations and translations are mixed.
    const KOV4x4Matrix world = bag.GetMatrix() * above;
    // The root's path is empty, so its children are "0", "1" and so on without a leading slash,
    // and child 2 of child 0 is "0/2". A root that is itself a surfacic rep keeps the empty path.
    for (std::size_t c = 0; c < bag.GetChildren().size(); ++c)
      flatten(*bag.GetChildren()[c], world, overridden,
              path.empty() ? std::to_string(c) : path + "/" + std::to_string(c), out);
    return;
  }
  if (!rep.IsA(KOVSurfacicRep::ClassName())) return;
  const auto& surfacic = static_cast<const KOVSurfacicRep&>(rep);
  Occurrence occurrence{path, {}};
  for (int slot = 0; slot < surfacic.GetNumberOfFaces(); ++slot)
    if (std::optional<OccurrenceFace> face = readFace(surfacic, slot, above, overridden))
      occurrence.faces.push_back(std::move(*face));
  if (!occurrence.faces.empty()) out.push_back(std::move(occurrence));
}
}  // namespace

std::optional<std::vector<uint32_t>> FaceTriangleVertices(const KOV3DFaceGP& face) {
  int status = 0;
  const KOVVizPrimitive* primitive = face.GetVizPrimitive(status);
  if (!primitive) return std::nullopt;
  BlockReader reader(static_cast<const uint8_t*>(primitive->GetPackedBlock()), primitive->GetPackedBlockSize());
  uint32_t flags = 0, numTriangles = 0, numStrips = 0, numFans = 0, fanOffset = 0;
  if (!reader.Word(flags)) return std::nullopt;
  const bool list = flags & KOVBlockList, strips = flags & KOVBlockStrips, fans = flags & KOVBlockFans;
  std::vector<uint32_t> stripLengths, fanLengths, triangles, stripIndices, fanIndices;
  // The reads follow the layout of the block, each starting where the last one ended, so their
  // order cannot change. The first failure stops the chain. Counts of absent sections stay 0 and
  // their reads take nothing. fanOffset is present only when there are both strips and fans, and
  // it counts from the start of the block.
  const bool read =
      reader.Skip((flags & KOVBlockLongHeader) ? 8 : 0) && reader.Skip((flags & KOVBlockNormal) ? 12 : 0) &&
      (!list || reader.Word(numTriangles)) && (!strips || reader.Word(numStrips)) && (!fans || reader.Word(numFans)) &&
      (!(strips && fans) || reader.Word(fanOffset)) && reader.Lengths(numStrips, stripLengths) &&
      reader.Lengths(numFans, fanLengths) && reader.Indices(3 * std::size_t(numTriangles), flags, triangles) &&
      reader.Indices(sum(stripLengths), flags, stripIndices) && (!(strips && fans) || reader.MoveTo(fanOffset)) &&
      reader.Indices(sum(fanLengths), flags, fanIndices);
  if (!read) return std::nullopt;
  // triangles already holds the list section, so strips and then fans are added behind it.
  appendRuns(stripIndices, stripLengths, true, triangles);
  appendRuns(fanIndices, fanLengths, false, triangles);
  return triangles;
}

std::vector<Occurrence> FlattenOccurrences(const KOVRep& root) {
  std::vector<Occurrence> occurrences;
  flatten(root, KOV4x4Matrix(), false, "", occurrences);
  return occurrences;
}

// A rep reached by two paths is two occurrences, so its triangles count twice.
std::size_t TriangleCount(const std::vector<Occurrence>& occurrences) {
  std::size_t triangles = 0;
  for (const Occurrence& occurrence : occurrences)
    for (const OccurrenceFace& face : occurrence.faces) triangles += face.corners.size() / 3;
  return triangles;
}

}  // namespace orbtest
