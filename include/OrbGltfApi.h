#pragma once
// Symbol visibility of the module: only what is marked ORBGLTF_API leaves the shared library.
#define ORBGLTF_API __attribute__((visibility("default")))
