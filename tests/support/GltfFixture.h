#pragma once
// Small glTF documents written by the tests: one buffer, built up view by view,
// and a JSON document that the test fills or edits freely. Written as .gltf
// text (the buffer as a data URI) or as a .glb container.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDirectory.h"

namespace orbtest {

class GltfFixture {
public:
  GltfFixture();

  // Appends bytes (at a 4-byte boundary) as a new buffer view.
  int AddView(const void* bytes, std::size_t size, std::size_t stride = 0);
  int AddAccessor(int view, int componentType, std::size_t count, const std::string& type,
                  std::size_t byteOffset = 0, bool normalized = false);
  // A view holding values and an accessor over all of them.
  template <typename T>
  int AddValues(const std::vector<T>& values, int componentType, const std::string& type, bool normalized = false) {
    const int view = AddView(values.data(), values.size() * sizeof(T));
    return AddAccessor(view, componentType, values.size() / Components(type), type, 0, normalized);
  }
  int AddFloats(const std::vector<float>& values, const std::string& type) { return AddValues(values, 5126, type); }
  // A mesh with one primitive (attributes name accessors; indices -1 for none).
  int AddMesh(const nlohmann::json& attributes, int indices = -1, int mode = 4, int material = -1);
  int AddNode(const nlohmann::json& node);
  void AddScene(const std::vector<int>& roots);

  std::string GltfText() const;
  std::vector<unsigned char> Glb() const;
  // Writes the document as name (.gltf text, or a container for .glb) in the
  // test's scratch folder and returns its path.
  std::string Write(const std::string& name) const;

  static std::size_t Components(const std::string& type);

  nlohmann::json doc;
  std::vector<unsigned char> bin;
};

std::string Base64(const std::vector<unsigned char>& bytes);
// A .glb container around a JSON text and a BIN chunk (omitted when empty).
std::vector<unsigned char> GlbContainer(const std::string& json, const std::vector<unsigned char>& bin);
void WriteBytes(const std::string& path, const void* bytes, std::size_t size);
inline void WriteText(const std::string& path, const std::string& text) { WriteBytes(path, text.data(), text.size()); }

// Three vertices of the triangle (0,0,0), (1,0,0), (0,1,0) with +Z normals.
inline const std::vector<float> kTrianglePositions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
inline const std::vector<float> kTriangleNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1};

}  // namespace orbtest
