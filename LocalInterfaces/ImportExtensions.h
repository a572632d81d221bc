#pragma once
// The glTF extensions that the import reads, and the refusal of a document
// that requires any other: glTF forbids loading such a file as if the
// extension were not there.
#include <string>

#include <tiny_gltf.h>

// Whether the import reads the extension (by its exact name).
bool IsSupportedExtension(const std::string& name);

// True when every extension that the model requires is supported; otherwise
// prints one error line per unsupported one, naming it, and gives false.
bool RequiredExtensionsSupported(const tinygltf::Model& model, const std::string& path);
