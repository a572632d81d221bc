#pragma once
// What the sample scenes are made of: placements, faces and buffers.
#include <cstdint>
#include <vector>

#include "KOV4x4Matrix.h"
#include "KOVBaseUnknown.h"
#include "KOVGraphicAttribute.h"
#include "KOVVizPrimitive.h"

class KOVRep;
class OrbMaterial;
class KOV3DBagRep;
class KOVSurfacicRep;
class KOVVizVertexBuffer;

namespace samples {

// A counter-clockwise turn by degrees about a unit axis through the origin.
KOV4x4Matrix Turn(const KOVMathVectorf& axis, float degrees);
KOV4x4Matrix Move(float x, float y, float z);

// Places child under parent through a new bag with matrix; the bag is held by
// parent and returned for further settings.
KOV3DBagRep* Place(KOV3DBagRep& parent, KOVRep* child, const KOV4x4Matrix& matrix);

// A buffer over copies of the arrays (3 floats a vertex; normals may be empty);
// one reference for the caller.
KOVVizVertexBuffer* MakeBuffer(std::vector<float> positions, std::vector<float> normals = {});

// Appends a face with the given block and colour to rep; with ownBuffer, the
// face has that buffer (the face holds it).
void AddFace(KOVSurfacicRep& rep, const KOVPackedBlockContent& block, const KOVGraphicAttribute& color,
             KOVVizVertexBuffer* ownBuffer = nullptr);

// Sets a material parameter by name: one value through the 1f setter (1i for an
// integer parameter), three through 3f, any other count through Valuesf.
HRESULT SetParameterValues(OrbMaterial& material, const char* name, const std::vector<float>& values);

// Block flags: the content kinds, an index width and the index form.
constexpr uint32_t kVertexIndices = KOVBlockVertexIndices;
constexpr uint32_t kFloatOffsets = 0;

}  // namespace samples
