/*
 * Converts the triangle primitives of each glTF mesh into host surface reps, gathered in one bag
 * rep per mesh. ConvertMeshes asks a shared geometry budget about each primitive, and
 * ConvertPrimitive reads its data, forms a plain triangle list, drops triangles with nonexistent
 * vertices, makes flat normals if none were read and builds the rep. The order matters: later
 * steps index the positions without checking, and vertex numbers become float offsets only at the
 * end. Materials have to be converted before meshes, because the reps are pointed at the finished
 * material applications.
 */
#include "ImportMeshes.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "ImportAccessors.h"
#include "ImportContext.h"
#include "ImportFaceGP.h"
#include "ImportGeometryBudget.h"
#include "ImportMessages.h"
#include "KOV3DBagRep.h"
#include "KOVSurfacicRep.h"

ImportFaceGP::~ImportFaceGP() = default;

namespace {
// The first flag goes with ConvertPrimitive multiplying every index by 3; change one only together
// with the other.
constexpr int kFaceFlags = KOVFaceFloatOffsetIndices | KOVFaceVertexNormals | KOVFaceVertexTexCoords;

// Returns null for an absent attribute; otherwise the pointer leads into the primitive's own map
// and is valid only as long as that is.
const int* findAttribute(const tinygltf::Primitive& primitive, const char* name) {
  const auto it = primitive.attributes.find(name);
  return it == primitive.attributes.end() ? nullptr : &it->second;
}

// The range check comes first because accessor numbers are read from the document and may be
// negative or too large. A type of 0 accepts every element type.
bool isAccessorOf(const tinygltf::Model& model, int accessorIndex, int componentType, int type) {
  if (accessorIndex < 0 || static_cast<std::size_t>(accessorIndex) >= model.accessors.size()) return false;
  const tinygltf::Accessor& accessor = model.accessors[accessorIndex];
  return accessor.componentType == componentType && (type == 0 || accessor.type == type);
}

// Floats, or the integers of quantized geometry (normalized or not), which the
// node matrices above scale back.
bool readPositions(std::vector<float>& positions, const tinygltf::Primitive& primitive,
                   const tinygltf::Model& model) {
  const int* accessor = findAttribute(primitive, "POSITION");
  if (!accessor) return false;
  const auto vec3Of = [&](int componentType) {
    return isAccessorOf(model, *accessor, componentType, TINYGLTF_TYPE_VEC3);
  };
  const bool readable = vec3Of(TINYGLTF_COMPONENT_TYPE_FLOAT) || vec3Of(TINYGLTF_COMPONENT_TYPE_BYTE) ||
                        vec3Of(TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) || vec3Of(TINYGLTF_COMPONENT_TYPE_SHORT) ||
                        vec3Of(TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
  // The limit counts floats, not vertices, because the host face takes the number of floats as an
  // int. The component type is checked before anything is read.
  return readable && ReadFloatAccessor(positions, *accessor, model) && positions.size() <= INT_MAX;
}

// glTF allows only unsigned component types for indices, so signed and float accessors are refused
// before reading.
bool readIndices(std::vector<int>& indices, int accessorIndex, const tinygltf::Model& model) {
  const bool unsignedType = isAccessorOf(model, accessorIndex, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, 0) ||
                            isAccessorOf(model, accessorIndex, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 0) ||
                            isAccessorOf(model, accessorIndex, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, 0);
  return unsignedType && ReadIntAccessor(indices, accessorIndex, model);
}

// Reads an optional attribute; one that cannot be read leaves the list empty.
void readAttribute(std::vector<float>& values, const tinygltf::Primitive& primitive, const char* name,
                   const tinygltf::Model& model) {
  if (const int* accessor = findAttribute(primitive, name)) ReadFloatAccessor(values, *accessor, model);
}

// Points and the line modes are refused; ToTriangleList relies on this and treats whatever is
// neither a list nor a fan as a strip.
bool isTriangleMode(int mode) {
  return mode == TINYGLTF_MODE_TRIANGLES || mode == TINYGLTF_MODE_TRIANGLE_STRIP || mode == TINYGLTF_MODE_TRIANGLE_FAN;
}

bool hasVertexColors(const tinygltf::Model& model) {
  for (const tinygltf::Mesh& mesh : model.meshes)
    for (const tinygltf::Primitive& primitive : mesh.primitives)
      if (findAttribute(primitive, "COLOR_0")) return true;
  return false;
}

// Stands in for missing indices: a count of 4 gives 0, 1, 2, 3.
std::vector<int> sequentialIndices(std::size_t count) {
  std::vector<int> indices(count);
  for (std::size_t k = 0; k < count; ++k) indices[k] = static_cast<int>(k);
  return indices;
}

// Calls visit on every element, in blocks of a fixed length, which the
// optimiser turns into vector code; a loop of unknown length it leaves scalar.
template <class Value, class Visit>
void visitInBlocks(Value* values, std::size_t count, Visit visit) {
  constexpr std::size_t kBlock = 16;
  std::size_t i = 0;
  // With 35 elements, two full blocks cover the first 32 and the loop below visits the last 3. The
  // visitor is given the element itself, so it may change it in place.
  for (; i + kBlock <= count; i += kBlock)
    for (std::size_t k = 0; k < kBlock; ++k) visit(values[i + k]);
  for (; i < count; ++i) visit(values[i]);
}

KOVGraphicAttribute* newFaceAttribute(bool doubleSided) {
  auto* attribute = new KOVGraphicAttribute();
  uint32_t& flags = attribute->words[0];
  // Replaces the top byte and keeps the lower 24 bits as the constructor set them.
  flags = (flags & 0x00ffffffu) | 0xff000000u;
  attribute->words[1] = 0xff8040ffu;
  // Double-sided faces have bit 0x20 set and 0x10 cleared; single-sided ones have both set. Both
  // bits are written in either case, so the result does not depend on their earlier state.
  flags = doubleSided ? ((flags | 0x20u) & ~0x10u) : (flags | 0x30u);
  return attribute;
}

// Centres the sphere on the bounding box of the vertices. The positions must not be empty, or the
// box would keep its inverted starting limits; ConvertPrimitive ensures this by returning when no
// triangles are left.
KOV3DBoundingSphere boundingSphere(const std::vector<float>& positions) {
  constexpr float largest = 3.4028235e38f;
  float low[3] = {largest, largest, largest}, high[3] = {-largest, -largest, -largest};
  for (std::size_t i = 0; i + 2 < positions.size(); i += 3)
    for (int axis = 0; axis < 3; ++axis) {
      const float v = positions[i + axis];
      low[axis] = std::min(low[axis], v);
      high[axis] = std::max(high[axis], v);
    }
  const KOVMathPointf centre((low[0] + high[0]) * 0.5f, (low[1] + high[1]) * 0.5f, (low[2] + high[2]) * 0.5f);
  return KOV3DBoundingSphere(centre, KOVMathVectorf(high[0] - low[0], high[1] - low[1], high[2] - low[2]).Norm(), 0);
}

KOVMathVectorf faceNormal(const float* a, const float* b, const float* c) {
  const KOVMathVectorf u(b[0] - a[0], b[1] - a[1], b[2] - a[2]), v(c[0] - a[0], c[1] - a[1], c[2] - a[2]);
  // The cross product of two edges, which points to the side from which the corners run
  // counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
  const KOVMathVectorf n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
  const float length = n.Norm();
  // A triangle without area has a zero cross product, which is returned as it is to avoid dividing
  // by zero.
  return length > 0 ? n * (1 / length) : n;
}
}  // namespace

// Takes the list by value, so that a plain triangle list can be trimmed and returned without
// building a second one.
std::vector<int> ToTriangleList(std::vector<int> vertexIndices, int mode) {
  const std::size_t n = vertexIndices.size();
  if (mode == TINYGLTF_MODE_TRIANGLES) {
    // Cuts off an incomplete last triangle: 7 indices become 6.
    vertexIndices.resize(n / 3 * 3);
    return vertexIndices;
  }
  std::vector<int> triangles;
  // Also protects the reserve below, where n - 2 would wrap around to a huge unsigned number.
  if (n < 3) return triangles;
  triangles.reserve(3 * (n - 2));
  for (std::size_t i = 0; i + 2 < n; ++i) {
    // Indices 0 1 2 3 become (1,2,0) (2,3,0) as a fan and (0,1,2) (2,1,3) as a strip. Every second
    // strip triangle swaps its first two corners, since a strip alternates its winding and the
    // face would otherwise point backwards.
    if (mode == TINYGLTF_MODE_TRIANGLE_FAN)
      triangles.insert(triangles.end(), {vertexIndices[i + 1], vertexIndices[i + 2], vertexIndices[0]});
    else if (i % 2 == 0)
      triangles.insert(triangles.end(), {vertexIndices[i], vertexIndices[i + 1], vertexIndices[i + 2]});
    else
      triangles.insert(triangles.end(), {vertexIndices[i + 1], vertexIndices[i], vertexIndices[i + 2]});
  }
  return triangles;
}

// Removes triangles that have a corner outside the vertex list, keeps the others in order and
// returns how many went. With 4 vertices, (0,1,2) (2,1,4) loses its second triangle and the result
// is 1.
std::size_t DropTrianglesOutside(std::vector<int>& triangles, std::size_t vertexCount) {
  const auto inside = [vertexCount](int v) { return v >= 0 && static_cast<std::size_t>(v) < vertexCount; };
  // Negative indices read as unsigned lie beyond every vertex count; one pass
  // without early exit finds the largest.
  uint32_t largest = 0;
  visitInBlocks(triangles.data(), triangles.size(),
                [&largest](int v) { largest = std::max(largest, static_cast<uint32_t>(v)); });
  // The usual case, where nothing needs moving. An index of -1 reads as 4294967295 and fails the
  // first test.
  if (largest <= INT_MAX && largest < vertexCount) return 0;
  std::size_t kept = 0;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    if (!inside(triangles[t]) || !inside(triangles[t + 1]) || !inside(triangles[t + 2])) continue;
    // Compacting in place works because kept never overtakes t, so only triangles already examined
    // are overwritten.
    for (int corner = 0; corner < 3; ++corner) triangles[kept + corner] = triangles[t + corner];
    kept += 3;
  }
  const std::size_t dropped = (triangles.size() - kept) / 3;
  triangles.resize(kept);
  return dropped;
}

// Gives each triangle corner a vertex of its own, because neighbouring triangles with flat normals
// cannot share one. Two triangles over 4 vertices become 6 vertices with indices 0 to 5. The
// indices must still be vertex numbers and within range, so this runs after DropTrianglesOutside
// and before the multiplication by 3.
void UnshareWithFlatNormals(std::vector<int>& triangles, std::vector<float>& positions, std::vector<float>& normals,
                            std::vector<float>& texCoords0) {
  // Texture coordinates are unshared only if there is exactly one pair per vertex, as they are
  // read with the same index as the positions.
  const bool withTexCoords = texCoords0.size() / 2 == positions.size() / 3 && !texCoords0.empty();
  std::vector<float> flatPositions, flatNormals, flatTexCoords;
  flatPositions.reserve(3 * triangles.size());
  flatNormals.reserve(3 * triangles.size());
  if (withTexCoords) flatTexCoords.reserve(2 * triangles.size());
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const float* corners[3];
    // These pointers lead into the old positions, so the new vertices are collected in separate
    // lists and swapped in after the loop.
    for (int c = 0; c < 3; ++c) corners[c] = &positions[3 * static_cast<std::size_t>(triangles[t + c])];
    const KOVMathVectorf n = faceNormal(corners[0], corners[1], corners[2]);
    for (int c = 0; c < 3; ++c) {
      flatPositions.insert(flatPositions.end(), corners[c], corners[c] + 3);
      flatNormals.insert(flatNormals.end(), {n.x, n.y, n.z});
      if (withTexCoords) {
        const float* uv = &texCoords0[2 * static_cast<std::size_t>(triangles[t + c])];
        flatTexCoords.insert(flatTexCoords.end(), uv, uv + 2);
      }
    }
  }
  triangles = sequentialIndices(triangles.size());
  positions.swap(flatPositions);
  normals.swap(flatNormals);
  if (withTexCoords) texCoords0.swap(flatTexCoords);
}

// Expects indices that are already float offsets. The caller owns a reference to the returned rep
// and has to release it.
KOVSurfacicRep* CreateSurfacicRep(const std::vector<int>& indices, const std::vector<float>& positions,
                                  std::vector<float>& normals, const std::vector<float>& texCoords0, bool doubleSided) {
  KOVSurfacicRep* rep = KOVSurfacicRep::CreateRep();
  rep->SetBoundingSphere(boundingSphere(positions));
  if (normals.size() != positions.size()) {
    ImportWarning("OrbGltfReader Warning: No matching normal data; rebuilding !!TODO: compute proper normals");
    normals.resize(positions.size());
  }
  const float* texCoords = nullptr;
  if (!texCoords0.empty()) {
    // Compares vertices with pairs: 12 position floats need 8 texture floats. On a mismatch the
    // face is built without texture coordinates.
    if (positions.size() / 3 != texCoords0.size() / 2)
      ImportError("OrbGltfReader Error: number of UVs do not match!");
    else
      texCoords = texCoords0.data();
  }
  const int zero = 0;
  // Positions and normals are counted in floats but the indices in triangles. ConvertPrimitive has
  // checked that the float count fits an int.
  KOV3DFaceGP* face = new ImportFaceGP(positions.data(), static_cast<int>(positions.size()), normals.data(),
                                       static_cast<int>(normals.size()), indices.data(),
                                       static_cast<int>(indices.size() / 3), nullptr, 0, &zero, nullptr, 0, &zero,
                                       texCoords, 2, kFaceFlags, nullptr, nullptr);
  rep->AddFaceGP(face, newFaceAttribute(doubleSided));
  return rep;
}

void ImportContext::ConvertMeshes(const tinygltf::Model& model) {
  ImportProgress("Converting %zd Meshes:\n", model.meshes.size());
  // Host faces have no vertex colours; said once, not for every primitive.
  if (hasVertexColors(model))
    ImportWarning("OrbGltfReader Warning: The file has vertex colours (COLOR_0), which are not imported\n");
  meshReps.reserve(model.meshes.size());
  // One budget serves the whole model, so it has to be created outside the loops.
  GeometryBudget budget(model);
  for (std::size_t i = 0; i < model.meshes.size(); ++i) {
    const tinygltf::Mesh& mesh = model.meshes[i];
    ImportProgress("   Processing Mesh %d: '%s'; %zd Primitives\n", static_cast<int>(i), mesh.name.c_str(),
                   mesh.primitives.size());
    // Every mesh gets a rep, even if none of its primitives is converted, because nodes look
    // meshes up by their glTF index. The list keeps its reference until ReleaseAll.
    meshReps.push_back(KOV3DBagRep::CreateRep());
    for (std::size_t p = 0; p < mesh.primitives.size(); ++p)
      if (budget.Admits(mesh.primitives[p], model, i, p))
        ConvertPrimitive(meshReps.back(), static_cast<int>(p), mesh.primitives[p], model);
  }
}

void ImportContext::ConvertPrimitive(KOV3DBagRep* meshRep, int primitiveIndex, const tinygltf::Primitive& primitive,
                                     const tinygltf::Model& model) {
  if (!isTriangleMode(primitive.mode)) {
    ImportWarning("OrbGltfReader Warning: Primitive %d has mode %d; only triangles are imported\n", primitiveIndex,
                  primitive.mode);
    return;
  }
  std::vector<int> indices;
  std::vector<float> positions, normals, texCoords0, texCoords1;
  // A negative accessor number means that the primitive has no indices, which is valid; only
  // indices that are named but unreadable rule it out.
  if (primitive.indices >= 0 && !readIndices(indices, primitive.indices, model)) {
    ImportWarning("OrbGltfReader Warning: Primitive %d has no usable indices (unsigned byte, short or int); "
                  "skipped\n", primitiveIndex);
    return;
  }
  if (!readPositions(positions, primitive, model)) {
    ImportWarning("OrbGltfReader Warning: Primitive %d has no usable POSITION (float, byte or short VEC3); "
                  "skipped\n", primitiveIndex);
    return;
  }
  readAttribute(normals, primitive, "NORMAL", model);
  readAttribute(texCoords0, primitive, "TEXCOORD_0", model);
  if (findAttribute(primitive, "TEXCOORD_1")) {
    readAttribute(texCoords1, primitive, "TEXCOORD_1", model);
    ImportWarning("OrbGltfReader Warning: Primitive contains TEXCOORD_1 which is not yet supported on import.\n");
  }
  ImportProgress("     Processing Primitive %d (%zd Triangles; %zd Vertices; %zd Normals; %zd UVs):\n", primitiveIndex,
                 indices.size() / 3, positions.size() / 3, normals.size() / 3, texCoords0.size() / 2);

  const std::size_t vertexCount = positions.size() / 3;
  // The indices are moved, not copied, and must not be used after this.
  std::vector<int> triangles = ToTriangleList(
      primitive.indices >= 0 ? std::move(indices) : sequentialIndices(vertexCount), primitive.mode);
  if (const std::size_t dropped = DropTrianglesOutside(triangles, vertexCount))
    ImportWarning("OrbGltfReader Warning: Primitive %d: %zd triangles name vertices beyond its %zd; dropped\n",
                  primitiveIndex, dropped, vertexCount);
  // Tested after the drop, which may have removed every triangle.
  if (triangles.empty()) {
    ImportWarning("OrbGltfReader Warning: Primitive %d has no triangles; skipped\n", primitiveIndex);
    return;
  }
  // Normals that are absent or could not be read both arrive here as an empty list.
  if (normals.empty()) UnshareWithFlatNormals(triangles, positions, normals, texCoords0);
  // Checked again because unsharing can enlarge the positions: 1000 vertices used by 2000
  // triangles become 6000. The limit also keeps the multiplication below from overflowing, since
  // three times a valid vertex number is less than the number of position floats.
  if (positions.size() > INT_MAX) {
    ImportWarning("OrbGltfReader Warning: Primitive %d is too large for a host face; skipped\n", primitiveIndex);
    return;
  }
  // Turns vertex numbers into offsets into the float array, so vertex 5 becomes 15. From here on
  // the list can no longer index vertices.
  visitInBlocks(triangles.data(), triangles.size(), [](int& index) { index *= 3; });

  const bool hasMaterial = primitive.material >= 0;
  // Both lists are checked because the flag below is read from the model and the application from
  // the context.
  const bool materialExists = hasMaterial && static_cast<std::size_t>(primitive.material) < model.materials.size() &&
                              static_cast<std::size_t>(primitive.material) < materialApplications.size();
  if (hasMaterial && !materialExists)
    ImportWarning("OrbGltfReader Warning: Primitive %d names material %d, which does not exist\n", primitiveIndex,
                  primitive.material);
  // Without an existing material the face is shown from both sides.
  const bool doubleSided = materialExists ? model.materials[primitive.material].doubleSided : true;
  KOVSurfacicRep* rep = CreateSurfacicRep(triangles, positions, normals, texCoords0, doubleSided);
  // Hands over the address of a list element, so materialApplications must not be resized after
  // this.
  if (materialExists) rep->SetMaterialApplication(&materialApplications[primitive.material]);
  meshRep->AddLeafChild(rep);
  // The mesh rep holds the new rep now, so the reference from its creation is given up.
  rep->Release();
}
