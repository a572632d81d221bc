#pragma once
// Trellis: material enumerations.
namespace OrbMaterialEnum {
// The texture-coordinate slots of a material application.
enum UVSlot : int { UVSlot0 = 0, UVSlot1 = 1, UVSlot2 = 2, UVSlot3 = 3 };
}  // namespace OrbMaterialEnum
