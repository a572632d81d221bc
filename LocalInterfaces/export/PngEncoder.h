#pragma once
// The export's PNG encoding: a fast zlib level with one fixed row filter,
// which beats a general-purpose encoder's default both in time and in size on
// texture-like pixels, and every image of an export encoded side by side.
#include <string>
#include <vector>

namespace tinygltf {
struct Image;
}

// The PNG file of an 8-bit image of 1 to 4 components whose bytes hold every
// row; false, with png left empty, for any other image.
bool EncodePng(const tinygltf::Image& image, std::vector<unsigned char>& png);

// The image as a data URI, "data:image/png;base64," and the PNG file in base64.
std::string PngDataUri(const std::vector<unsigned char>& png);

// The PNG files of a model's images, encoded once on a bounded pool of threads
// when the export's writer starts, and handed out by the image's address
// while the writer walks the same images, each once: a file goes as soon as
// the writer has placed it.
class EncodedPngImages {
public:
  explicit EncodedPngImages(const std::vector<tinygltf::Image>& images);

  // The image's file, taken out; empty for an image that is not one of those
  // given, could not be encoded or was taken before.
  std::vector<unsigned char> Take(const tinygltf::Image* image);

private:
  const std::vector<tinygltf::Image>& images_;
  std::vector<std::vector<unsigned char>> files_;  // empty where encoding failed
};
