#pragma once
// Checks of a file's bytes, and of the images in it, that keep hostile input
// from faults of tinygltf 2.7 and its image decoder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// True when the BIN chunk of a .glb, as its header gives it, runs past the
// container's length or past the file. tinygltf checks the chunk's length
// without its 8-byte header, and would copy a buffer from beyond the bytes.
bool GlbBinChunkOverruns(const unsigned char* bytes, std::size_t size);

// The bytes of a PNG image without its empty IDAT chunks, when it has any:
// they carry no data, so the image is the same, but the decoder copies from a
// null pointer for an empty first one. Nothing when there are none.
std::optional<std::vector<unsigned char>> PngWithoutEmptyDataChunks(const unsigned char* bytes, std::size_t size);

// The largest image the import decodes: the decoder allocates what a header
// declares before it reads a pixel, so a small file could ask for gigabytes.
constexpr int kMaxImageSide = 32768;
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 28;

// True when an image of width x height pixels is beyond those bounds.
bool ImageExceedsPixelBound(int width, int height);

// What the decoded pixels of a document's images may take in all, for a
// document of inputBytes (with the files it names): a floor that any texture
// set of its size gets, and beyond it 2 KiB a byte of input, more than
// compressed images of real content decode to; only blank or shared data
// decodes to more.
constexpr uint64_t kDecodedImageFloor = uint64_t(64) << 20;
constexpr uint64_t kDecodedImageBytesPerInputByte = 2048;
uint64_t DecodedImageBudget(uint64_t inputBytes);
