#pragma once
// A material application together with the UV transform of the occurrence
// that uses it.
class OrbMaterialApplication;
class KOV3x3Matrix;

struct OrbMaterialApplicationInfo {
  // application must not be null; a null one is reported and kept.
  OrbMaterialApplicationInfo(OrbMaterialApplication* application, const KOV3x3Matrix* uvTransform);

  OrbMaterialApplication* application;  // not owned
  const KOV3x3Matrix* uvTransform;      // not owned; lives at least as long as the call given the record
};
