#pragma once
// A small CAD-like assembly, in host units (millimetres, Z up), built in code.
//
//   root (identity)
//   |- plate       base plate 400 x 120 x 5 mm, its top at z = 0; two faces, each
//   |              with a vertex buffer of its own (green top, white bottom)
//   |- row         placed at (0, 10, 0), holding four brackets:
//   |  |- at (0, 0, 0)
//   |  |- turned 90 degrees counter-clockwise about +Z, then at (120, 0, 0)
//   |  |- at (240, 0, 0) under the override colour red 0x20, green 0x80, blue 0xE0
//   |  `- at (360, 0, 0), excluded
//   |- shaft       at (60, 60, 0), upright
//   `- shaft       turned 90 degrees counter-clockwise about +X (lying along -Y),
//                  then at (200, 100, 20)
//
// The bracket is a 40 x 20 x 10 mm box on one shared buffer of its 8 corners,
// each face with a single normal (so no vertex is shared between faces), written
// as a triangle list, a strip or a fan in 8-, 16- and 32-bit indices, as vertex
// indices or float offsets. Its faces are grey (bottom, left, right), red (top)
// and blue (front, back): three colour groups.
//
// The shaft is a cylinder of radius 6 mm and height 30 mm in 16 segments, on a
// shared buffer with per-vertex normals: a smooth side strip that carries a
// material application whose UV slot 1 has a cylindrical projection, and two
// dark-grey caps as fans with single normals.
//
// Six occurrences are included (the plate, three brackets, two shafts) and one is
// excluded; the brackets and the shafts each share one geometry.
class KOV3DBagRep;

// One reference for the caller.
KOV3DBagRep* BuildSampleAssembly();
