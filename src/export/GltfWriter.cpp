// tinygltf's file writer offers no hook for its file steps. Its stream writer
// serialises the same document with the same functions, so the JSON comes
// from there and goes out through the module's steps: the model's buffer holds
// no bytes (they stay in the geometry arrays and are streamed into the .bin or
// the BIN chunk) and is described in the JSON afterwards, and images, encoded
// beforehand, are embedded or written beside the output through the export's
// own file step, by the caller's choice.
#include "GltfWriter.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <tiny_gltf.h>
#include <utility>

#include "BufferSegments.h"
#include "ByteSink.h"
#include "ExportOutput.h"
#include "PercentDecoding.h"
#include "PngEncoder.h"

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

std::string JoinPath(const std::string& directory, const std::string& name) {
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool WriteImageWholeFile(std::string*, const std::string& path, const std::vector<unsigned char>& bytes,
                         void* files) {
  return WriteImageFile(path, bytes, *static_cast<ExportFiles*>(files));
}

// What tinygltf's file writer would give its default image writer, its files
// going through the export's own file step, and the encoded images; a failed
// image fails the whole write.
struct ImageOutput {
  ImageOutput(std::string directory, bool embedImages, const std::vector<tinygltf::Image>& images, ExportFiles& files)
      : directory(std::move(directory)),
        embedImages(embedImages),
        encoded(images),
        fileSystem{&tinygltf::FileExists, &tinygltf::ExpandFilePath, &tinygltf::ReadWholeFile, &WriteImageWholeFile,
                   &files} {}
  std::string directory;
  bool embedImages;
  EncodedPngImages encoded;
  tinygltf::FsCallbacks fileSystem;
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
  if (!images.fileSystem.WriteWholeFile(&error, JoinPath(images.directory, fileName), png, images.fileSystem.user_data))
    return false;
  return true;
}

bool WriteImage(const std::string*, const std::string* fileName, const tinygltf::Image* image, bool,
                std::string* uri, void* output) {
  auto& images = *static_cast<ImageOutput*>(output);
  const bool written = PlaceImage(images, PercentDecoded(*fileName), image, uri);
  if (!written) images.failed = true;
  if (written && !images.embedImages) *uri = *fileName;
  return written;
}

// Lends the buffer's bytes, joined, to the model while an embedded buffer is
// serialised; otherwise the model holds none.
class JoinedBufferIn {
public:
  JoinedBufferIn(tinygltf::Model& model, const BufferSegments& buffer, bool active)
      : buffer_(active ? &model.buffers[0] : nullptr) {
    if (buffer_) buffer_->data = buffer.Joined();
  }
  ~JoinedBufferIn() {
    if (buffer_) std::vector<unsigned char>().swap(buffer_->data);
  }
  JoinedBufferIn(const JoinedBufferIn&) = delete;
  JoinedBufferIn& operator=(const JoinedBufferIn&) = delete;

private:
  tinygltf::Buffer* buffer_;
};

constexpr std::size_t kJsonRoom = 1 << 16;

// The JSON text of tinygltf's stream writer, without its final newline.
std::string DocumentJson(tinygltf::TinyGLTF& writer, tinygltf::Model& model, bool prettyPrint,
                         std::size_t embeddedBytes) {
  std::string text;
  ByteSink<std::string> sink(text, embeddedBytes / 3 * 4 + 4 + kJsonRoom);
  std::ostream stream(&sink);
  writer.WriteGltfSceneToStream(&model, stream, prettyPrint, false);
  text.pop_back();
  return text;
}

// The document's "buffers" member as a document printed at indent shows it:
// nlohmann prints a top-level member alike in any object.
std::string BuffersMember(const nlohmann::json& buffer, int indent) {
  const std::string object = nlohmann::json{{"buffers", nlohmann::json::array({buffer})}}.dump(indent);
  const std::size_t begin = object.find('"'), end = object.rfind(']') + 1;
  return object.substr(begin, end - begin);
}

// The stream writer embeds the buffer, which is empty in the model; the file
// writer names the external one, and a .glb's lies in the BIN chunk, without
// uri. The member is replaced where it stands, so that the large rest of the
// text is neither parsed nor printed again; the text is JSON, so its quotes
// are members' and the member cannot appear inside a string.
std::string WithBufferEntry(std::string json, std::size_t byteLength, const std::string* uri, int indent) {
  const nlohmann::json embedded = {{"byteLength", 0}, {"uri", "data:application/octet-stream;base64,"}};
  nlohmann::json described = {{"byteLength", byteLength}};
  if (uri) described["uri"] = *uri;
  const std::string from = BuffersMember(embedded, indent);
  const std::size_t at = json.find(from);
  if (at != std::string::npos) return json.replace(at, from.size(), BuffersMember(described, indent));
  nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  document["buffers"][0] = std::move(described);
  return document.dump(indent);
}

std::size_t Padding(std::size_t size) { return (4 - size % 4) % 4; }

void WriteWord(std::ostream& stream, std::size_t value) {
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 24)};
  stream.write(bytes, 4);
}

// The container as tinygltf lays it out: the header, the JSON chunk padded with
// spaces, and the BIN chunk, padded with zeros, when the buffer has bytes.
void WriteGlbContainer(std::ostream& stream, const std::string& json, const BufferSegments& buffer) {
  const std::size_t jsonChunk = json.size() + Padding(json.size());
  const std::size_t binChunk = buffer.Size() + Padding(buffer.Size());
  stream.write("glTF", 4);
  WriteWord(stream, 2);
  WriteWord(stream, 12 + 8 + jsonChunk + (buffer.Size() > 0 ? 8 + binChunk : 0));
  WriteWord(stream, jsonChunk);
  WriteWord(stream, 0x4E4F534A);
  stream.write(json.data(), static_cast<std::streamsize>(json.size()));
  stream.write("   ", static_cast<std::streamsize>(Padding(json.size())));
  if (buffer.Size() == 0) return;
  WriteWord(stream, binChunk);
  WriteWord(stream, 0x004E4942);
  buffer.WriteTo(stream);
  stream.write("\0\0\0", static_cast<std::streamsize>(Padding(buffer.Size())));
}

bool WriteGlb(tinygltf::TinyGLTF& writer, tinygltf::Model& model, const BufferSegments& buffer,
              const std::string& path, const ImageOutput& images, ExportFiles& files) {
  const std::string json = WithBufferEntry(DocumentJson(writer, model, false, 0), buffer.Size(), nullptr, -1);
  if (images.failed) return false;
  const auto writeGlb = [&](std::ostream& stream) { WriteGlbContainer(stream, json, buffer); };
  return WriteBinaryGltfFile(path, writeGlb, 28 + json.size() + buffer.Size(), files);
}

bool WriteText(tinygltf::TinyGLTF& writer, tinygltf::Model& model, const BufferSegments& buffer,
               const std::string& path, bool embedBuffer, const ImageOutput& images, ExportFiles& files) {
  std::string text;
  {
    const JoinedBufferIn joined(model, buffer, embedBuffer);
    text = DocumentJson(writer, model, true, embedBuffer ? buffer.Size() : 0);
  }
  if (images.failed) return false;
  if (!embedBuffer) {
    const std::string uri = UriOfFileName(BinFileName(path));
    text = WithBufferEntry(text, buffer.Size(), &uri, 2);
  }
  return WriteGltfFile(path, text, files);
}
}  // namespace

std::string BinFilePath(const std::string& path) { return JoinPath(OutputDirectory(path), BinFileName(path)); }

void NameImageFiles(std::vector<tinygltf::Image>& images, const std::string& path) {
  const std::string stem = Stem(path);
  for (std::size_t i = 0; i < images.size(); ++i) images[i].uri = UriOfFileName(stem + "_" + std::to_string(i) + ".png");
}

bool WriteGltfDocument(tinygltf::Model& model, const BufferSegments& buffer, const std::string& path, bool embedImages,
                       bool embedBuffers, bool writeBinary) {
  const bool externalBuffer = !writeBinary && !embedBuffers;
  ExportFiles files;
  if (externalBuffer && !SerializeGltfBufferData(buffer, BinFilePath(path), files)) return false;
  ImageOutput images(OutputDirectory(path), embedImages, model.images, files);
  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(&WriteImage, &images);
  const bool written = writeBinary ? WriteGlb(writer, model, buffer, path, images, files)
                                   : WriteText(writer, model, buffer, path, !externalBuffer, images, files);
  return written && files.Commit();
}
