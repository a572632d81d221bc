// The rep, vertex-buffer, texture-coordinate-set and material-application
// proxies: what they collect from the host, and what they report.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CheckReports.h"
#include "KOVCheck.h"
#include "KOVGraphicMaterial.h"
#include "KOVMaterialApplication.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "OrbMaterialApplication.h"
#include "RepProxy.h"
#include "SurfacicSceneBuilder.h"

namespace {
using namespace orbtest;

// The highest vertex index is 2, so a face that uses this block needs a buffer of at least three
// vertices.
const KOVPackedBlockContent kTriangle{.triangles = {0, 1, 2}};

// Lays the bytes straight over the attribute record. The vector must hold at least sizeof
// attribute bytes, because the copy takes that many whatever its length.
KOVGraphicAttribute attributeWithBytes(const std::vector<uint8_t>& bytes) {
  KOVGraphicAttribute attribute;
  std::memcpy(&attribute, bytes.data(), sizeof attribute);
  return attribute;
}

// The text of the failed condition and the source line that reported it. The line is an exact
// number in the proxies' source, so moving code there means updating the tables and calls in this
// file.
struct ReportExpectation {
  const char* expression;
  int line;
};

// Runs call and expects exactly the given report from it.
void expectReport(const std::function<void()>& call, ReportExpectation expected) {
  // Reports accumulate, so those of earlier calls are dropped first. The count is an ASSERT
  // because the next line reads element 0; it leaves only this helper, and the calling test goes
  // on.
  KOVClearCheckReports();
  call();
  ASSERT_EQ(KOVGetCheckReports().size(), 1u);
  ExpectReport(KOVGetCheckReports()[0], "TRUE", expected.expression, "src/SurfacicProxy", expected.line);
}

class SurfacicProxies : public ::testing::Test {
protected:
  const QuietCheckReports quiet_;

  // Each call makes a separate application over the same material_, so tests tell applications
  // apart by their impl and not by what they show.
  KOVMaterialApplication applicationWithMaterial() {
    KOVMaterialApplication application;
    KOVMaterialApplicationOperations::SetMaterial(&application, material_.get());
    return application;
  }

  HostRef<KOVGraphicMaterial> material_{KOVGraphicMaterial::Create(0)};
};

// Slots 0..4: 1 has no face GP, 3 a face without a primitive; the kept faces are slots 0, 2 and 4.
TEST_F(SurfacicProxies, KeptFaceIndicesAnswerForTheirHostSlots) {
  HostRef<KOVVizVertexBuffer> shared = MakeVertexBuffer(4);
  const KOVMaterialApplication slot1 = applicationWithMaterial(), slot2 = applicationWithMaterial(),
                               slot4 = applicationWithMaterial();
  SurfacicRepBuilder builder;
  // Application() belongs to the slot added just before it. The empty slot gets one too: if proxy
  // indices were mistaken for host slots, slot1 would turn up at index 1.
  builder.SharedBuffer(shared.get())
      .Face(kTriangle, nullptr, KOVMakeCodedAttribute(KOVColorRed))
      .EmptySlot()
      .Application(slot1)
      .Face(kTriangle, nullptr, KOVMakeCodedAttribute(KOVColorGreen))
      .Application(slot2)
      .Face(std::unique_ptr<KOVVizPrimitive>())
      .Face(kTriangle, nullptr, KOVMakeCodedAttribute(KOVColorBlue))
      .Application(slot4);
  KOVSurfacicRep* rep = builder.Rep();
  // Cleared before the proxy is built, so the check for no reports below covers its construction
  // as well as the valid accesses.
  KOVClearCheckReports();
  const RepProxy proxy(rep);

  ASSERT_TRUE(proxy.isValid());
  ASSERT_EQ(proxy.getNumFaces(), 3u);
  // Position i is the proxy's index and the value is the host slot: index 1 must answer for slot
  // 2, and index 2 for slot 4.
  const int slots[] = {0, 2, 4};
  // Packed colours hold alpha in the highest byte, then blue, green and red, so opaque red is
  // 0xFF0000FF.
  const uint32_t colors[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
  const OrbMaterialApplication* applications[] = {nullptr, KOVMaterialApplicationOperations::GetImpl(slot2),
                                                  KOVMaterialApplicationOperations::GetImpl(slot4)};
  for (uint64_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(proxy.getFace(i)->get(), rep->GetFaceGP(slots[i]));
    EXPECT_EQ(proxy.getFace(i)->getVertexBuffer()->get(), shared.get());
    EXPECT_EQ(proxy.getFaceColor(i), colors[i]);
    // A kept face without an application still has a proxy object, which wraps null. The wrapper
    // is therefore checked first and its content compared afterwards.
    ASSERT_NE(proxy.getApplication(i), nullptr);
    EXPECT_EQ(proxy.getApplication(i)->get(), applications[i]);
  }
  EXPECT_FALSE(proxy.getApplication(0)->isValid());
  EXPECT_EQ(proxy.getVertexBuffer()->get(), shared.get());
  EXPECT_TRUE(KOVGetCheckReports().empty());

  // Index 3 is the first one past the three kept faces. Each accessor reports once and falls back:
  // null for a face or an application, opaque white for a colour.
  expectReport([&] { EXPECT_EQ(proxy.getFace(3), nullptr); }, {"0 <= i && i < faces_.size()", 274});
  expectReport([&] { EXPECT_EQ(proxy.getFaceColor(3), 0xFFFFFFFFu); }, {"0 <= i && i < faces_.size()", 282});
  expectReport([&] { EXPECT_EQ(proxy.getApplication(3), nullptr); }, {"0 <= i && i < appls_.size()", 294});
}

TEST_F(SurfacicProxies, RepWithoutUsableFacesIsNotValid) {
  // Covers both ways to end up with no faces: a rep without slots, and one whose slots are all
  // unusable.
  SurfacicRepBuilder empty, unusable;
  unusable.EmptySlot().Face(std::unique_ptr<KOVVizPrimitive>());
  EXPECT_FALSE(RepProxy(empty.Rep()).isValid());
  EXPECT_FALSE(RepProxy(unusable.Rep()).isValid());
}

// A shared buffer of 2 vertices counts as none: only a face with a buffer of its own is kept.
TEST_F(SurfacicProxies, TooSmallSharedBufferCountsAsNone) {
  HostRef<KOVVizVertexBuffer> tiny = MakeVertexBuffer(2), own = MakeVertexBuffer(3);
  SurfacicRepBuilder builder;
  // The first face has only the tiny shared buffer and is dropped. The second brings its own three
  // vertices, so host slot 1 becomes proxy index 0.
  builder.SharedBuffer(tiny.get()).Face(kTriangle).Face(kTriangle, own.get());
  const RepProxy proxy(builder.Rep());
  EXPECT_EQ(proxy.getVertexBuffer()->get(), nullptr);
  ASSERT_EQ(proxy.getNumFaces(), 1u);
  EXPECT_EQ(proxy.getFace(0)->getVertexBuffer()->get(), own.get());
  EXPECT_EQ(proxy.getFace(0)->get(), builder.Rep()->GetFaceGP(1));
}

TEST_F(SurfacicProxies, FaceColorFromColorCode) {
  // Each row pairs a colour code with the packed colour expected for it. For 242, 0xFFFFFF00 means
  // alpha, blue and green full and red zero. Code 255 has no row here; the face with explicit
  // bytes below covers it.
  const struct {
    uint8_t code;
    uint32_t packed;
  } rows[] = {{0, 0xFFFFFFFFu},   {241, 0xFFFFFFFFu}, {242, 0xFFFFFF00u}, {243, 0xFFFF00FFu}, {244, 0xFF00FFFFu},
              {245, 0xFFFF0000u}, {246, 0xFF00FF00u}, {247, 0xFF0000FFu}, {248, 0xFFFFFFFFu}, {249, 0xFF000000u},
              {250, 0xFFFFFFFFu}, {251, 0xFFFFFFFFu}, {252, 0xFFFFFFFFu}, {253, 0xFFFFFFFFu}, {254, 0xFFFFFFFFu}};
  // With a usable shared buffer every face is kept, so a face's proxy index equals its row number.
  HostRef<KOVVizVertexBuffer> shared = MakeVertexBuffer(3);
  SurfacicRepBuilder builder;
  builder.SharedBuffer(shared.get());
  for (const auto& row : rows) builder.Face(kTriangle, nullptr, KOVMakeCodedAttribute(row.code));
  // The last four bytes make up the colour, highest first: 0x80, 0x10, 0x20, 0x30 give 0x80102030.
  // The first three bytes must leave no trace in the result.
  builder.Face(kTriangle, nullptr, attributeWithBytes({0x11, 0x22, 0x33, 255, 0x80, 0x10, 0x20, 0x30}));
  builder.Face(kTriangle);  // no attribute: the preset record stands
  const RepProxy proxy(builder.Rep());

  // Fifteen table rows plus two more faces: index 15 is the one with explicit bytes, index 16 the
  // one without an attribute.
  ASSERT_EQ(proxy.getNumFaces(), std::size(rows) + 2);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(int(rows[i].code));
    EXPECT_EQ(proxy.getFaceColor(i), rows[i].packed);
  }
  EXPECT_EQ(proxy.getFaceColor(std::size(rows)), 0x80102030u);
  EXPECT_EQ(proxy.getFaceColor(std::size(rows) + 1), 0xFFFFFFFFu);
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold.
std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST_F(SurfacicProxies, ListsOnlyValidSetsAndFindsThemByExactName) {
  HostRef<KOVVizVertexBuffer> buffer = MakeVertexBuffer(3);
  // numFloats is the dimension times the vertex count: 6 floats of dimension 2 cover the buffer's
  // three vertices. The local reference ends with the lambda, so the returned pointer is only
  // borrowed.
  auto add = [&](const char* name, unsigned dimension, std::size_t numFloats) {
    HostRef<KOVOrbTextureCoordinateSet> set(
        KOVOrbTextureCoordinateSet::Create(name, dimension, std::vector<float>(numFloats, 0.5f)));
    buffer->AddTextureCoordinateSet(set.get());
    return set.get();  // the buffer keeps it alive
  };
  const char* legacyName = KOVOrbTextureCoordinateSet::s_LegacyUVSet;
  KOVOrbTextureCoordinateSet* legacy = add(legacyName, 2, 6);
  KOVOrbTextureCoordinateSet* byDefault = add(KOVOrbTextureCoordinateSet::s_DefaultTCSet, 3, 9);
  add("dim1", 1, 3);
  add("dim4", 4, 12);
  add("noVertex", 2, 0);
  // The first twin has an unsupported dimension and must not hide the valid set of the same name
  // added after it.
  add("twin", 1, 3);
  KOVOrbTextureCoordinateSet* validTwin = add("twin", 2, 6);
  // Both pairs are valid, so the first one added wins. The dimensions differ, 2 against 3, to show
  // which one was found.
  KOVOrbTextureCoordinateSet* firstPair = add("pair", 2, 6);
  add("pair", 3, 9);
  const VertexBufferProxy proxy(buffer.get());
  // Must follow the proxy's construction. The lookups below expect the old name to go on working,
  // so the proxy has to keep the name it read when it was built.
  legacy->SetName("renamed");

  EXPECT_EQ(proxy.findTexCoordSet(legacyName)->get(), legacy);
  EXPECT_EQ(proxy.findTexCoordSet(legacyName)->getName(), legacyName);
  EXPECT_EQ(proxy.findTexCoordSet("renamed"), nullptr);
  EXPECT_EQ(proxy.findTexCoordSet(upperCase(legacyName)), nullptr);
  EXPECT_EQ(proxy.findTexCoordSet(KOVOrbTextureCoordinateSet::s_DefaultTCSet.str())->get(), byDefault);
  for (const char* invalid : {"dim1", "dim4", "noVertex", ""}) EXPECT_EQ(proxy.findTexCoordSet(invalid), nullptr);
  EXPECT_EQ(proxy.findTexCoordSet("twin")->get(), validTwin);
  EXPECT_EQ(proxy.findTexCoordSet("pair")->get(), firstPair);
  EXPECT_EQ(proxy.findTexCoordSet("pair")->getDimension(), 2u);
}

TEST_F(SurfacicProxies, MaterialApplicationModesPriorityAndSetNames) {
  KOVMaterialApplication application = applicationWithMaterial();
  OrbMaterialApplication* impl = KOVMaterialApplicationOperations::GetImpl(application);
  const MaterialApplicationProxy proxy(impl);
  // Only the low two bits of the mode count, and 3 reads as 1. Mode 6 gives 2 and mode 7 gives 1,
  // just as modes 2 and 3 do.
  const int modes[] = {0, 1, 2, 1, 0, 1, 2, 1};
  for (unsigned mode = 0; mode < std::size(modes); ++mode) {
    // The priority lies above the signed 32-bit range, so passing it through a signed type on the
    // way would be noticed.
    KOVMaterialApplicationOperations::SetInheritance(&application, mode, 0xFFFFFFF0u);
    EXPECT_EQ(proxy.getInheritanceMode(), modes[mode]) << mode;
  }
  EXPECT_EQ(proxy.getPriority(), 0xFFFFFFF0u);
  EXPECT_TRUE(proxy.isValid());
  EXPECT_EQ(proxy.getGraphicMaterial(), material_.get());

  EXPECT_EQ(proxy.getUVSetName(0), "");  // no mapping on slot 1
  KOVMaterialApplicationOperations::SetExplicitMapping(&application, OrbMaterialEnum::UVSlot0, "slot0", nullptr);
  KOVMaterialApplicationOperations::SetExplicitMapping(&application, OrbMaterialEnum::UVSlot1, "slot1", nullptr);
  // Set index 0 is answered from the host's UVSlot1, so the name given to UVSlot0 appears nowhere.
  // Index 1 has a fixed name, and any other tested index gives an empty one.
  EXPECT_EQ(proxy.getUVSetName(0), "slot1");
  EXPECT_EQ(proxy.getUVSetName(1), KOVOrbTextureCoordinateSet::s_ExternalTCSet0.str());
  EXPECT_EQ(proxy.getUVSetName(2), "");
  EXPECT_EQ(proxy.getUVSetName(-1), "");

  // An application that was never given a material is not valid, even though its impl exists.
  KOVMaterialApplication bare;
  EXPECT_FALSE(MaterialApplicationProxy(KOVMaterialApplicationOperations::GetImpl(bare)).isValid());
}

// Every accessor of a proxy over null reports its member and gives a harmless value.
TEST_F(SurfacicProxies, AccessorsOverNullReportAndGiveSafeValues) {
  const TexCoordSetProxy set;
  const VertexBufferProxy vb;
  const MaterialApplicationProxy appl;
  const RepProxy rep(nullptr);
  // Each safe function makes the call and compares its result with the fallback, so one row checks
  // both the value and the report.
  const struct {
    const char* name;
    std::function<bool()> safe;
    ReportExpectation report;
  } rows[] = {
      {"set vertices", [&] { return set.getNumVertices() == 0; }, {"set_", 34}},
      {"set dimension", [&] { return set.getDimension() == 0; }, {"set_", 39}},
      {"set coordinates", [&] { return set.getCoordinates() == nullptr; }, {"set_", 44}},
      {"vb vertex count", [&] { return vb.getNumVertices() == 0; }, {"vb_", 81}},
      {"vb vertices", [&] { return vb.getVertices() == nullptr; }, {"vb_", 86}},
      {"vb normal count", [&] { return vb.getNumNormals() == 0; }, {"vb_", 91}},
      {"vb normals", [&] { return vb.getNormals() == nullptr; }, {"vb_", 96}},
      {"appl material", [&] { return appl.getGraphicMaterial() == nullptr; }, {"appl_", 186}},
      {"appl mode", [&] { return appl.getInheritanceMode() == 0; }, {"appl_", 191}},
      {"appl priority", [&] { return appl.getPriority() == 0; }, {"appl_", 205}},
      {"appl set name", [&] { return appl.getUVSetName(1).empty(); }, {"appl_", 210}},
      {"rep colour", [&] { return rep.getFaceColor(0) == 0xFFFFFFFFu; }, {"rep_", 281}},
      {"rep application", [&] { return rep.getApplication(0) == nullptr; }, {"rep_", 293}},
  };
  // For the rep rows index 0 is out of range as well, yet exactly one report is expected, naming
  // rep_. The null check must therefore come first and end the call.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    expectReport([&] { EXPECT_TRUE(row.safe()); }, row.report);
  }
  // Drops the report left by the last row. The calls that follow must accept null without
  // reporting anything.
  KOVClearCheckReports();
  EXPECT_FALSE(set.isValid() || vb.isValid() || appl.isValid() || rep.isValid());
  EXPECT_EQ(set.getName(), "");
  EXPECT_EQ(vb.findTexCoordSet(""), nullptr);
  EXPECT_TRUE(KOVGetCheckReports().empty());
}

// A buffer without a vertex array is not valid; one without a normal array has no normals.
TEST_F(SurfacicProxies, MissingArraysCountAsEmpty) {
  // Three normals do not make up for the missing positions: validity depends on the vertex array.
  HostRef<KOVVizVertexBuffer> noVertices(KOVVizVertexBuffer::Create({}, std::vector<float>(9, 1.0f)));
  HostRef<KOVVizVertexBuffer> noNormals = MakeVertexBuffer(3, false);
  EXPECT_FALSE(VertexBufferProxy(noVertices.get()).isValid());
  const VertexBufferProxy plain(noNormals.get());
  EXPECT_TRUE(plain.isValid());
  EXPECT_EQ(plain.getNumNormals(), 0u);
}
}  // namespace
