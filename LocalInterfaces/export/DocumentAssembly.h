#pragma once
namespace tinygltf {
class Node;
}

// The document assembly's matrix test: a node whose matrix is the identity is
// written without one. Exact comparisons; -0.0 counts as 0, NaN is never equal.
bool isIdentityMatrix(const double m[16]);

// Gives node the transform of m (column-major, translation in metres): none
// for the identity; "matrix" when the linear part is orthonormal, sheared or
// projective; otherwise "translation", "rotation" and "scale", which
// validators check without the single-precision bound that a matrix scaled
// by 1000 cannot meet.
void SetNodeTransform(const double m[16], tinygltf::Node& node);
