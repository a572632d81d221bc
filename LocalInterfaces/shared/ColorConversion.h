#pragma once
// sRGB to linear in single precision. Above the linear segment the base is
// (c + 0.055) times the float just above 1 / 1.055, so that 1 maps to exactly 1.
// A NaN takes the power branch.
float SrgbToLinear(float c);
// Linear to sRGB, the inverse.
float LinearToSrgb(float c);
