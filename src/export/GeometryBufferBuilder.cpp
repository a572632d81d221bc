#include <algorithm>
#include <string>

#include "FaceProxy.h"
#include "IndexBlock.h"
#include "IndexRemapper.h"
#include "SurfacicTranslator.h"
#include "TexCoordSetProxy.h"
#include "VertexBufferProxy.h"

namespace {
constexpr float kMillimetresToMetres = 0.001f;
constexpr float kDefaultNormal[3] = {0, 0, 1};

// A face with a single normal owns its vertices; other faces share those of their buffer.
const void* vertexSourceOf(const FaceProxy& face, const VertexBufferProxy& vb) {
  return face.getSingleNormal() ? static_cast<const void*>(face.get()) : static_cast<const void*>(vb.get());
}

// What the copy loops read of the face that recorded a run of new indices.
struct FaceRun {
  explicit FaceRun(const FaceProxy* runFace) : face(runFace) {
    if (!face) {
      ReportTranslatorCheck("face", 292);
      return;
    }
    const VertexBufferProxy* buffer = face->getVertexBuffer();
    if (!(buffer && buffer->isValid())) {
      ReportTranslatorCheck("vb && vb->isValid()", 293);
      return;
    }
    vb = buffer;
    numVertices = vb->getNumVertices();
  }

  const FaceProxy* face;
  const VertexBufferProxy* vb = nullptr;  // null when the face cannot be read
  uint64_t numVertices = 0;
};

// Calls visit (new index, vertex index, run) for every new index whose vertex
// can be read. New indices are handed out face by face, so they come in runs
// that share a face: each run is made once, by makeRun (face). A vertex that
// cannot be read is reported and skipped.
template <class MakeRun, class Visit>
void forEachNewVertex(const IndexRemapper& remapper, MakeRun makeRun, Visit visit) {
  const std::vector<IndexRemapper::OldIndex>& entries = remapper.GetNewToOldIndices();
  const int32_t count = remapper.GetNumNewIndices();
  for (int32_t begin = 0, end = 0; begin < count; begin = end) {
    const FaceProxy* face = entries[begin].face;
    while (end < count && entries[end].face == face) ++end;
    const auto run = makeRun(face);
    if (!run.vb) continue;
    for (int32_t n = begin; n < end; ++n) {
      const uint32_t i = entries[n].vertexIndex;
      if (i >= run.numVertices) [[unlikely]] {
        ReportTranslatorCheck("originalIndex < vb->getNumVertices()", 294);
        continue;
      }
      visit(n, i, run);
    }
  }
}

struct VertexRun : FaceRun {
  explicit VertexRun(const FaceProxy* runFace) : FaceRun(runFace) {
    if (!vb) return;
    vertices = vb->getVertices();
    normals = vb->getNormals();
    numNormals = normals ? vb->getNumNormals() : 0;
    singleNormal = face->getSingleNormal();
  }

  // The face's single normal, else the buffer's normal of vertex i, else +Z.
  const float* normalOf(uint32_t i) const {
    if (singleNormal) return singleNormal;
    return i < numNormals ? normals + 3 * uint64_t{i} : kDefaultNormal;
  }

  const float* vertices = nullptr;
  const float* normals = nullptr;
  uint64_t numNormals = 0;
  const float* singleNormal = nullptr;
};

// Brings list to at floats, zeros standing in for the vertices before that
// could not be read. Lists are filled in new-index order into room reserved
// once, so that every float is written once.
void padTo(std::vector<float>& list, std::size_t at) {
  if (list.size() < at) [[unlikely]]
    list.resize(at);
}

void copyPositionsAndNormals(const IndexRemapper& remapper, GeometryBuffer& buffer) {
  const std::size_t numFloats = 3 * std::size_t(remapper.GetNumNewIndices());
  std::vector<float>& positions = buffer.positions;
  std::vector<float>& normals = buffer.normals;
  positions.reserve(numFloats);
  normals.reserve(numFloats);
  forEachNewVertex(
      remapper, [](const FaceProxy* face) { return VertexRun(face); },
      [&](int32_t n, uint32_t i, const VertexRun& run) {
        const float* position = run.vertices + 3 * uint64_t{i};
        const float* normal = run.normalOf(i);
        padTo(positions, 3 * std::size_t(n));
        padTo(normals, 3 * std::size_t(n));
        for (int c = 0; c < 3; ++c) {
          positions.push_back(position[c] * kMillimetresToMetres);
          normals.push_back(normal[c]);
        }
      });
  positions.resize(numFloats);
  normals.resize(numFloats);
}

struct TexCoordRun : FaceRun {
  TexCoordRun(const FaceProxy* runFace, const std::string& setName) : FaceRun(runFace) {
    const TexCoordSetProxy* set = vb ? vb->findTexCoordSet(setName) : nullptr;
    if (!set || !set->isValid()) return;
    coordinates = set->getCoordinates();
    dimension = set->getDimension();
    numCoordinates = set->getNumVertices();
  }

  const float* coordinates = nullptr;
  uint64_t dimension = 0;
  uint64_t numCoordinates = 0;
};

TriangleCursor remapFace(const FaceProxy& face, TriangleCursor cursor, IndexRemapper& remapper) {
  const IndexBlock& block = *face.getIndexBlock();
  const bool vertexIndices = face.hasVertexIndices();
  switch (block.indexWidth) {
    case IndexWidth8: return RemapIndexBlock<uint8_t>(block, vertexIndices, cursor, remapper);
    case IndexWidth16: return RemapIndexBlock<uint16_t>(block, vertexIndices, cursor, remapper);
    case IndexWidth32: return RemapIndexBlock<uint32_t>(block, vertexIndices, cursor, remapper);
    default: return cursor;
  }
}

uint64_t numUVSetsOf(const FaceGroup& group) {
  if (!group.uvSet1Name.empty()) return 2;
  return group.uvSet0Name.empty() ? 0 : 1;
}
}  // namespace

void GatherTexCoords(const std::string& setName, const IndexRemapper& remapper, std::vector<float>& output) {
  const std::size_t start = output.size(), count = 2 * std::size_t(remapper.GetNumNewIndices());
  output.reserve(start + count);
  forEachNewVertex(
      remapper, [&setName](const FaceProxy* face) { return TexCoordRun(face, setName); },
      [&output, start](int32_t n, uint32_t i, const TexCoordRun& run) {
        if (i >= run.numCoordinates) return;
        const float* uv = run.coordinates + i * run.dimension;
        padTo(output, start + 2 * std::size_t(n));
        output.push_back(uv[0]);
        output.push_back(uv[1]);
      });
  output.resize(start + count);
}

GeometryBuffer SurfacicTranslator::BuildGeometryBuffer(const FaceGroup& group) {
  IndexRemapper remapper(group.numTriangles);
  for (const FaceProxy* face : group.faces) {
    const VertexBufferProxy* vb = face->getVertexBuffer();
    if (!vb) {
      ReportTranslatorCheck("vb", 236);
      continue;
    }
    remapper.AddVertexSource(vertexSourceOf(*face, *vb), vb->getNumVertices());
  }
  remapper.Reset();

  GeometryBuffer buffer;
  buffer.indices.assign(3 * group.numTriangles, 0);
  TriangleCursor cursor{buffer.indices.data(), buffer.indices.data() + buffer.indices.size()};
  for (const FaceProxy* face : group.faces) {
    const VertexBufferProxy* vb = face->getVertexBuffer();
    if (vb && remapper.SetCurrentFace(face, vertexSourceOf(*face, *vb))) cursor = remapFace(*face, cursor, remapper);
  }
  // Dropped triangles leave no entries behind.
  buffer.indices.resize(static_cast<std::size_t>(cursor.next - buffer.indices.data()));

  buffer.numUVSets = numUVSetsOf(group);
  if (group.numTriangles == 0) ReportTranslatorCheck("numTriangles > 0", 276);
  if (remapper.GetNumNewIndices() == 0) ReportTranslatorCheck("numNewIndices", 277);

  const std::size_t numVertices = static_cast<std::size_t>(remapper.GetNumNewIndices());
  copyPositionsAndNormals(remapper, buffer);

  buffer.texCoords.reserve(2 * buffer.numUVSets * numVertices);
  if (!group.uvSet0Name.empty()) GatherTexCoords(group.uvSet0Name, remapper, buffer.texCoords);
  if (!group.uvSet1Name.empty()) {
    // Without a set of its own the application reads the external set too.
    if (group.uvSet0Name.empty()) GatherTexCoords(group.uvSet1Name, remapper, buffer.texCoords);
    GatherTexCoords(group.uvSet1Name, remapper, buffer.texCoords);
  }
  return buffer;
}
