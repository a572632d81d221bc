/*
 * Runs one export from a rep to a glTF file. Export connects handlers, post processes and the
 * occurrence observer to the scene observer, registers the rep and dispatches; WriteGltf then
 * turns the collected mesh nodes into the file. The destructor takes the connections down again.
 */
#include "ExporterCore.h"

#include <cstdio>

#include "KOVRep.h"
#include "KOVUnicodeString.h"

// Members are initialised in the order the class declares them, so decalTree and the subscribers
// must be declared before the handlers and post processes that receive them.
ExporterCore::ExporterCore()
    : attributesHandler(CreateAsyncAttributesHandler()),
      matrixHandler(CreateAsyncMatrixHandler()),
      materialSubscriber(new ExportMaterialUpdateSubscriber(false)),
      decalSubscriber(new ExportDecalUpdateSubscriber(decalTree)),
      materialHandler(CreateAsyncMaterialHandler(*materialSubscriber, decalTree, decalSubscriber.get())),
      textureMatrixHandler(new ExportTextureMatrixHandler()),
      geometryHandler(new ExportGeometryHandler(*materialSubscriber)),
      renderPropHandler(new OrbSGRenderPropHandler()),
      matrixPostProcess(CreateAsyncMatrixPostProcess(*matrixHandler)),
      attributesPostProcess(CreateAsyncAttributesPostProcess()),
      materialPostProcess(CreateAsyncMaterialPostProcess(*materialSubscriber, decalTree, decalSubscriber.get())) {}

ExporterCore::~ExporterCore() {
  // The reference is weak: if the rep is already gone, there is nothing to unregister.
  if (exportedRepRef && exportedRepRef->GetRep()) sceneObserver.UnregisterRep(exportedRepRef->GetRep());
  sceneObserver.RemoveOccurrencesObserver(&observer);
  // Users go before what they were built on: the post processes before the matrix handler, and the
  // material and geometry handlers before the subscribers.
  materialPostProcess.reset();
  matrixPostProcess.reset();
  materialHandler.reset();
  geometryHandler.reset();
  attributesHandler.reset();
  matrixHandler.reset();
  materialSubscriber.reset();
  decalSubscriber.reset();
  textureMatrixHandler.reset();
  renderPropHandler.reset();
  attributesPostProcess.reset();
  exportedRepRef.reset();
}

long ExporterCore::Export(const KOVUnicodeString& path, KOVRep& rep, const OrbGltfExportSettings& exportSettings) {
  const char* narrowPath = path.CastToCharPtr();
  // The run appends to one document and registers with one scene observer, and
  // the assembly relies on a model without buffers: a core serves one export.
  if (exportedRepRef) {
    std::printf("writing glTF failed: %s\n", narrowPath);
    return E_FAIL;
  }
  // Set before anything is registered, so a second call is refused even when this run fails.
  exportedRepRef.reset(rep.CreateWeakRef());
  settings = exportSettings;

  sceneObserver.AddHandler(attributesHandler.get());
  sceneObserver.AddHandler(matrixHandler.get());
  sceneObserver.AddHandler(materialHandler.get());
  sceneObserver.AddHandler(geometryHandler.get());
  sceneObserver.AddHandler(renderPropHandler.get());
  sceneObserver.AddHandler(textureMatrixHandler.get());
  sceneObserver.AddPostProcess(matrixPostProcess.get(), OrbSGMatrixBit);
  sceneObserver.AddPostProcess(attributesPostProcess.get(), OrbSGAttributesBit);
  sceneObserver.AddPostProcess(materialPostProcess.get(), OrbSGMaterialBit);
  sceneObserver.AddOccurrencesObserver(&observer, true);
  sceneObserver.RegisterRep(&rep);
  sceneObserver.UpdatePostProcess(28);
  sceneObserver.DispatchNotification(&observer);

  // Also false when no mesh node could be written, so a rep with nothing to draw ends in E_FAIL.
  const bool ok = WriteGltf(narrowPath);
  std::printf(ok ? "writing glTF succeeded: %s\n" : "writing glTF failed: %s\n", narrowPath);
  return ok ? S_OK : E_FAIL;
}
