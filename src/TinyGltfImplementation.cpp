// The one translation unit that compiles tinygltf's implementation, with its
// JSON parser and the stb image decoder and encoder.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
