#pragma once
// Writes a glTF document as tinygltf's file writer would, byte for byte, but
// through the module's own writer steps (ExportOutput.h), so that the document
// and buffer files can go into memory instead.
//
// The model holds one buffer, without uri or bytes: its bytes are buffer's. Its
// images have no buffer view, and their uris (NameImageFiles) name their files.
// Images that are not embedded are written beside path.
#include <string>
#include <vector>

class BufferSegments;

namespace tinygltf {
class Model;
struct Image;
}

// False when the buffer file, the main file or an image cannot be written.
// The model is left as it was given.
bool WriteGltfDocument(tinygltf::Model& model, const BufferSegments& buffer, const std::string& path, bool embedImages,
                       bool embedBuffers, bool writeBinary);

// The external buffer's path: path's directory ("./" when it has none, the root
// for a file directly under it), a "/" unless the directory ends with one, then
// path's file name with its last extension replaced by ".bin". Images go into
// the same directory.
std::string BinFilePath(const std::string& path);

// Gives each image the uri of its file <stem>_<index>.png, percent-encoded,
// stem being path's file name without its last extension, so that exports into
// one directory keep their own image files.
void NameImageFiles(std::vector<tinygltf::Image>& images, const std::string& path);
