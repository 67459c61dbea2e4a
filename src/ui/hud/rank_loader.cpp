/*
 * Shows a rank's badge, name and counter, and skips the work when the same rank and counter are
 * already on display.
 */
#include "ui/hud/rank_loader.h"

namespace quillmoor::ui {

bool RankLoader::TrySetRank(const RankBadge& rank, int rankCounter) {
  if (shown_ && shown_->id == rank.id && shown_->assetLink == rank.assetLink && shown_counter_ == rankCounter) return false;
  shown_ = rank;
  shown_counter_ = rankCounter;
  if (auto image = badge_image_.Lock()) image->SetTexture(LoadBadge ? LoadBadge(rank.assetLink) : nullptr);
  // Without a localization service the key itself is shown as the name.
  if (auto name = name_label_.Lock())
    name->SetText(LocalizationService && !rank.localizationNameKey.empty()
                      ? LocalizationService->GetTextForKey(rank.localizationNameKey)
                      : rank.localizationNameKey);
  if (auto counter = counter_label_.Lock()) counter->SetText(std::to_string(rankCounter));
  return true;
}

void RankLoader::OnHidden() {
  if (auto image = badge_image_.Lock()) image->SetTexture(nullptr);
  // Forgetting the rank makes the next TrySetRank load the badge again, even for the same rank,
  // since its texture was just cleared.
  shown_.reset();
  shown_counter_ = 0;
}

void RankLoader::Describe(engine::ComponentType<RankLoader>& type) {
  type.Field("badgeImage", &RankLoader::badge_image_)
      .Field("nameLabel", &RankLoader::name_label_)
      .Field("counterLabel", &RankLoader::counter_label_);
}

}  // namespace quillmoor::ui
