#pragma once
// Turns one occurrence of a surfacic rep into the content of its mesh node:
// primitives grouped by material application or face colour, geometry shared
// through the document's geometry cache, materials, inclusion and transform.
//
// The translator holds no data: what outlives a call is what it writes into the
// mesh node and the document.
//
// Its steps are in files of their own: the occurrence, its face groups and
// their materials in SurfacicTranslator.cpp; a group's geometry buffer, with the
// index remapping, in GeometryBufferBuilder.cpp; generated texture coordinates
// in TexCoordGenerator.cpp.
#include <cstdint>
#include <map>

#include "FaceGroup.h"
#include "GeometryBuffer.h"

class OrbSGObserver;
struct OrbSGOccurrenceNode;
struct OrbSGAttributesFeature;
struct OrbMappingOperatorInfo;
class KOVSurfacicRep;
class OrbMaterialApplication;
class ExportDocument;
class ExportMeshNode;
class MaterialApplicationProxy;
class RepProxy;

// Primitive index in the mesh node -> the application of its group; colour
// groups have no entry.
using PrimitiveApplicationMap = std::map<uint64_t, OrbMaterialApplication*>;

class SurfacicTranslator {
public:
  // Called inside the host dispatch with the notification flags unchanged and
  // the mesh node just created for this occurrence.
  static void TranslateOccurrence(OrbSGObserver* observer, OrbSGOccurrenceNode* node, uint32_t flags,
                                  KOVSurfacicRep* rep, ExportDocument& document, ExportMeshNode& meshNode);

  // Registers the primitives of rep in meshNode, building their buffers into the
  // geometry cache unless an earlier occurrence did, and sets the node's geometry
  // hash. attributes may be null; its override colour, when it has one, colours
  // every primitive without entering the hash.
  static PrimitiveApplicationMap TranslateGeometry(const RepProxy& rep, const MaterialApplicationProxy& inherited,
                                                   ExportMeshNode& meshNode, ExportDocument& document,
                                                   const OrbSGAttributesFeature* attributes);

  // Groups the faces of rep by the application each one shows (its own or the
  // inherited one, by priority) or, without one, by face colour. Every
  // application group reads at least one texture-coordinate set.
  static FaceGroupMap GroupFaces(const RepProxy& rep, const MaterialApplicationProxy& inherited);

  // Combines the groups' face hashes with their applications or colours, in key order; 0 for no group.
  static uint64_t ComputeGeometryHash(const FaceGroupMap& groups);

  // An indexed triangle list over the group's used vertices: positions in
  // metres, one normal per vertex, and the group's texture-coordinate sets.
  static GeometryBuffer BuildGeometryBuffer(const FaceGroup& group);

  // Bakes a projecting mapping into texCoords (2 floats per vertex, written for
  // every vertex and nowhere else) from positions in metres and their normals;
  // normals holds as many vertices as positions.
  static void GenerateTexCoords(const OrbMappingOperatorInfo& mapping, const float* positions, int vertexCount,
                                const float* normals, int normalCount, float* texCoords);
};

// Reports a failed translator check under the translator's unit. The line is
// the fixed number under which that check is known to whoever reads the reports.
void ReportTranslatorCheck(const char* condition, int line);
