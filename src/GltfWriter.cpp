// tinygltf's file writer offers no hook for its file steps. Its stream writer
// serialises the same document with the same functions, so the bytes come
// from there and go out through the module's steps: the external buffer is
// swapped out of the model while the stream is written and named in the JSON
// afterwards, and images, encoded beforehand, are embedded or written beside
// the output as tinygltf's own image writer would, by the caller's choice.
#include "GltfWriter.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <tiny_gltf.h>
#include <utility>

#include "ByteSink.h"
#include "ExportOutput.h"
#include "PngEncoder.h"

namespace {
std::string OutputDirectory(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  const std::string directory = separator == std::string::npos ? std::string() : path.substr(0, separator);
  return directory.empty() ? "./" : directory;
}

std::string FileName(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string Stem(const std::string& path) {
  const std::string name = FileName(path);
  return name.substr(0, name.rfind('.'));
}

std::string BinFileName(const std::string& path) { return Stem(path) + ".bin"; }

std::string JoinPath(const std::string& directory, const std::string& name) {
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// What tinygltf's file writer would give its default image writer, and the
// encoded images; a failed image fails the whole write.
struct ImageOutput {
  std::string directory;
  bool embedImages;
  EncodedPngImages encoded;
  tinygltf::FsCallbacks fileSystem{&tinygltf::FileExists, &tinygltf::ExpandFilePath, &tinygltf::ReadWholeFile,
                                   &tinygltf::WriteWholeFile, nullptr};
  bool failed = false;
};

bool PlaceImage(ImageOutput& images, const std::string& fileName, const tinygltf::Image* image, std::string* uri) {
  const std::vector<unsigned char> png = images.encoded.Take(image);
  if (png.empty()) return false;  // an encoded file is never empty
  if (images.embedImages) {
    *uri = PngDataUri(png);
    return true;
  }
  std::string error;
  if (!images.fileSystem.WriteWholeFile(&error, JoinPath(images.directory, fileName), png, nullptr)) return false;
  *uri = fileName;
  return true;
}

bool WriteImage(const std::string*, const std::string* fileName, const tinygltf::Image* image, bool,
                std::string* uri, void* output) {
  auto& images = *static_cast<ImageOutput*>(output);
  const bool written = PlaceImage(images, *fileName, image, uri);
  if (!written) images.failed = true;
  return written;
}

// Keeps the buffer's bytes out of the model while the stream is written, and
// puts them back whatever happens.
class BufferBytesOut {
public:
  BufferBytesOut(tinygltf::Model& model, bool active) : buffer_(active ? &model.buffers[0] : nullptr) {
    if (buffer_) bytes_.swap(buffer_->data);
  }
  ~BufferBytesOut() {
    if (buffer_) bytes_.swap(buffer_->data);
  }
  BufferBytesOut(const BufferBytesOut&) = delete;
  BufferBytesOut& operator=(const BufferBytesOut&) = delete;

private:
  tinygltf::Buffer* buffer_;
  std::vector<unsigned char> bytes_;
};

constexpr std::size_t kJsonRoom = 1 << 16;

std::size_t BufferBytes(const tinygltf::Model& model) {
  return model.buffers.empty() ? 0 : model.buffers[0].data.size();
}

// The stream writer embeds every buffer; the file writer names the external one.
std::string WithExternalBuffer(const std::string& json, const std::string& uri, std::size_t byteLength) {
  nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  nlohmann::json& buffer = document["buffers"][0];
  buffer["byteLength"] = byteLength;
  buffer["uri"] = uri;
  return document.dump(2);
}

// The container streams out after the images, so a failed image is known only
// once the file is written.
bool WriteGlb(tinygltf::TinyGLTF& writer, tinygltf::Model& model, const std::string& path,
              const ImageOutput& images) {
  const auto writeGlb = [&](std::ostream& stream) { writer.WriteGltfSceneToStream(&model, stream, true, true); };
  if (!WriteBinaryGltfFile(path, writeGlb, BufferBytes(model) + kJsonRoom)) return false;
  if (images.failed) DiscardWrittenFile(path);
  return !images.failed;
}

bool WriteText(tinygltf::TinyGLTF& writer, tinygltf::Model& model, const std::string& path, bool externalBuffer,
               const ImageOutput& images) {
  std::string text;
  {
    const BufferBytesOut bufferOut(model, externalBuffer);
    const std::size_t embeddedBuffer = BufferBytes(model) / 3 * 4 + 4;
    ByteSink<std::string> sink(text, embeddedBuffer + kJsonRoom);
    std::ostream stream(&sink);
    writer.WriteGltfSceneToStream(&model, stream, true, false);
  }
  if (images.failed) return false;
  text.pop_back();  // the stream's final newline; the file step writes its own
  if (externalBuffer) text = WithExternalBuffer(text, BinFileName(path), BufferBytes(model));
  return WriteGltfFile(path, text);
}
}  // namespace

std::string BinFilePath(const std::string& path) { return JoinPath(OutputDirectory(path), BinFileName(path)); }

void NameImageFiles(std::vector<tinygltf::Image>& images, const std::string& path) {
  const std::string stem = Stem(path);
  for (std::size_t i = 0; i < images.size(); ++i) images[i].uri = stem + "_" + std::to_string(i) + ".png";
}

bool WriteGltfDocument(tinygltf::Model& model, const std::string& path, bool embedImages, bool embedBuffers,
                       bool writeBinary) {
  const bool externalBuffer = !writeBinary && !embedBuffers && !model.buffers.empty();
  if (externalBuffer && !SerializeGltfBufferData(model.buffers[0].data, BinFilePath(path))) return false;
  ImageOutput images{OutputDirectory(path), embedImages, EncodedPngImages(model.images)};
  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(&WriteImage, &images);
  return writeBinary ? WriteGlb(writer, model, path, images) : WriteText(writer, model, path, externalBuffer, images);
}
