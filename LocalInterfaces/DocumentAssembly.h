#pragma once
// The document assembly's matrix test: a node whose matrix is the identity is
// written without one. Exact comparisons; -0.0f counts as 0, NaN is never equal.
bool isIdentityMatrix(const float m[16]);
