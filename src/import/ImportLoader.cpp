#include "ImportLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

#include "ImportInputGuards.h"
#include "ImportMessages.h"

namespace {
// The document's bytes, read once to check them before tinygltf parses, and
// handed to tinygltf when it asks for the file.
struct DocumentFile {
  std::string path;
  std::vector<unsigned char> bytes;
  bool pending = false;
};

// tinygltf's reader takes a directory for a file of absurd size, and would
// block on a pipe: only regular files are read.
bool readRegularFile(std::vector<unsigned char>* out, std::string* err, const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    *err += "Not a regular file : " + path + "\n";
    return false;
  }
  return tinygltf::ReadWholeFile(out, err, path, nullptr);
}

bool readFileServingDocument(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                             void* userData) {
  auto* document = static_cast<DocumentFile*>(userData);
  if (document->pending && path == document->path) {
    document->pending = false;
    out->swap(document->bytes);
    return true;
  }
  return readRegularFile(out, err, path);
}

// tinygltf hands an image stored in a buffer view to the decoder without
// checking that the view lies inside its buffer; such an image is left
// undecoded, as one whose file cannot be read. So is an image that the decoder
// does not know (KTX2, WebP): the rest of the file still loads.
struct ImageGuard {
  const tinygltf::Model* model = nullptr;
  std::vector<int> refused;
};

bool liesInsideABuffer(const tinygltf::Model& model, const unsigned char* bytes, int size) {
  if (size < 0) return false;
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes);
  for (const tinygltf::Buffer& buffer : model.buffers) {
    const auto first = reinterpret_cast<std::uintptr_t>(buffer.data.data());
    if (begin >= first && begin - first <= buffer.data.size() &&
        static_cast<std::size_t>(size) <= buffer.data.size() - (begin - first))
      return true;
  }
  return false;
}

void leaveUndecoded(tinygltf::Image* image) { image->width = image->height = -1; }

bool loadImageInsideBuffers(tinygltf::Image* image, const int imageIndex, std::string*, std::string* warn, int width,
                            int height, const unsigned char* bytes, int size, void* userData) {
  auto* guard = static_cast<ImageGuard*>(userData);
  if (image->bufferView >= 0 && !liesInsideABuffer(*guard->model, bytes, size)) {
    guard->refused.push_back(imageIndex);
    leaveUndecoded(image);
    return true;
  }
  const std::optional<std::vector<unsigned char>> png =
      size > 0 ? PngWithoutEmptyDataChunks(bytes, std::size_t(size)) : std::nullopt;
  if (png) {
    bytes = png->data();
    size = static_cast<int>(png->size());
  }
  std::string decodeError;
  if (!tinygltf::LoadImageData(image, imageIndex, &decodeError, warn, width, height, bytes, size, nullptr)) {
    *warn += decodeError;
    leaveUndecoded(image);
  }
  return true;
}

// The JSON text of a document: the whole file, or the JSON chunk of a .glb
// (clamped to the file; tinygltf rejects a broken container itself).
std::pair<const unsigned char*, std::size_t> jsonText(const std::vector<unsigned char>& bytes, bool binary) {
  if (!binary) return {bytes.data(), bytes.size()};
  constexpr std::size_t header = 20;
  if (bytes.size() < header) return {bytes.data(), 0};
  uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  return {bytes.data() + header, std::min<std::size_t>(length, bytes.size() - header)};
}

bool loadWithTinyGltf(tinygltf::Model& model, const std::string& path, bool binary, DocumentFile& document,
                      ImageGuard& images, std::string& err, std::string& warn) {
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks({&tinygltf::FileExists, &tinygltf::ExpandFilePath, &readFileServingDocument,
                         &tinygltf::WriteWholeFile, &document});
  loader.SetImageLoader(&loadImageInsideBuffers, &images);
  // tinygltf indexes some vectors with at(), which throws on hostile sizes.
  try {
    return binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path, tinygltf::REQUIRE_VERSION)
                  : loader.LoadASCIIFromFile(&model, &err, &warn, path, tinygltf::REQUIRE_VERSION);
  } catch (const std::exception& e) {
    err += e.what();
    return false;
  }
}

void reportLoad(const std::string& path, const std::string& err, const std::string& warn,
                const std::vector<int>& refusedImages) {
  ImportProgress("Loading '%s'\n", path.c_str());
  if (!warn.empty()) ImportWarning("OrbGltfReader Warning: TinyGltf Warning '%s'", warn.c_str());
  if (!err.empty()) ImportError("OrbGltfReader Error: TinyGltf Error '%s'", err.c_str());
  for (int image : refusedImages)
    ImportWarning("OrbGltfReader Warning: Image %d lies outside its buffer; it is not decoded\n", image);
}

// Documents that tinygltf must not see; prints why.
bool refuseBeforeParsing(const std::string& path, const std::vector<unsigned char>& bytes, bool binary) {
  const auto [text, size] = jsonText(bytes, binary);
  const bool tooDeep = JsonNestsDeeperThan(text, size, kMaxJsonNesting);
  const bool binOverruns = !tooDeep && binary && GlbBinChunkOverruns(bytes.data(), bytes.size());
  if (!tooDeep && !binOverruns) return false;
  reportLoad(path, {}, {}, {});
  if (tooDeep)
    ImportError("OrbGltfReader Error: '%s' nests JSON values deeper than %d levels\n", path.c_str(), kMaxJsonNesting);
  else
    ImportError("OrbGltfReader Error: '%s' has a BIN chunk that runs past the end of the container\n", path.c_str());
  return true;
}

void reportFailure(const std::string& path) {
  ImportError("OrbGltfReader Error: loading gltf file '%s' failed", path.c_str());
}
}  // namespace

bool IsBinaryGltfPath(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = path.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".glb";
}

bool JsonNestsDeeperThan(const unsigned char* text, std::size_t size, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

bool LoadGltfModel(tinygltf::Model& model, const std::string& path) {
  const bool binary = IsBinaryGltfPath(path);
  DocumentFile document{path, {}, false};
  std::string readError;
  document.pending = readRegularFile(&document.bytes, &readError, path);
  if (document.pending && refuseBeforeParsing(path, document.bytes, binary)) {
    reportFailure(path);
    return false;
  }
  ImageGuard images;
  images.model = &model;
  std::string err, warn;
  const bool loaded = loadWithTinyGltf(model, path, binary, document, images, err, warn);
  reportLoad(path, err, warn, images.refused);
  if (!loaded) reportFailure(path);
  return loaded;
}
