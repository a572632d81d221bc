#pragma once
// The working set of one import: what Open builds from a loaded model before
// it hands the root to the result. Every list is indexed like the model's
// array of the same kind.
//
// Each step of the conversion is in the file of its name: ImportImages.cpp,
// ImportMaterials.cpp, ImportMaterialParameters.cpp (a material's parameters,
// textures and their transforms), ImportMeshes.cpp and ImportNodes.cpp (the
// node hierarchy, and the release of what the result does not keep).
#include <cstddef>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include <tiny_gltf.h>

#include "IOrbTexturePtr.h"
#include "ImportMaterialApplication.h"
#include "KOV4x4Matrix.h"
#include "KOVMathTypes.h"

class KOV3DBagRep;
class KOVPixelImage;
class OrbMaterial;
class OrbMaterialModel;

class ImportContext {
public:
  ImportContext() = default;
  ImportContext(const ImportContext&) = delete;
  ImportContext& operator=(const ImportContext&) = delete;
  ~ImportContext() { ReleaseAll(); }

  // One pixel image per glTF image, 8 bits a sample; null for an image without
  // usable pixels. The images' 8-bit pixels move out of the model into them.
  void ConvertImages(tinygltf::Model& model);
  // One component (0 red .. 3 alpha) of a converted image as a one-component
  // image, made once per import. The cache keeps the reference; null when the
  // image or the channel does not exist.
  KOVPixelImage* getSingleChannelConvertexTexture(int imageIndex, int channel);
  // The host texture over image, which shows channel (-1: all) of glTF image
  // imageIndex under a colour tint (white: the image itself, else a tinted
  // copy): one per image, channel and tint, so that every slot that shows the
  // same pixels shares it (and the export packs and writes them once).
  IOrbTexturePtr SharedTexture(int imageIndex, int channel, KOVPixelImage* image, const KOVMathVectorf& tint);
  // One physically based host material per glTF material, on the material's
  // application.
  void ConvertMaterials(const tinygltf::Model& model);
  void ConvertMaterial(int materialIndex, const tinygltf::Model& model);
  // The factor as the parameter's value; with a texture reference also the
  // texture (the whole image for channel -1, else that component of it), its
  // transform and sampler, and the factor as the texture's multiplier (only
  // once the texture is set).
  void SetScalarParameter(OrbMaterial* material, const OrbMaterialModel* materialModel, int materialIndex,
                          const tinygltf::Model& model, double factor, const tinygltf::TextureInfo& texture,
                          const char* parameterName, int channel);
  // The same for a colour (three or four values, of which three are used; any
  // other count is no value) and the texture's whole image; the value is the
  // factor in sRGB, as the host's colours are, and the factor lies in a tinted
  // copy of the texture's pixels (multiplier 1; a black factor keeps the
  // image, with multiplier 0).
  void SetColorParameter(OrbMaterial* material, const OrbMaterialModel* materialModel, int materialIndex,
                         const tinygltf::Model& model, const std::vector<double>& values,
                         const tinygltf::TextureInfo& texture, const char* parameterName);
  // The KHR_texture_transform of a texture reference as the parameter's UV
  // transform on the material's application.
  void ApplyTextureTransform(int materialIndex, const tinygltf::TextureInfo& texture, int parameterIndex);
  // One bag rep per mesh, with a surfacic rep per triangle primitive.
  void ConvertMeshes(const tinygltf::Model& model);
  // The nodes of every scene, under root.
  void ConvertNodeHierarchy(const tinygltf::Model& model);
  // The bag rep of one node appearance with its subtree, attached to parent.
  void ConvertNode(KOV3DBagRep* parent, int nodeIndex, const tinygltf::Model& model);
  // Drops the context's references; root is left to its new owner.
  void ReleaseAll();

  KOV3DBagRep* root = nullptr;                                 // the creation reference, until the result takes it
  std::vector<KOV3DBagRep*> meshReps;                          // one reference to each
  std::vector<ImportMaterialApplication> materialApplications;  // sized once; elements are shared by address
  std::vector<KOVPixelImage*> images;                           // one reference to each
  std::map<std::pair<int, int>, KOVPixelImage*> singleChannelImages;  // by (image, channel); one reference to each
  std::map<std::tuple<int, int, float, float, float>, IOrbTexturePtr> textures;  // by (image, channel -1..3, tint)

private:
  bool SetParameterTexture(OrbMaterial* material, int materialIndex, const tinygltf::Model& model,
                           const tinygltf::TextureInfo& texture, int parameterIndex, int channel,
                           const KOVMathVectorf& tint = KOVMathVectorf(1, 1, 1));
  KOVPixelImage* TextureImage(int materialIndex, const tinygltf::Model& model, int textureIndex, int channel);
  void ConvertPrimitive(KOV3DBagRep* meshRep, int primitiveIndex, const tinygltf::Primitive& primitive,
                        const tinygltf::Model& model);
  KOV3DBagRep* CreateNodeRep(int nodeIndex, const tinygltf::Model& model);
  bool MayEnterNode(int nodeIndex, std::size_t depth);

  std::vector<bool> nodeOnPath_;        // nodes between the scene root and the node being converted
  std::size_t nodeAppearancesLeft_ = 0;  // bound on bag reps made for nodes
};

// The local transform of a node: its matrix, or scale, then rotation (the
// quaternion normalised), then translation, in double precision.
KOV4x4Matrix ComputeNodeMatrix(const tinygltf::Node& node);
