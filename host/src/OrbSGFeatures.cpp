/*
 * Stores the features of a node, at most one per id when added through AddFeature, and the
 * matrices that features refer to by index.
 */
#include "OrbMatrixPool.h"
#include "OrbSGFeatures.h"

OrbSGOccurrenceFeature* OrbSGFeaturesContainer::GetFeature(uint32_t featureId) const {
  for (const auto& f : features_)
    if (f->featureId == featureId) return f.get();
  return nullptr;
}

OrbSGOccurrenceFeature* OrbSGFeaturesContainer::AddFeature(std::unique_ptr<OrbSGOccurrenceFeature> feature) {
  for (auto& f : features_)
    if (f->featureId == feature->featureId) {
      // Replacing destroys the old feature, so pointers to it obtained earlier become invalid.
      f = std::move(feature);
      return f.get();
    }
  features_.push_back(std::move(feature));
  return features_.back().get();
}

uint32_t OrbMatrixPool::AddMatrix(const KOV4x4Matrix& matrix) {
  matrices_.push_back(matrix);
  return static_cast<uint32_t>(matrices_.size() - 1);
}
