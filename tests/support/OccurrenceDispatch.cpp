/*
 * Runs one dispatch over a scene and takes the whole setup down again. Handlers and post-processes
 * are created first and attached to an observer; the root is then registered, dispatched and
 * unregistered before the references held here are released.
 */
#include "OccurrenceDispatch.h"

#include <vector>

#include "OrbSGHandlers.h"
#include "OrbSGObserver.h"
#include "OrbSGSubscribers.h"

namespace orbtest {

void DispatchOccurrences(KOVRep* root, IOrbSGOccurrencesObserver& occurrences, uint32_t postProcessBits) {
  KOVDecalTree decals;
  auto* subscriber = new OrbSGMaterialUpdateSubscriber(false);
  OrbSGAsyncMatrixHandler* matrices = CreateAsyncMatrixHandler();
  const std::vector<OrbSGOccurrenceFeatureGenericHandler*> handlers = {
      matrices, CreateAsyncMaterialHandler(*subscriber, decals, nullptr), CreateAsyncAttributesHandler(),
      new OrbSGTextureMatrixHandler()};
  struct Post {
    OrbSGPostProcessHandler* handler;
    uint32_t bit;
  };
  // All three are created whatever bits are asked for; the bits decide only which get attached, so
  // the release loop below covers every one.
  const std::vector<Post> posts = {{CreateAsyncMatrixPostProcess(*matrices), OrbSGMatrixBit},
                                   {CreateAsyncMaterialPostProcess(*subscriber, decals, nullptr), OrbSGMaterialBit},
                                   {CreateAsyncAttributesPostProcess(), OrbSGAttributesBit}};
  {
    // The block ends the observer before the objects attached to it are released.
    OrbSGObserver observer(nullptr, false);
    for (OrbSGOccurrenceFeatureGenericHandler* handler : handlers) observer.AddHandler(handler);
    for (const Post& post : posts)
      if (postProcessBits & post.bit) observer.AddPostProcess(post.handler, post.bit);
    observer.AddOccurrencesObserver(&occurrences, true);
    observer.RegisterRep(root);
    observer.DispatchNotification(&occurrences);
    observer.UnregisterRep(root);
    observer.RemoveOccurrencesObserver(&occurrences);
  }
  // Post-processes go before the matrix handler and subscriber they were created from.
  for (const Post& post : posts) post.handler->Release();
  for (OrbSGOccurrenceFeatureGenericHandler* handler : handlers) handler->Release();
  subscriber->Release();
}

}  // namespace orbtest
