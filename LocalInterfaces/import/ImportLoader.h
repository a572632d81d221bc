#pragma once
// Loading a .gltf or .glb file into a tinygltf model, with the guards that keep
// a hostile file from reaching tinygltf's known faults. Prints the load's
// messages (Loading line, tinygltf's texts, the load failure).
#include <cstddef>
#include <string>

#include <tiny_gltf.h>

// Deepest nesting of JSON arrays and objects that a document may have: deeper
// values overflow the stack in tinygltf's recursive conversion of extras and
// extensions.
constexpr int kMaxJsonNesting = 512;

// True when the binary loader is to be used: the lower-cased extension (from the
// path's last dot) is exactly ".glb".
bool IsBinaryGltfPath(const std::string& path);

// True when the JSON text nests arrays and objects deeper than limit. Strings
// are skipped, so brackets inside them do not count.
bool JsonNestsDeeperThan(const unsigned char* text, std::size_t size, int limit);

// Loads path with tinygltf; false (after the load-failure line) when the file
// cannot be loaded.
bool LoadGltfModel(tinygltf::Model& model, const std::string& path);
