#pragma once
// Every pixel image the import makes: the host's image, with the module's own
// destructor.
#include "KOVPixelImage.h"

class ImportPixelImage : public KOVPixelImage {
public:
  using KOVPixelImage::KOVPixelImage;

protected:
  ~ImportPixelImage() override;
};
