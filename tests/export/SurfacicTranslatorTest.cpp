// Occurrences of surfacic reps turned into mesh nodes: which application a face
// shows, the order of the groups, the geometry cache shared by occurrences, and
// what each occurrence keeps of its own (colour, exclusion, matrix).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CheckReports.h"
#include "ExportDocument.h"
#include "ExportHash.h"
#include "HostMaterials.h"
#include "KOV3DBagRep.h"
#include "KOVCheck.h"
#include "KOVGraphicMaterial.h"
#include "KOVMaterialApplication.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "MaterialApplicationProxy.h"
#include "OccurrenceDispatch.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialApplicationInfo.h"
#include "OrbMaterialStrings.h"
#include "OrbSGHandlers.h"
#include "OrbSGObserver.h"
#include "OrbSGSubscribers.h"
#include "RepProxy.h"
#include "SampleAssembly.h"
#include "SurfacicSceneBuilder.h"
#include "SurfacicTranslator.h"

namespace {
using namespace orbtest;

const KOVPackedBlockContent kTriangle{.triangles = {0, 1, 2}};
// The second triangle reaches index 3, so it needs four vertices. It runs along the shared edge in
// the opposite direction, 2 to 1, which keeps both triangles facing the same way.
const KOVPackedBlockContent kTwoTriangles{.triangles = {0, 1, 2, 2, 1, 3}};

// Reports each surfacic leaf into document, as the exporter's occurrences observer does.
class TranslatingObserver final : public orbtest::OccurrenceVisitor {
public:
  // The document is held by reference and must outlive the observer.
  explicit TranslatingObserver(ExportDocument& document) : document_(document) {}
  // The meta object is compared for identity, which is what makes the static cast valid; other
  // leaves get no mesh node. For a surfacic leaf the node is added before translation, so it
  // exists even when the translator leaves it empty.
  int64_t NotifyOccurrence(OrbSGObserver* observer, OrbSGOccurrenceNode* node, uint32_t flags) override {
    if (node->rep->GetMetaObject() != KOVSurfacicRep::MetaObject()) return 0;
    SurfacicTranslator::TranslateOccurrence(observer, node, flags, static_cast<KOVSurfacicRep*>(node->rep), document_,
                                            *document_.AddMeshNode());
    return 0;
  }

private:
  ExportDocument& document_;
};

// Tests hang parts under root_ with place(), run translate() to walk the root and fill document_,
// then read the result through node(). The framework builds a new fixture for each test, so the
// geometry cache starts empty every time.
class SurfacicTranslation : public ::testing::Test {
protected:
  const QuietCheckReports quiet_;

  // An application that shows a material, with the given priority and inheritance mode.
  KOVMaterialApplication application(uint32_t priority = 0, uint32_t mode = 1) {
    KOVMaterialApplication result;
    KOVMaterialApplicationOperations::SetMaterial(&result, material_.get());
    // SetInheritance takes the mode before the priority, the reverse of this function's own
    // parameters. Both are plain integers, so a swap would compile.
    KOVMaterialApplicationOperations::SetInheritance(&result, mode, priority);
    return result;
  }

  // A bag placing child at x millimetres; the root holds it.
  KOV3DBagRep* place(KOVRep* child, float x) {
    KOV3DBagRep* bag = KOV3DBagRep::CreateRep();
    bag->SetMatrix(KOV4x4Matrix(KOVMathVectorf(x, 0, 0)));
    bag->AddChild(child);
    root_->AddChild(bag);
    // Gives back the reference that CreateRep handed out. This has to wait until root_ holds the
    // bag; afterwards the returned pointer is borrowed from root_, and callers use it to set the
    // occurrence's attributes before translate().
    bag->Release();
    return bag;
  }

  // Bit 1 passes on the matrix, 2 the material and 4 the attributes; the default is all three.
  // Mesh nodes are appended to document_, so a test that translates repeatedly has to clear them
  // in between.
  void translate(uint32_t postProcessBits = 1 | 2 | 4) {
    TranslatingObserver observer(document_);
    orbtest::DispatchOccurrences(root_.get(), observer, postProcessBits);
  }

  ExportMeshNode& node(std::size_t i) { return *document_.GetMeshNodes().at(i); }

  std::vector<uint32_t> colorsOf(const ExportMeshNode& meshNode) {
    std::vector<uint32_t> colors;
    for (const PrimitiveRecord& record : meshNode.primitives) colors.push_back(record.color);
    return colors;
  }

  HostRef<KOVGraphicMaterial> material_{KOVGraphicMaterial::Create(0)};
  HostRef<KOVVizVertexBuffer> vb_ = MakeVertexBuffer(4);
  HostRef<KOV3DBagRep> root_{KOV3DBagRep::CreateRep()};
  ExportDocument document_;
};

// One application to build for a row. With showsMaterial false it exists and has its priority and
// mode, but no material.
struct ApplicationRow {
  uint32_t priority;
  uint32_t mode;
  bool showsMaterial = true;
};

// Where the colour of the face is expected to come from: the application of the occurrence, that
// of the face, or, with neither, the face's own colour.
enum class Shown { Inherited, Own, FaceColor };

// An empty optional means no application at all, which differs from one that shows no material.
struct PriorityRow {
  const char* name;
  std::optional<ApplicationRow> inherited, own;
  Shown expected;
};

TEST_F(SurfacicTranslation, PicksTheApplicationOfAFaceByPriorityAndMode) {
  // A smaller number is the stronger priority, so the largest value is the weakest one. Only when
  // both applications have it do the modes decide.
  constexpr uint32_t kLowest = 0xFFFFFFFFu;
  // An application without a material is out of the contest. Otherwise the smaller number wins,
  // and a tie goes to the face's own. Inherited wins a tie only at the lowest priority, with its
  // own mode 2 and the face's mode not 2. Thus {7, 2} against {7, 1} gives Own, while the same
  // modes at the lowest priority give Inherited.
  const std::vector<PriorityRow> rows = {
      {"only inherited", ApplicationRow{5, 1}, std::nullopt, Shown::Inherited},
      {"own shows no material", ApplicationRow{5, 1}, ApplicationRow{1, 1, false}, Shown::Inherited},
      {"inherited has the lower priority", ApplicationRow{1, 1}, ApplicationRow{5, 1}, Shown::Inherited},
      {"own has the lower priority", ApplicationRow{5, 2}, ApplicationRow{1, 1}, Shown::Own},
      {"equal priorities below the lowest", ApplicationRow{7, 2}, ApplicationRow{7, 1}, Shown::Own},
      {"lowest, inherited overrides", ApplicationRow{kLowest, 2}, ApplicationRow{kLowest, 1}, Shown::Inherited},
      {"lowest, both override", ApplicationRow{kLowest, 2}, ApplicationRow{kLowest, 2}, Shown::Own},
      {"lowest, neither overrides", ApplicationRow{kLowest, 1}, ApplicationRow{kLowest, 1}, Shown::Own},
      {"lowest, mode 3 counts as inherit", ApplicationRow{kLowest, 2}, ApplicationRow{kLowest, 3}, Shown::Inherited},
      {"inherited shows no material", ApplicationRow{1, 2, false}, ApplicationRow{5, 1}, Shown::Own},
      {"no application", std::nullopt, std::nullopt, Shown::FaceColor},
  };
  for (const PriorityRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Builds an application even for an empty optional. Its absence is expressed further down, by
    // not attaching it to the face or by giving the proxy a null impl.
    auto make = [&](const std::optional<ApplicationRow>& wanted) {
      KOVMaterialApplication result = application(wanted ? wanted->priority : 0, wanted ? wanted->mode : 1);
      // application() has already set a material, so it has to be taken away again.
      if (wanted && !wanted->showsMaterial) KOVMaterialApplicationOperations::SetMaterial(&result, nullptr);
      return result;
    };
    // Kept as named variables because the group key is compared with the address of their impl.
    const KOVMaterialApplication inherited = make(row.inherited), own = make(row.own);
    SurfacicRepBuilder builder;
    builder.SharedBuffer(vb_.get()).Face(kTriangle, nullptr, KOVMakeColorAttribute(10, 20, 30, 255));
    if (row.own) builder.Application(own);
    const RepProxy rep(builder.Rep());
    const MaterialApplicationProxy inheritedProxy(
        row.inherited ? KOVMaterialApplicationOperations::GetImpl(inherited) : nullptr);

    // The rep has a single face, so there must be exactly one group, and its key is the decision
    // under test.
    const FaceGroupMap groups = SurfacicTranslator::GroupFaces(rep, inheritedProxy);
    ASSERT_EQ(groups.size(), 1u);
    const FaceGroupKey& key = groups.begin()->first;
    switch (row.expected) {
      case Shown::Inherited: EXPECT_EQ(key.application, KOVMaterialApplicationOperations::GetImpl(inherited)); break;
      case Shown::Own: EXPECT_EQ(key.application, KOVMaterialApplicationOperations::GetImpl(own)); break;
      case Shown::FaceColor: EXPECT_EQ(key.application, nullptr); break;
    }
    // The face colour 10, 20, 30, 255 packs to 0xFF1E140A: alpha FF, blue 1E, green 14, red 0A. A
    // group with an application has the fixed 0xFF000000 instead, so the colours of its faces
    // cannot split it.
    EXPECT_EQ(key.color, row.expected == Shown::FaceColor ? 0xFF1E140Au : 0xFF000000u);
  }
  EXPECT_TRUE(KOVGetCheckReports().empty());
}

TEST_F(SurfacicTranslation, OrdersColourGroupsFirstAndCollectsTheirFaces) {
  KOVMaterialApplication mapped = application();
  KOVMaterialApplicationOperations::SetExplicitMapping(&mapped, OrbMaterialEnum::UVSlot1, "Mapped", nullptr);
  // The only buffer here with the external set. Whether a group gets a second set name shows
  // whether this buffer was consulted.
  HostRef<KOVVizVertexBuffer> withExternal = MakeVertexBuffer(4);
  HostRef<KOVOrbTextureCoordinateSet> external(KOVOrbTextureCoordinateSet::Create(
      KOVOrbTextureCoordinateSet::s_ExternalTCSet0, 2, std::vector<float>(8, 0.5f)));
  withExternal->AddTextureCoordinateSet(external.get());

  SurfacicRepBuilder builder;
  // Faces 0 and 3 are blue, face 1 has the mapped application and face 2 is red. Four faces thus
  // make three groups, and the blue one collects faces that are not adjacent.
  builder.SharedBuffer(vb_.get())
      .Face(kTriangle, nullptr, KOVMakeColorAttribute(0, 0, 255, 255))  // packed 0xFFFF0000
      .Face(kTwoTriangles)
      .Application(mapped)
      .Face(kTriangle, nullptr, KOVMakeColorAttribute(255, 0, 0, 255))  // packed 0xFF0000FF
      .Face(kTwoTriangles, withExternal.get(), KOVMakeColorAttribute(0, 0, 255, 255));
  // The last face reads its own buffer only when the rep has no shared one.
  SurfacicRepBuilder ownBuffers;
  ownBuffers.Face(kTriangle, vb_.get(), KOVMakeColorAttribute(0, 0, 255, 255))
      .Face(kTwoTriangles, withExternal.get(), KOVMakeColorAttribute(0, 0, 255, 255));

  const RepProxy rep(builder.Rep());
  const FaceGroupMap groups = SurfacicTranslator::GroupFaces(rep, MaterialApplicationProxy());
  std::vector<FaceGroupKey> keys;
  for (const auto& [key, group] : groups) keys.push_back(key);
  ASSERT_EQ(keys.size(), 3u);
  // Red comes first although blue was added before it: colour groups are sorted by packed value,
  // 0xFF0000FF before 0xFFFF0000. The application group follows them.
  EXPECT_EQ(keys[0].color, 0xFF0000FFu);
  EXPECT_EQ(keys[1].color, 0xFFFF0000u);
  EXPECT_EQ(keys[2].application, KOVMaterialApplicationOperations::GetImpl(mapped));

  const FaceGroup& blue = groups.at(keys[1]);
  // Faces are listed in rep order. The group points at the proxies inside rep, so rep must stay
  // alive as long as the groups are used.
  EXPECT_EQ(blue.faces, (std::vector<const FaceProxy*>{rep.getFace(0), rep.getFace(3)}));
  // One triangle from face 0 and two from face 3.
  EXPECT_EQ(blue.numTriangles, 3u);
  // The hash starts at 0 and folds in one face after another, so the order of the faces matters.
  EXPECT_EQ(blue.hash, HashCombine(HashCombine(0, Fnv1aHash(rep.getFace(0)->get())), Fnv1aHash(rep.getFace(3)->get())));
  EXPECT_EQ(groups.at(keys[2]).uvSet0Name, "Mapped");
  EXPECT_EQ(groups.at(keys[0]).uvSet0Name, "");
  // Face 3 was given the buffer with the external set, but the shared buffer takes its place, so
  // no second set is named.
  EXPECT_EQ(blue.uvSet1Name, "");

  const RepProxy own(ownBuffers.Rep());
  const FaceGroupMap ownGroups = SurfacicTranslator::GroupFaces(own, MaterialApplicationProxy());
  // Both faces are the same blue and fall into one group. Only the second face's buffer has the
  // external set, and that is enough to name it for the whole group.
  ASSERT_EQ(ownGroups.size(), 1u);
  EXPECT_EQ(ownGroups.begin()->second.uvSet1Name,
            static_cast<const char*>(KOVOrbTextureCoordinateSet::s_ExternalTCSet0));

  // Repeats the expected computation in map order: for each group first its hash, then its
  // application or, without one, its colour. Changing either order changes the cache keys.
  uint64_t expected = 0;
  for (const auto& [key, group] : groups) {
    expected = HashCombine(expected, Fnv1aHash(group.hash));
    expected = HashCombine(expected, key.application ? Fnv1aHash(key.application) : Fnv1aHash(key.color));
  }
  EXPECT_EQ(SurfacicTranslator::ComputeGeometryHash(groups), expected);
  // An empty map hashes to 0. The tests below rely on this when they read a geometryHash of 0 as
  // nothing translated.
  EXPECT_EQ(SurfacicTranslator::ComputeGeometryHash({}), 0u);
}

// The second occurrence finds the cache entry and builds nothing: the bad
// index of the part is reported once.
TEST_F(SurfacicTranslation, OccurrencesOfOneRepShareTheirGeometry) {
  // Index 9 is outside the four vertices, which causes one report. The valid triangle 0, 1, 2
  // beside it keeps the red buffer from being dropped.
  SurfacicRepBuilder part;
  part.SharedBuffer(vb_.get())
      .Face(KOVPackedBlockContent{.triangles = {0, 1, 2, 0, 1, 9}}, nullptr, KOVMakeColorAttribute(255, 0, 0, 255))
      .Face(kTriangle, nullptr, KOVMakeColorAttribute(0, 255, 0, 255));
  place(part.Rep(), 1000);
  place(part.Rep(), -2000);
  translate();

  ASSERT_EQ(document_.GetMeshNodes().size(), 2u);
  // The cached geometry shows here: building it again for the second occurrence would repeat the
  // report.
  EXPECT_EQ(KOVGetCheckReports().size(), 1u);
  EXPECT_NE(node(0).geometryHash, 0u);
  EXPECT_EQ(node(0).geometryHash, node(1).geometryHash);
  ASSERT_EQ(document_.geometryCache.size(), 1u);
  // One buffer for the red group and one for the green. The geometryIndex of a primitive is the
  // position in this list.
  EXPECT_EQ(document_.geometryCache.at(node(0).geometryHash).size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(colorsOf(node(i)), (std::vector<uint32_t>{0xFF0000FFu, 0xFF00FF00u}));
    EXPECT_EQ(node(i).primitives[1].geometryIndex, 1);
    EXPECT_EQ(node(i).primitives[0].material, document_.materialTranslator.GetColorMaterial(0xFF0000FFu));
  }
  // Element 12 is the x translation. The host's millimetres become metres, so 1000 gives 1 and
  // -2000 gives -2.
  EXPECT_EQ(node(0).matrix[12], 1.0f);
  EXPECT_EQ(node(1).matrix[12], -2.0f);
}

TEST_F(SurfacicTranslation, InheritedApplicationsMakeTheirOwnGeometry) {
  SurfacicRepBuilder part;
  part.SharedBuffer(vb_.get()).Face(kTriangle).Face(kTriangle, nullptr, KOVMakeColorAttribute(9, 9, 9, 255));
  // Two applications that differ in nothing but identity. The hash covers the application and not
  // its material, so each still gets geometry of its own.
  const KOVMaterialApplication first = application(), second = application();
  place(part.Rep(), 0)->SetMaterialApplication(&first);
  place(part.Rep(), 0)->SetMaterialApplication(&second);
  place(part.Rep(), 0);
  translate();

  ASSERT_EQ(document_.GetMeshNodes().size(), 3u);
  EXPECT_EQ(node(0).inheritedApplication, KOVMaterialApplicationOperations::GetImpl(first));
  EXPECT_EQ(node(1).inheritedApplication, KOVMaterialApplicationOperations::GetImpl(second));
  EXPECT_EQ(node(2).inheritedApplication, nullptr);
  EXPECT_NE(node(0).geometryHash, node(1).geometryHash);
  // The third occurrence inherits nothing and falls back to face colours, which gives two groups
  // where the others have one.
  EXPECT_NE(node(0).geometryHash, node(2).geometryHash);
  EXPECT_EQ(document_.geometryCache.size(), 3u);
  // Both faces show the inherited application: one primitive, with the application's material.
  ASSERT_EQ(node(0).primitives.size(), 1u);
  // An occurrence without a texture matrix uses the identity as its UV transform, so the expected
  // material is looked up with it.
  KOV3x3Matrix identity;
  EXPECT_EQ(node(0).primitives[0].material, document_.materialTranslator.GetMaterialIndex(OrbMaterialApplicationInfo(
                                                KOVMaterialApplicationOperations::GetImpl(first), &identity)));
  EXPECT_EQ(node(2).primitives.size(), 2u);
}

TEST_F(SurfacicTranslation, OverrideColourAndExclusionBelongToTheOccurrence) {
  SurfacicRepBuilder part;
  part.SharedBuffer(vb_.get())
      .Face(kTriangle, nullptr, KOVMakeColorAttribute(255, 0, 0, 255))
      .Face(kTriangle, nullptr, KOVMakeColorAttribute(0, 255, 0, 255))
      .Face(kTriangle)
      .Application(application());
  place(part.Rep(), 0);
  // Replaces the colour of every primitive, that of the face with an application included. The
  // three groups are not merged, since they belong to the shared geometry.
  place(part.Rep(), 0)->SetOverrideColor(0x11223344u);
  place(part.Rep(), 0)->SetExcluded(true);
  translate();

  ASSERT_EQ(document_.GetMeshNodes().size(), 3u);
  // Red sorts before green, and the application group comes last with its fixed 0xFF000000.
  EXPECT_EQ(colorsOf(node(0)), (std::vector<uint32_t>{0xFF0000FFu, 0xFF00FF00u, 0xFF000000u}));
  // Red 0x11, green 0x22, blue 0x33, alpha 0x44 from the lowest byte up.
  EXPECT_EQ(colorsOf(node(1)), (std::vector<uint32_t>{0x44332211u, 0x44332211u, 0x44332211u}));
  EXPECT_EQ(node(1).primitives[0].material, document_.materialTranslator.GetColorMaterial(0x44332211u));
  EXPECT_EQ(node(0).geometryHash, node(1).geometryHash);
  EXPECT_EQ(document_.geometryCache.size(), 1u);
  // Exclusion does not suppress the mesh node. The third occurrence is still in the list and only
  // its flag differs.
  EXPECT_TRUE(node(0).included);
  EXPECT_TRUE(node(1).included);
  EXPECT_FALSE(node(2).included);
}

// translated covers the primitives and the geometry hash, placed covers the matrix. The two are
// expected independently of each other.
struct BitsRow {
  const char* name;
  uint32_t postProcessBits;
  bool translated;
  bool placed;
};

TEST_F(SurfacicTranslation, TheOccurrenceBitsChooseWhatIsTranslated) {
  SurfacicRepBuilder part;
  part.SharedBuffer(vb_.get()).Face(kTriangle);
  const KOVMaterialApplication inherited = application();
  place(part.Rep(), 500)->SetMaterialApplication(&inherited);
  // Either the material or the attributes bit is enough to translate the faces. The matrix bit
  // alone only places the node.
  const std::vector<BitsRow> rows = {
      {"matrix only", 1, false, true},
      {"attributes without material", 4, true, false},
      {"material without matrix", 2, true, false},
      {"nothing", 0, false, false},
  };
  for (const BitsRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Every translate() appends a node, and node(0) has to be the one of this row. The geometry
    // cache is left as it is, so entries of earlier rows remain.
    document_.meshNodes.clear();
    translate(row.postProcessBits);
    ASSERT_EQ(document_.GetMeshNodes().size(), 1u);
    EXPECT_EQ(node(0).primitives.size(), row.translated ? 1u : 0u);
    EXPECT_EQ(node(0).geometryHash != 0, row.translated);
    // The bag stands at 500 millimetres, which is 0.5 metres. Without the matrix bit the element
    // keeps its 0.
    EXPECT_EQ(node(0).matrix[12], row.placed ? 0.5f : 0.0f);
    // Attributes alone keep the node's (still empty) inherited application.
    EXPECT_EQ(node(0).inheritedApplication,
              row.postProcessBits & 2 ? KOVMaterialApplicationOperations::GetImpl(inherited) : nullptr);
  }
}

TEST_F(SurfacicTranslation, ARepWithoutUsableFacesLeavesTheNodeUntouched) {
  SurfacicRepBuilder part;
  part.SharedBuffer(vb_.get()).Face(std::unique_ptr<KOVVizPrimitive>()).EmptySlot();
  // The offset and the exclusion would both be visible on the node, as a 1 in matrix[12] and a
  // false included. They make an untouched node distinguishable from a translated one.
  place(part.Rep(), 1000)->SetExcluded(true);
  translate();
  ASSERT_EQ(document_.GetMeshNodes().size(), 1u);
  EXPECT_TRUE(node(0).primitives.empty());
  EXPECT_EQ(node(0).geometryHash, 0u);
  EXPECT_EQ(node(0).matrix[12], 0.0f);
  EXPECT_TRUE(node(0).included);
  EXPECT_TRUE(document_.geometryCache.empty());
}

// A group whose buffer is dropped still leaves its cache entry, which later
// occurrences find and register nothing from.
TEST_F(SurfacicTranslation, AGeometryWithoutKeptBuffersIsCachedEmpty) {
  SurfacicRepBuilder part;
  // Index 4 is the first one past the four vertices 0 to 3. It spoils the only triangle, so no
  // usable index is left and the buffer is dropped.
  part.SharedBuffer(vb_.get()).Face(KOVPackedBlockContent{.triangles = {0, 1, 4}});
  place(part.Rep(), 0);
  place(part.Rep(), 0);
  translate();
  ASSERT_EQ(document_.GetMeshNodes().size(), 2u);
  EXPECT_NE(node(0).geometryHash, 0u);
  EXPECT_EQ(node(1).geometryHash, node(0).geometryHash);
  // The key must exist although its list is empty: the presence of the key is what tells a later
  // occurrence that this geometry has been dealt with.
  ASSERT_EQ(document_.geometryCache.count(node(0).geometryHash), 1u);
  EXPECT_TRUE(document_.geometryCache.at(node(0).geometryHash).empty());
  EXPECT_TRUE(node(0).primitives.empty());
  EXPECT_TRUE(node(1).primitives.empty());
}

// A projecting mapping is baked into set 0, which a buffer without any set gains.
TEST_F(SurfacicTranslation, AProjectedMappingGivesABufferItsFirstSet) {
  KOVMaterialApplication projected = application();
  // Apart from the type the operator keeps its defaults, under which the expected coordinates are
  // the vertex positions without any scale or shift.
  OrbMappingOperatorInfo planar;
  planar.mappingType = 1;
  KOVMaterialApplicationOperations::SetExplicitMapping(&projected, OrbMaterialEnum::UVSlot1, "", &planar);
  // Three vertices without normals or coordinate sets. The last one has z = 5, which must not
  // influence the projected coordinates.
  HostRef<KOVVizVertexBuffer> vb(KOVVizVertexBuffer::Create({10, 20, 0, 30, 20, 0, 10, 40, 5}, {}));
  SurfacicRepBuilder part;
  part.SharedBuffer(vb.get()).Face(kTriangle).Application(projected);
  place(part.Rep(), 0);
  translate();

  ASSERT_EQ(document_.GetMeshNodes().size(), 1u);
  const std::vector<GeometryBuffer>& buffers = document_.geometryCache.at(node(0).geometryHash);
  ASSERT_EQ(buffers.size(), 1u);
  EXPECT_EQ(buffers[0].numUVSets, 1u);
  ASSERT_EQ(buffers[0].texCoords.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    // u is the vertex's x and v its y: vertex 1 at (30, 20, 0) gives (30, 20).
    EXPECT_FLOAT_EQ(buffers[0].texCoords[2 * i], vb->GetVertices()[3 * i]);
    EXPECT_FLOAT_EQ(buffers[0].texCoords[2 * i + 1], vb->GetVertices()[3 * i + 1]);
  }
  EXPECT_EQ(buffers[0].groupKey.application, KOVMaterialApplicationOperations::GetImpl(projected));
}

// The texture matrix of an occurrence reaches its material as a UV transform
// made of the matrix's U and V axes and origin, without their z components.
TEST_F(SurfacicTranslation, TheOccurrencesTextureMatrixReachesItsMaterial) {
  HostRef<OrbMaterial> material = orbtest::MakeMaterial(orbtest::BasicModel());
  // The UV transform is written on the texture reference, so the material needs a texture for it
  // to appear at all.
  material->SetParameterTexture(orbtest::ParameterIndex(material.get(), OrbMaterialStrings::g_Texture),
                                orbtest::MakeTexture(1, 1, KOVPixelRGB8, {9, 9, 9}));
  KOVMaterialApplication textured;
  KOVMaterialApplicationOperations::SetMaterial(&textured, orbtest::MakeGraphicMaterial(9, material.get()).get());
  OrbMaterialApplication* impl = KOVMaterialApplicationOperations::GetImpl(textured);
  SurfacicRepBuilder part;
  part.SharedBuffer(vb_.get()).Face(kTriangle).Application(textured);
  KOV4x4Matrix textureMatrix;
  // The arguments are the U, V and W axes and the origin. The z components 7, 8 and 9 and the W
  // axis are not zero, so any of them leaking into the 2D transform would change the material.
  textureMatrix.SetComponents({2, 0.5, 7}, {-0.5, 2, 8}, {0, 0, 3}, {0.25, 0.5, 9});
  place(part.Rep(), 0)->SetTextureMatrix(textureMatrix);
  translate();

  // A separate document builds the expected material directly from the application and the 2D
  // matrix. The indices in the two documents need not agree, so the materials are compared by
  // content.
  ExportDocument expected;
  const KOV3x3Matrix uv(KOVMathVector2Df(2, 0.5f), KOVMathVector2Df(-0.5f, 2), KOVMathPoint2Df(0.25f, 0.5f));
  const int expectedIndex = expected.materialTranslator.GetMaterialIndex(OrbMaterialApplicationInfo(impl, &uv));
  // A negative index would turn into a huge unsigned position in the at() below.
  ASSERT_GE(expectedIndex, 0);
  ASSERT_EQ(node(0).primitives.size(), 1u);
  const tinygltf::Material& written = document_.model->materials.at(node(0).primitives[0].material);
  // Without this check, the comparison that follows would also pass if both materials lacked the
  // transform.
  EXPECT_EQ(written.pbrMetallicRoughness.baseColorTexture.extensions.count("KHR_texture_transform"), 1u);
  EXPECT_TRUE(written == expected.model->materials.at(expectedIndex));
}

// Without features in the leaf record, the node's own container answers when
// its presence word says so; the material chain is walked up to the first id.
TEST_F(SurfacicTranslation, ReadsFeaturesFromTheNodesOwnContainer) {
  SurfacicRepBuilder part;
  part.SharedBuffer(vb_.get()).Face(kTriangle, nullptr, KOVMakeColorAttribute(255, 0, 0, 255));
  const KOVMaterialApplication inherited = application();
  // The observer, handler and leaf are put together by hand here, without a walk, so the test
  // controls exactly which features the node has.
  auto* subscriber = new OrbSGMaterialUpdateSubscriber(false);
  KOVDecalTree decals;
  OrbSGMaterialHandler* materials = CreateAsyncMaterialHandler(*subscriber, decals, nullptr);
  OrbSGObserver observer(nullptr, false);
  observer.AddHandler(materials);

  OrbSGMaterialFeature top;
  // Only the top feature gets a material id. The leaf's own feature is left without one, which
  // forces the lookup to go on to the parent.
  top.materialId = subscriber->RegisterMaterialApplication(KOVMaterialApplicationOperations::GetImpl(inherited));
  OrbSGOccurrenceNode leaf;
  leaf.rep = part.Rep();
  // The container takes over the feature, and the returned pointer is borrowed from leaf. It comes
  // back as a base type, and the cast matches the type created in the same statement.
  auto* own = static_cast<OrbSGMaterialFeature*>(leaf.features.AddFeature(std::make_unique<OrbSGMaterialFeature>()));
  own->parent = &top;
  auto* attributes =
      static_cast<OrbSGAttributesFeature*>(leaf.features.AddFeature(std::make_unique<OrbSGAttributesFeature>()));
  attributes->attributes = OrbSGExcludedAttribute;
  // Set by hand, since AddFeature alone is not relied on to mark them. Each bit stands for one of
  // the two features added above.
  leaf.presence = OrbSGHasMaterial | OrbSGHasAttributes;

  ExportMeshNode& meshNode = *document_.AddMeshNode();
  // The matrix bit is left out, as the leaf has no matrix feature to read.
  SurfacicTranslator::TranslateOccurrence(&observer, &leaf, OrbSGMaterialBit | OrbSGAttributesBit, part.Rep(),
                                          document_, meshNode);
  EXPECT_EQ(meshNode.inheritedApplication, KOVMaterialApplicationOperations::GetImpl(inherited));
  EXPECT_FALSE(meshNode.included);
  ASSERT_EQ(meshNode.primitives.size(), 1u);
  // The inherited application wins over the red of the face, so the primitive has the fixed colour
  // of application groups.
  EXPECT_EQ(meshNode.primitives[0].color, 0xFF000000u);

  materials->Release();
  subscriber->Release();
}

// Every triangle of a buffer faces the way its vertex normals point: strips,
// fans and lists of every width and form keep their winding.
int countTrianglesFacingTheirNormals(const GeometryBuffer& buffer) {
  int facing = 0;
  for (std::size_t t = 0; t + 2 < buffer.indices.size(); t += 3) {
    const float* p[3];
    // The sum is not normalised, because only the sign of the dot product is used.
    float normal[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
      p[c] = &buffer.positions[3 * buffer.indices[t + c]];
      for (int k = 0; k < 3; ++k) normal[k] += buffer.normals[3 * buffer.indices[t + c] + k];
    }
    const float u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const float v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const float cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    if (cross[0] * normal[0] + cross[1] * normal[1] + cross[2] * normal[2] > 0) ++facing;
  }
  return facing;
}

TEST_F(SurfacicTranslation, TranslatesTheSampleAssembly) {
  HostRef<KOV3DBagRep> assembly(BuildSampleAssembly());
  root_->AddChild(assembly.get());
  translate();
  EXPECT_TRUE(KOVGetCheckReports().empty());

  // Plate, four brackets, two shafts, in the order of the walk.
  ASSERT_EQ(document_.GetMeshNodes().size(), 7u);
  // Index 0 is the plate, 1 to 4 are the brackets, 5 and 6 the shafts. The excluded one is the
  // fourth bracket.
  const std::vector<bool> included = {true, true, true, true, false, true, true};
  for (std::size_t i = 0; i < included.size(); ++i) EXPECT_EQ(node(i).included, included[i]) << i;
  // The excluded bracket takes part in the sharing too. Seven nodes therefore need only three
  // geometries: plate, bracket and shaft.
  for (std::size_t i : {2, 3, 4}) EXPECT_EQ(node(i).geometryHash, node(1).geometryHash);
  EXPECT_EQ(node(6).geometryHash, node(5).geometryHash);
  EXPECT_EQ(document_.geometryCache.size(), 3u);

  // Bracket: red top, blue front and back, grey bottom and sides, packed red lowest.
  EXPECT_EQ(colorsOf(node(1)), (std::vector<uint32_t>{0xFF1E1EC8u, 0xFF808080u, 0xFFFF0000u}));
  // This bracket has an override colour, which all three of its groups show while the geometry
  // stays the shared one.
  EXPECT_EQ(colorsOf(node(3)), (std::vector<uint32_t>{0xFFE08020u, 0xFFE08020u, 0xFFE08020u}));
  // Brackets at x = 0 and, turned, at x = 120, both in the row at y = 10 millimetres.
  EXPECT_FLOAT_EQ(node(1).matrix[13], 0.01f);
  EXPECT_FLOAT_EQ(node(2).matrix[12], 0.12f);
  // Element 1 is the y component of the turned x axis. The comparison has a tolerance because the
  // rotation is computed in floating point.
  EXPECT_NEAR(node(2).matrix[1], 1.0f, 1e-6f);  // x turns onto +y

  const std::vector<GeometryBuffer>& shaft = document_.geometryCache.at(node(5).geometryHash);
  ASSERT_EQ(shaft.size(), 2u);  // the caps' colour, then the side's application
  EXPECT_EQ(colorsOf(node(5))[0], 0xFF3C3C3Cu);
  EXPECT_NE(shaft[1].groupKey.application, nullptr);
  EXPECT_EQ(shaft[1].numUVSets, 1u);
  EXPECT_NE(shaft[1].texCoords[0], 0.0f);

  // Runs over the cache and not over the nodes, so a geometry counts once however many occurrences
  // use it. The expected sum is 4 + 12 + 32 + 28 = 76.
  int triangles = 0;
  for (const auto& [hash, buffers] : document_.geometryCache)
    for (const GeometryBuffer& buffer : buffers) {
      triangles += static_cast<int>(buffer.indices.size() / 3);
      // Requires every triangle of the buffer to pass, so a single reversed or degenerate one
      // fails the test.
      EXPECT_EQ(countTrianglesFacingTheirNormals(buffer), static_cast<int>(buffer.indices.size() / 3));
    }
  EXPECT_EQ(triangles, 4 + 12 + 32 + 2 * 14);
}

}  // namespace
