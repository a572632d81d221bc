#pragma once
// One export: the document, the host scene-graph observer with the handlers,
// subscribers and post-processes that compute each occurrence's features, and
// the occurrences observer that turns the occurrences into mesh nodes.
//
// Members are built in declaration order. Teardown unregisters the exported
// rep (unless it is gone), removes the occurrences observer, releases the host
// objects in a fixed order, then destroys the decal tree, the scene observer
// and the document. One core serves one export.
//
// The run is in ExporterCore.cpp; WriteGltf, the document assembly, in
// DocumentAssembly.cpp.
#include <memory>

#include "ExportDecalUpdateSubscriber.h"
#include "ExportDocument.h"
#include "ExportGeometryHandler.h"
#include "ExportMaterialUpdateSubscriber.h"
#include "ExportOccurrencesObserver.h"
#include "ExportTextureMatrixHandler.h"
#include "KOVRepWeakRef.h"
#include "OrbGltfExportSettings.h"
#include "OrbSGHandlers.h"
#include "OrbSGObserver.h"
#include "OrbSGSubscribers.h"

class KOVRep;
class KOVUnicodeString;

// Holds the one reference that the core owns to a host object.
struct HostRelease {
  template <class T>
  void operator()(T* object) const {
    object->Release();
  }
};
template <class T>
using HostRef = std::unique_ptr<T, HostRelease>;

class ExporterCore {
public:
  ExporterCore();
  ~ExporterCore();
  ExporterCore(const ExporterCore&) = delete;
  ExporterCore& operator=(const ExporterCore&) = delete;

  // Walks rep, assembles the document, writes it to path and prints the outcome
  // line. 0 on success, 0x80004005 on failure; a second call is refused.
  long Export(const KOVUnicodeString& path, KOVRep& rep, const OrbGltfExportSettings& exportSettings);
  // Builds the glTF document from the mesh nodes and writes it (path is UTF-8).
  // False when nothing was written into the document, or when writing failed.
  // The packed images move into the document's model, so that they are not
  // held twice while the images are encoded.
  bool WriteGltf(const char* path);

  OrbGltfExportSettings settings;
  ExportOccurrencesObserver observer{&document};
  ExportDocument document;
  OrbSGObserver sceneObserver{nullptr, false};
  HostRef<KOVRepWeakRef> exportedRepRef;
  KOVDecalTree decalTree;
  HostRef<OrbSGAttributesHandler> attributesHandler;
  HostRef<OrbSGAsyncMatrixHandler> matrixHandler;
  HostRef<ExportMaterialUpdateSubscriber> materialSubscriber;
  HostRef<ExportDecalUpdateSubscriber> decalSubscriber;
  HostRef<OrbSGMaterialHandler> materialHandler;
  HostRef<ExportTextureMatrixHandler> textureMatrixHandler;
  HostRef<ExportGeometryHandler> geometryHandler;
  HostRef<OrbSGRenderPropHandler> renderPropHandler;
  HostRef<OrbSGPostProcessHandler> matrixPostProcess;
  HostRef<OrbSGPostProcessHandler> attributesPostProcess;
  HostRef<OrbSGPostProcessHandler> materialPostProcess;
};
