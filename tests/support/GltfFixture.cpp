/*
 * Builds a glTF document in memory and serialises it. Bytes appended to bin get a buffer view, and
 * the index an Add method returns is what the next level refers to: view, accessor, mesh, node,
 * scene. The buffers entry is added only on output, to a copy of doc, so a test can go on editing
 * or appending after a write. A test that puts its own buffers entry in doc keeps it as it is.
 */
#include "GltfFixture.h"

#include <fstream>

namespace orbtest {

GltfFixture::GltfFixture() {
  doc["asset"] = {{"version", "2.0"}};
}

int GltfFixture::AddView(const void* bytes, std::size_t size, std::size_t stride) {
  while (bin.size() % 4) bin.push_back(0);
  // The offset is taken after the padding: with 5 bytes in bin, three zeros are added and the view
  // starts at 8. The padding belongs to no view.
  nlohmann::json view = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", size}};
  if (stride) view["byteStride"] = stride;
  const auto* b = static_cast<const unsigned char*>(bytes);
  bin.insert(bin.end(), b, b + size);
  // Pushing onto a missing key turns its null value into an array, so doc needs no empty arrays up
  // front.
  doc["bufferViews"].push_back(view);
  return static_cast<int>(doc["bufferViews"].size()) - 1;
}

int GltfFixture::AddAccessor(int view, int componentType, std::size_t count, const std::string& type,
                             std::size_t byteOffset, bool normalized) {
  nlohmann::json accessor = {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
  if (byteOffset) accessor["byteOffset"] = byteOffset;
  if (normalized) accessor["normalized"] = true;
  doc["accessors"].push_back(accessor);
  return static_cast<int>(doc["accessors"].size()) - 1;
}

int GltfFixture::AddMesh(const nlohmann::json& attributes, int indices, int mode, int material) {
  nlohmann::json primitive = {{"attributes", attributes}, {"mode", mode}};
  // A negative index leaves the property out, while 0 is a real index and is written.
  if (indices >= 0) primitive["indices"] = indices;
  if (material >= 0) primitive["material"] = material;
  doc["meshes"].push_back({{"primitives", {primitive}}});
  return static_cast<int>(doc["meshes"].size()) - 1;
}

int GltfFixture::AddNode(const nlohmann::json& node) {
  doc["nodes"].push_back(node);
  return static_cast<int>(doc["nodes"].size()) - 1;
}

void GltfFixture::AddScene(const std::vector<int>& roots) { doc["scenes"].push_back({{"nodes", roots}}); }

std::string GltfFixture::GltfText() const {
  nlohmann::json text = doc;
  if (!bin.empty() && !text.contains("buffers"))
    text["buffers"] = {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}};
  return text.dump();
}

std::vector<unsigned char> GltfFixture::Glb() const {
  nlohmann::json json = doc;
  // There is no uri, because the bytes travel in the BIN chunk. byteLength is the unpadded size,
  // which may be up to 3 bytes less than the chunk's.
  if (!bin.empty() && !json.contains("buffers")) json["buffers"] = {{{"byteLength", bin.size()}}};
  return GlbContainer(json.dump(), bin);
}

std::string GltfFixture::Write(const std::string& name) const {
  const std::string path = ScratchPath(name);
  // The match is case-sensitive and needs a stem before the extension; other names get the text
  // form.
  if (name.size() > 4 && name.substr(name.size() - 4) == ".glb") {
    const std::vector<unsigned char> glb = Glb();
    WriteBytes(path, glb.data(), glb.size());
  } else {
    WriteText(path, GltfText());
  }
  return path;
}

// A type not listed here, MAT4 among them, counts as 16.
std::size_t GltfFixture::Components(const std::string& type) {
  if (type == "SCALAR") return 1;
  if (type == "VEC2") return 2;
  if (type == "VEC3") return 3;
  if (type == "VEC4" || type == "MAT2") return 4;
  if (type == "MAT3") return 9;
  return 16;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
  static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (n > 1) group |= uint32_t(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    // n input bytes give n + 1 digits and the rest is filled with '='. The single byte 0x4D gives
    // the 6-bit groups 19 and 16, so "TQ==".
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? digits[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::vector<unsigned char> GlbContainer(const std::string& json, const std::vector<unsigned char>& bin) {
  std::vector<unsigned char> out;
  // Writes a word low byte first, as the container requires, whatever the machine's own byte
  // order.
  const auto word = [&out](uint32_t w) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(w >> (8 * i)));
  };
  // The JSON is padded with spaces, which a parser skips, and the binary data with zeros.
  std::string text = json;
  while (text.size() % 4) text += ' ';
  std::vector<unsigned char> chunk = bin;
  while (chunk.size() % 4) chunk.push_back(0);
  // 12 bytes of file header, then 8 of chunk header before each chunk. A 5-byte JSON text with no
  // binary data gives 12 + 8 + 8 = 28.
  const std::size_t total = 12 + 8 + text.size() + (chunk.empty() ? 0 : 8 + chunk.size());
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  word(2);
  word(static_cast<uint32_t>(total));
  word(static_cast<uint32_t>(text.size()));
  word(0x4E4F534A);
  out.insert(out.end(), text.begin(), text.end());
  if (!chunk.empty()) {
    word(static_cast<uint32_t>(chunk.size()));
    word(0x004E4942);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

void WriteBytes(const std::string& path, const void* bytes, std::size_t size) {
  // Binary mode keeps newline translation from altering the bytes on platforms that do it.
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

}  // namespace orbtest
