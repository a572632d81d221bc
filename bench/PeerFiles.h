#pragma once
// The peers' own reading and writing of glTF files, as the comparison
// benchmarks run them: tinygltf's load and write, assimp's import and export.
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <filesystem>
#include <string>

#include <tiny_gltf.h>

namespace bench {

inline bool TinyGltfLoad(tinygltf::Model& model, const std::filesystem::path& path) {
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  return path.extension() == ".glb" ? loader.LoadBinaryFromFile(&model, &err, &warn, path.string())
                                    : loader.LoadASCIIFromFile(&model, &err, &warn, path.string());
}

// A .glb holds its buffer; a .gltf gets a .bin beside it.
inline bool TinyGltfWrite(const tinygltf::Model& model, const std::filesystem::path& path, bool binary,
                          bool embedImages) {
  return tinygltf::TinyGLTF().WriteGltfSceneToFile(&model, path.string(), embedImages, binary, !binary, binary);
}

inline const aiScene* AssimpImport(Assimp::Importer& importer, const std::filesystem::path& path) {
  return importer.ReadFile(path.string(), 0);
}

inline bool AssimpExport(const aiScene& scene, const std::filesystem::path& path, bool binary) {
  return Assimp::Exporter().Export(&scene, binary ? "glb2" : "gltf2", path.string()) == AI_SUCCESS;
}

}  // namespace bench
