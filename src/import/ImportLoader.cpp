#include "ImportLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include <stb_image.h>

#include "DocumentOutline.h"
#include "ImportFileAccess.h"
#include "ImportInputGuards.h"
#include "ImportMessages.h"

namespace {
// tinygltf hands an image stored in a buffer view to the decoder without
// checking that the view lies inside its buffer; such an image is left
// undecoded, as one whose file cannot be read. So is an image that the decoder
// does not know (KTX2, WebP), and one that would take more memory than the
// bounds allow: the rest of the file still loads.
struct ImageGuard {
  const tinygltf::Model* model = nullptr;
  const ImportFileAccess* files = nullptr;
  std::size_t documentBytes = 0;
  uint64_t decodedBytes = 0;  // of the images decoded so far
  std::vector<std::string> notDecoded;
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

// Why the image is not to be decoded, or nothing. The decoder allocates what
// a header declares before it reads a pixel, and fills a short JPEG up with
// blank blocks: a header is all it takes to ask for gigabytes.
std::string whyNotDecoded(const ImageGuard& guard, const tinygltf::Image& image, int index,
                          const unsigned char* bytes, int size) {
  const std::string name = "Image " + std::to_string(index);
  if (image.bufferView >= 0 && !liesInsideABuffer(*guard.model, bytes, size)) return name + " lies outside its buffer";
  int width = 0, height = 0, components = 0;
  if (size <= 0 || !stbi_info_from_memory(bytes, size, &width, &height, &components)) return {};
  const std::string declared = name + " declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (ImageExceedsPixelBound(width, height))
    return declared + ", more than the import decodes (" + std::to_string(kMaxImageSide) + " a side, " +
           std::to_string(kMaxImagePixels) + " in all)";
  // Decoded as 4 samples a pixel, of 1 or 2 bytes.
  const uint64_t decoded = uint64_t(width) * uint64_t(height) * 4 * (stbi_is_16_bit_from_memory(bytes, size) ? 2 : 1);
  const uint64_t budget = DecodedImageBudget(guard.documentBytes + guard.files->BytesRead());
  if (guard.decodedBytes + decoded > budget)
    return declared + ", more than the document's size allows its images (" + std::to_string(budget) +
           " decoded bytes in all)";
  return {};
}

void leaveUndecoded(tinygltf::Image* image) { image->width = image->height = -1; }

bool loadImageInsideBuffers(tinygltf::Image* image, const int imageIndex, std::string*, std::string* warn, int width,
                            int height, const unsigned char* bytes, int size, void* userData) {
  auto* guard = static_cast<ImageGuard*>(userData);
  if (std::string reason = whyNotDecoded(*guard, *image, imageIndex, bytes, size); !reason.empty()) {
    guard->notDecoded.push_back(std::move(reason));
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
  guard->decodedBytes += image->image.size();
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

constexpr uint64_t kLargestDocument = std::numeric_limits<unsigned>::max();

// What the import makes of the document before tinygltf sees it.
struct Document {
  std::string path;
  bool binary = false;
  bool read = false;
  bool tooLarge = false;
  std::vector<unsigned char> bytes;
  DocumentOutline outline;
};

Document readDocument(const std::string& path) {
  Document document;
  document.path = path;
  document.binary = IsBinaryGltfPath(path);
  // tinygltf takes the document's size as 32 bits: a larger one is not read.
  std::error_code error;
  document.tooLarge = std::filesystem::file_size(path, error) > kLargestDocument && !error;
  if (document.tooLarge) return document;
  std::string readError;  // tinygltf reads the file again to report it
  document.read = ReadRegularFile(document.bytes, readError, path);
  if (!document.read) return document;
  const auto [text, size] = jsonText(document.bytes, document.binary);
  document.outline = OutlineDocument(text, size, kMaxJsonNesting);
  return document;
}

bool parseWithTinyGltf(tinygltf::TinyGLTF& loader, tinygltf::Model& model, const Document& document,
                       std::string& err, std::string& warn) {
  const std::vector<unsigned char>& bytes = document.bytes;
  if (document.tooLarge) {
    err += "File is larger than " + std::to_string(kLargestDocument) + " bytes : " + document.path + "\n";
    return false;
  }
  const auto size = static_cast<unsigned>(bytes.size());
  const std::string folder = DocumentFolder(document.path);
  // Without the document's bytes, tinygltf's own read of it reports why.
  if (!document.read || bytes.empty())
    return document.binary
               ? loader.LoadBinaryFromFile(&model, &err, &warn, document.path, tinygltf::REQUIRE_VERSION)
               : loader.LoadASCIIFromFile(&model, &err, &warn, document.path, tinygltf::REQUIRE_VERSION);
  return document.binary
             ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), size, folder, tinygltf::REQUIRE_VERSION)
             : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()), size,
                                          folder, tinygltf::REQUIRE_VERSION);
}

bool loadWithTinyGltf(tinygltf::Model& model, const Document& document, ImportFileAccess& files, ImageGuard& images,
                      std::string& err, std::string& warn) {
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks(files.Callbacks());
  loader.SetImageLoader(&loadImageInsideBuffers, &images);
  // tinygltf indexes some vectors with at(), which throws on hostile sizes.
  try {
    return parseWithTinyGltf(loader, model, document, err, warn);
  } catch (const std::exception& e) {
    err += e.what();
    return false;
  }
}

void reportLoad(const std::string& path, const std::string& err, const std::string& warn,
                const ImportFileAccess* files, const ImageGuard* images) {
  ImportProgress("Loading '%s'\n", path.c_str());
  if (!warn.empty()) ImportWarning("OrbGltfReader Warning: TinyGltf Warning '%s'", warn.c_str());
  if (!err.empty()) ImportError("OrbGltfReader Error: TinyGltf Error '%s'", err.c_str());
  if (files)
    for (const std::string& refusal : files->Refusals()) ImportWarning("OrbGltfReader Warning: %s\n", refusal.c_str());
  if (!images) return;
  for (const std::string& image : images->notDecoded)
    ImportWarning("OrbGltfReader Warning: %s; it is not decoded\n", image.c_str());
}

// Documents that tinygltf must not see; prints why.
bool refuseBeforeParsing(const Document& document) {
  const std::vector<unsigned char>& bytes = document.bytes;
  const bool tooDeep = document.outline.tooDeep;
  const bool binOverruns = !tooDeep && document.binary && GlbBinChunkOverruns(bytes.data(), bytes.size());
  if (!tooDeep && !binOverruns) return false;
  const std::string& path = document.path;
  reportLoad(path, {}, {}, nullptr, nullptr);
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
  return OutlineDocument(text, size, limit).tooDeep;
}

bool LoadGltfModel(tinygltf::Model& model, const std::string& path) {
  const Document document = readDocument(path);
  if (document.read && refuseBeforeParsing(document)) {
    reportFailure(path);
    return false;
  }
  ImportFileAccess files(path, document.outline.files);
  ImageGuard images;
  images.model = &model;
  images.files = &files;
  images.documentBytes = document.bytes.size();
  std::string err, warn;
  const bool loaded = loadWithTinyGltf(model, document, files, images, err, warn);
  reportLoad(path, err, warn, &files, &images);
  if (!loaded) reportFailure(path);
  return loaded;
}
