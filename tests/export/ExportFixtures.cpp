/*
 * Builds small geometry buffers and images with predictable contents, reads written files back
 * through tinygltf and makes descriptive test names usable. The contents follow from the sizes
 * passed in, so a test can work out the expected bytes and counts itself.
 */
#include "ExportFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orbtest {

GeometryBuffer MakeGeometryBuffer(std::size_t vertexCount, std::size_t indexCount, uint64_t uvSets) {
  GeometryBuffer g;
  // The vertex count must not be 0 when indices are asked for, because of the modulo.
  for (std::size_t i = 0; i < indexCount; ++i) g.indices.push_back(static_cast<uint32_t>(i % vertexCount));
  for (std::size_t v = 0; v < vertexCount; ++v) {
    const float f = static_cast<float>(v);
    g.positions.insert(g.positions.end(), {f, 2 * f, 3 * f});
    g.normals.insert(g.normals.end(), {0, 0, 1});
  }
  // All values differ, so the UV sets can be told apart, and eighths are exact in float.
  for (std::size_t k = 0; k < 2 * vertexCount * uvSets; ++k) g.texCoords.push_back(static_cast<float>(k) / 8);
  g.numUVSets = uvSets;
  return g;
}

tinygltf::Image MakePngImage(int width, int height) {
  tinygltf::Image image;
  image.width = width;
  image.height = height;
  image.component = 4;
  image.bits = 8;
  image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image.mimeType = "image/png";
  for (int i = 0; i < width * height * 4; ++i) image.image.push_back(static_cast<unsigned char>(i * 37));
  return image;
}

tinygltf::Model LoadWrittenModel(const std::string& path, bool binary) {
  tinygltf::TinyGLTF gltf;
  tinygltf::Model model;
  std::string error, warning;
  const bool loaded = binary ? gltf.LoadBinaryFromFile(&model, &error, &warning, path)
                             : gltf.LoadASCIIFromFile(&model, &error, &warning, path);
  // EXPECT lets the function go on, so after a failed load the caller still gets a model, possibly
  // an empty one.
  EXPECT_TRUE(loaded) << error;
  EXPECT_EQ(warning, "");
  return model;
}

std::string ParameterName(std::string description) {
  std::replace(description.begin(), description.end(), ' ', '_');
  return description;
}

}  // namespace orbtest
