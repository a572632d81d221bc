// tinygltf's file writer offers no hook for its file steps. Its stream writer
// serialises the same document with the same functions, so the bytes come
// from there and go out through the module's steps: the external buffer is
// swapped out of the model while the stream is written and named in the JSON
// afterwards, and images go through tinygltf's own image writer with the
// output's directory and the caller's embedding choice.
#include "GltfWriter.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <tiny_gltf.h>
#include <utility>

#include "ByteSink.h"
#include "ExportOutput.h"

namespace {
// A file directly under the root keeps the root as its directory.
std::string OutputDirectory(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return "./";
  return path.substr(0, std::max<std::size_t>(separator, 1));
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

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// File names are bytes: percent-encoding every byte outside the unreserved set
// keeps the document ASCII (invalid UTF-8 cannot reach the JSON) and makes
// readers, which decode uris, find the very file that was written.
std::string UriOfFileName(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri;
  uri.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The inverse of UriOfFileName.
std::string FileNameOfUri(const std::string& uri) {
  std::string name;
  name.reserve(uri.size());
  for (std::size_t i = 0; i < uri.size(); ++i) {
    const int high = uri[i] == '%' && i + 2 < uri.size() ? HexValue(uri[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(uri[i + 2]) : -1;
    if (low < 0) {
      name += uri[i];
      continue;
    }
    name += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return name;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool WriteImageWholeFile(std::string*, const std::string& path, const std::vector<unsigned char>& bytes,
                         void* files) {
  return WriteImageFile(path, bytes, *static_cast<ExportFiles*>(files));
}

// tinygltf's default image writer with what its file writer would give it, its
// files going through the export's own file step; a failed image fails the
// whole write.
struct ImageOutput {
  ImageOutput(std::string directory, bool embedImages, ExportFiles& files)
      : directory(std::move(directory)),
        embedImages(embedImages),
        fileSystem{&tinygltf::FileExists, &tinygltf::ExpandFilePath, &tinygltf::ReadWholeFile, &WriteImageWholeFile,
                   &files} {}
  std::string directory;
  bool embedImages;
  tinygltf::FsCallbacks fileSystem;
  bool failed = false;
};

bool WriteImage(const std::string*, const std::string* fileName, const tinygltf::Image* image, bool,
                std::string* uri, void* output) {
  auto& images = *static_cast<ImageOutput*>(output);
  const std::string name = FileNameOfUri(*fileName);
  const bool written =
      tinygltf::WriteImageData(&images.directory, &name, image, images.embedImages, uri, &images.fileSystem);
  if (!written) images.failed = true;
  if (written && !images.embedImages) *uri = *fileName;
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
              const ImageOutput& images, ExportFiles& files) {
  const auto writeGlb = [&](std::ostream& stream) { writer.WriteGltfSceneToStream(&model, stream, true, true); };
  return WriteBinaryGltfFile(path, writeGlb, BufferBytes(model) + kJsonRoom, files) && !images.failed;
}

bool WriteText(tinygltf::TinyGLTF& writer, tinygltf::Model& model, const std::string& path, bool externalBuffer,
               const ImageOutput& images, ExportFiles& files) {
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
  if (externalBuffer) text = WithExternalBuffer(text, UriOfFileName(BinFileName(path)), BufferBytes(model));
  return WriteGltfFile(path, text, files);
}
}  // namespace

std::string BinFilePath(const std::string& path) { return JoinPath(OutputDirectory(path), BinFileName(path)); }

void NameImageFiles(std::vector<tinygltf::Image>& images, const std::string& path) {
  const std::string stem = Stem(path);
  for (std::size_t i = 0; i < images.size(); ++i) images[i].uri = UriOfFileName(stem + "_" + std::to_string(i) + ".png");
}

bool WriteGltfDocument(tinygltf::Model& model, const std::string& path, bool embedImages, bool embedBuffers,
                       bool writeBinary) {
  const bool externalBuffer = !writeBinary && !embedBuffers && !model.buffers.empty();
  ExportFiles files;
  if (externalBuffer && !SerializeGltfBufferData(model.buffers[0].data, BinFilePath(path), files)) return false;
  ImageOutput images(OutputDirectory(path), embedImages, files);
  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(&WriteImage, &images);
  const bool written = writeBinary ? WriteGlb(writer, model, path, images, files)
                                   : WriteText(writer, model, path, externalBuffer, images, files);
  return written && files.Commit();
}
