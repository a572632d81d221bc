/*
 * Wraps the host's surface data in small proxies that check their pointer before use. The isValid
 * methods test quietly, while a getter on an empty proxy reports the missing member and returns a
 * neutral value such as 0, null or white. RepProxy gathers its data once, in its constructor: the
 * shared vertex buffer, then the usable faces, then the material applications. Face indices given
 * to RepProxy count the kept faces only, and faceSlots_ leads from such an index back to the rep's
 * own slot.
 */
#include "SurfacicProxy.h"

#include <algorithm>
#include <cstring>

#include "KOVCheck.h"
#include "KOVGraphicAttribute.h"
#include "KOVMaterialApplication.h"
#include "KOVOrbTextureCoordinateSet.h"
#include "KOVSurfacicRep.h"
#include "KOVVizVertexBuffer.h"
#include "MaterialApplicationProxy.h"
#include "OrbMaterialApplication.h"
#include "RepProxy.h"
#include "TexCoordSetProxy.h"
#include "VertexBufferProxy.h"

void ReportProxyCheck(const char* expression, int line) {
  Check_TRUE_Failed__(expression, "src/SurfacicProxy", line);
}

namespace {
// True when pointer is set; otherwise reports its member name under line.
bool wraps(const void* pointer, const char* member, int line) {
  if (pointer) return true;
  ReportProxyCheck(member, line);
  return false;
}

constexpr uint32_t kWhite = 0xFFFFFFFFu;
}  // namespace

// ---- TexCoordSetProxy

TexCoordSetProxy::TexCoordSetProxy(KOVOrbTextureCoordinateSet* set) : set_(set) {
  if (set_) name_ = static_cast<const char*>(set_->GetName());
}

bool TexCoordSetProxy::isValid() const {
  // The pointer comes first so that an empty proxy is turned down without a report from
  // getNumVertices.
  if (!set_ || getNumVertices() == 0) return false;
  const uint64_t dimension = getDimension();
  return (dimension == 2 || dimension == 3) && getCoordinates();
}

uint64_t TexCoordSetProxy::getNumVertices() const {
  return wraps(set_, "set_", 34) ? set_->GetNumberOfVertices() : 0;
}

uint64_t TexCoordSetProxy::getDimension() const { return wraps(set_, "set_", 39) ? set_->GetDimension() : 0; }

const float* TexCoordSetProxy::getCoordinates() const {
  return wraps(set_, "set_", 44) ? set_->GetCoordinates() : nullptr;
}

// ---- VertexBufferProxy

VertexBufferProxy::VertexBufferProxy(KOVVizVertexBuffer* vb) : vb_(vb) {
  if (!vb_) return;
  // findTexCoordSet returns the first match, so these two take precedence over later sets of the
  // same name. The loop may add them a second time, which does no harm for the same reason.
  appendIfValid(vb_->FindTextureCoordinateSet(KOVOrbTextureCoordinateSet::s_LegacyUVSet));
  appendIfValid(vb_->FindTextureCoordinateSet(KOVOrbTextureCoordinateSet::s_DefaultTCSet));
  for (unsigned int i = 0; i < vb_->GetNumberOfTextureCoordinateSets(); ++i)
    appendIfValid(vb_->GetTextureCoordinateSet(i));
}

void VertexBufferProxy::appendIfValid(KOVOrbTextureCoordinateSet* set) {
  TexCoordSetProxy proxy(set);
  if (proxy.isValid()) texCoordSets_.push_back(std::move(proxy));
}

bool VertexBufferProxy::isValid() const { return vb_ && getNumVertices() >= 3; }

uint64_t VertexBufferProxy::getNumVertices() const {
  // A missing position array counts as 0 vertices, so a count above 0 means that getVertices has
  // data behind it.
  return wraps(vb_, "vb_", 81) && vb_->GetVertices() ? vb_->GetNumberOfVertices() : 0;
}

const float* VertexBufferProxy::getVertices() const { return wraps(vb_, "vb_", 86) ? vb_->GetVertices() : nullptr; }

uint64_t VertexBufferProxy::getNumNormals() const {
  return wraps(vb_, "vb_", 91) && vb_->GetNormals() ? vb_->GetNumberOfNormals() : 0;
}

const float* VertexBufferProxy::getNormals() const { return wraps(vb_, "vb_", 96) ? vb_->GetNormals() : nullptr; }

const TexCoordSetProxy* VertexBufferProxy::findTexCoordSet(std::string_view name) const {
  for (const TexCoordSetProxy& set : texCoordSets_)
    if (set.getName() == name && set.isValid()) return &set;
  return nullptr;
}

// ---- MaterialApplicationProxy

bool MaterialApplicationProxy::isValid() const { return appl_ && appl_->GetGraphicMaterial(); }

KOVGraphicMaterial* MaterialApplicationProxy::getGraphicMaterial() const {
  return wraps(appl_, "appl_", 186) ? appl_->GetGraphicMaterial() : nullptr;
}

int MaterialApplicationProxy::getInheritanceMode() const {
  if (!wraps(appl_, "appl_", 191)) return 0;
  // Only the two low bits count, and 3 is folded into 1, so callers see 0, 1 or 2: a raw 6 gives
  // 2, a raw 7 gives 1.
  const uint32_t mode = appl_->GetInheritanceMode() & 3u;
  return mode == 3 ? 1 : static_cast<int>(mode);
}

// A lower number wins in chooseApplication, so the 0 for an empty proxy would rank first; test
// isValid before comparing.
uint32_t MaterialApplicationProxy::getPriority() const { return wraps(appl_, "appl_", 205) ? appl_->GetPriority() : 0; }

std::string MaterialApplicationProxy::getUVSetName(int index) const {
  if (!wraps(appl_, "appl_", 210)) return {};
  if (index == 0) {
    const OrbMappingOperatorInfo mapping = appl_->GetMapping(appl_->GetMappingOnUVSlot(OrbMaterialEnum::UVSlot1));
    return static_cast<const char*>(mapping.setName);
  }
  if (index == 1) return static_cast<const char*>(KOVOrbTextureCoordinateSet::s_ExternalTCSet0);
  return {};
}

// ---- RepProxy

RepProxy::RepProxy(KOVSurfacicRep* rep) : rep_(rep) {
  if (!rep_) return;
  VertexBufferProxy shared(rep_->GetVertexBuffer());
  // Must be settled before collectFaces, which passes vertexBuffer_ to each FaceProxy.
  if (shared.isValid()) vertexBuffer_ = std::move(shared);
  collectFaces();
  collectApplications();
}

void RepProxy::collectFaces() {
  faces_.reserve(static_cast<std::size_t>(std::max(rep_->GetNumberOfFaces(), 0)));
  for (int slot = 0; slot < rep_->GetNumberOfFaces(); ++slot) {
    KOV3DFaceGP* face = rep_->GetFaceGP(slot);
    if (!face) continue;
    // vertexBuffer_ is the shared buffer when the rep has a usable one, else a default-built one.
    FaceProxy proxy(face, vertexBuffer_);
    if (!proxy.isValid()) continue;
    faces_.push_back(std::move(proxy));
    // Kept in step with faces_: if slot 1 of 0, 1, 2 is dropped, faces_ has two entries and
    // faceSlots_ holds 0 and 2.
    faceSlots_.push_back(slot);
  }
}

void RepProxy::collectApplications() {
  // Sized by slot, not by kept face; a slot without an application keeps a default-built proxy.
  appls_.resize(static_cast<std::size_t>(std::max(rep_->GetNumberOfFaces(), 0)));
  for (int slot = 0; slot < rep_->GetNumberOfFaces() && static_cast<std::size_t>(slot) < appls_.size(); ++slot) {
    KOVMaterialApplication* application = nullptr;
    if (rep_->GetFaceMaterialApplication(slot, &application) != 0 || !application) continue;
    if (OrbMaterialApplication* impl = KOVMaterialApplicationOperations::GetImpl(application))
      appls_[slot] = MaterialApplicationProxy(impl);
  }
}

bool RepProxy::isValid() const { return rep_ && !faces_.empty(); }

const FaceProxy* RepProxy::getFace(uint64_t i) const {
  // The pointer leads into faces_, which does not change after construction, so it holds for as
  // long as this proxy does.
  if (i < faces_.size()) return &faces_[i];
  ReportProxyCheck("0 <= i && i < faces_.size()", 274);
  return nullptr;
}

uint32_t RepProxy::getFaceColor(uint64_t i) const {
  if (!wraps(rep_, "rep_", 281)) return kWhite;
  if (i >= faces_.size()) {
    ReportProxyCheck("0 <= i && i < faces_.size()", 282);
    return kWhite;
  }
  KOVGraphicAttribute attribute;
  attribute.words[0] = 0xfd040400u;
  attribute.words[1] = 0x000000ffu;
  if (rep_->GetFaceAttribute(faceSlots_[i], &attribute) != 0) return kWhite;
  uint8_t bytes[8];
  std::memcpy(bytes, &attribute, sizeof bytes);
  switch (bytes[3]) {
    case KOVColorCyan: return 0xFFFFFF00u;
    case KOVColorMagenta: return 0xFFFF00FFu;
    case KOVColorYellow: return 0xFF00FFFFu;
    case KOVColorBlue: return 0xFFFF0000u;
    case KOVColorGreen: return 0xFF00FF00u;
    case KOVColorRed: return 0xFF0000FFu;
    case KOVColorBlack: return 0xFF000000u;
    case KOVColorExplicit:  // bytes 4..7 are alpha, blue, green, red
      // Red ends in the lowest byte, as in the named colours above: FF 00 80 40 in bytes 4 to 7
      // gives 0xFF008040.
      return uint32_t(bytes[7]) | uint32_t(bytes[6]) << 8 | uint32_t(bytes[5]) << 16 | uint32_t(bytes[4]) << 24;
    default: return kWhite;
  }
}

const MaterialApplicationProxy* RepProxy::getApplication(uint64_t i) const {
  if (!wraps(rep_, "rep_", 293)) return nullptr;
  // The index first selects a kept face and then its slot, so each step has its own bound. A face
  // without an application yields an empty proxy, not null.
  if (i >= faceSlots_.size() || static_cast<std::size_t>(faceSlots_[i]) >= appls_.size()) {
    ReportProxyCheck("0 <= i && i < appls_.size()", 294);
    return nullptr;
  }
  return &appls_[faceSlots_[i]];
}
