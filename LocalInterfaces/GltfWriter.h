#pragma once
// Writes a glTF document as tinygltf's file writer would, byte for byte, but
// through the module's own writer steps (ExportOutput.h), so that the document
// and buffer files can go into memory instead.
//
// The model holds at most one buffer, without uri; its images have no uri and
// no buffer view, so they are named after their index. Images that are not
// embedded are written beside path.
#include <string>

namespace tinygltf {
class Model;
}

// False when the buffer file, the main file or an image cannot be written.
// The model is left as it was given.
bool WriteGltfDocument(tinygltf::Model& model, const std::string& path, bool embedImages, bool embedBuffers,
                       bool writeBinary);

// The external buffer's path: path's directory ("./" when it has none), a "/"
// unless the directory ends with one, then path's file name with its last
// extension replaced by ".bin".
std::string BinFilePath(const std::string& path);
