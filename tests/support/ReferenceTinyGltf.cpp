// tinygltf's implementation for the reference reader, which must not borrow
// the module's: the tests that use the reader link the module as a shared
// library, whose copy of tinygltf stays hidden inside it.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
