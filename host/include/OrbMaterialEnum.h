#pragma once
// Trellis: material enumerations.
namespace OrbMaterialEnum {
// The texture-coordinate slots of a material application. Material parameters
// map their textures through slot 1 unless one is given another.
enum UVSlot : int { UVSlot0 = 0, UVSlot1 = 1, UVSlot2 = 2, UVSlot3 = 3 };
}  // namespace OrbMaterialEnum
