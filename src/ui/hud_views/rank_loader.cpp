/*
 * Fills the rank widget from a RankBadge and a counter, remembering both so that a repeated call
 * can stop early. TrySetRank gets the picture from the host's loader or else from ContentBadge,
 * and OnHidden drops picture and memory together.
 */
#include "ui/hud_views/rank_loader.h"

#include "engine/core/log.h"

namespace quillmoor::ui {

std::shared_ptr<engine::Texture> RankLoader::ContentBadge(const std::string& link) {
  constexpr std::string_view kFolder = "textures/", kExtension = ".png";
  if (link.empty()) return nullptr;
  // "textures/ranks/gold.png" passes and gives "ranks/gold". "textures/.png" is exactly as long as
  // folder and extension together, so its name would be empty and it is refused.
  if (!link.starts_with(kFolder) || !link.ends_with(kExtension) || link.size() <= kFolder.size() + kExtension.size()) {
    engine::LogError("Rank badge: '" + link + "' is no texture path");
    return nullptr;
  }
  const std::string name = link.substr(kFolder.size(), link.size() - kFolder.size() - kExtension.size());
  try {
    return engine::Texture::Get(name);
  } catch (const std::exception& error) {
    engine::LogError("Rank badge: no texture '" + name + "': " + error.what());
    return nullptr;
  }
}

bool RankLoader::TrySetRank(const RankBadge& rank, int rankCounter) {
  if (shown_ && shown_->id == rank.id && shown_->assetLink == rank.assetLink && shown_counter_ == rankCounter) return false;
  // Remembered before loading, so a badge that fails to load is not tried again on every call with
  // the same rank.
  shown_ = rank;
  shown_counter_ = rankCounter;
  if (auto image = badge_image_.Lock()) {
    auto texture = LoadBadge ? LoadBadge(rank.assetLink) : ContentBadge(rank.assetLink);
    // An image without a picture would draw a plain square.
    image->SetEnabled(texture != nullptr);
    image->SetTexture(std::move(texture));
  }
  // Without a service the key itself is shown.
  if (auto name = name_label_.Lock())
    name->SetText(LocalizationService && !rank.localizationNameKey.empty()
                      ? LocalizationService->GetTextForKey(rank.localizationNameKey)
                      : rank.localizationNameKey);
  if (auto counter = counter_label_.Lock()) counter->SetText(std::to_string(rankCounter));
  return true;
}

void RankLoader::OnHidden() {
  if (auto image = badge_image_.Lock()) {
    image->SetTexture(nullptr);
    image->SetEnabled(false);
  }
  // Forgetting the rank makes the next TrySetRank load the released badge again, even for the same
  // rank.
  shown_.reset();
  shown_counter_ = 0;
}

void RankLoader::Describe(engine::ComponentType<RankLoader>& type) {
  type.Field("badgeImage", &RankLoader::badge_image_)
      .Field("nameLabel", &RankLoader::name_label_)
      .Field("counterLabel", &RankLoader::counter_label_);
}

}  // namespace quillmoor::ui
