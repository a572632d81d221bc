#pragma once
// Trellis: the host's support object (the document an export comes from).
class KOVSupport {
public:
  KOVSupport() = default;
  virtual ~KOVSupport() = default;
};
