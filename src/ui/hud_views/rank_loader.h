#pragma once
// The rank badge widget: shows a rank's localized name, its badge image and the medal counter.
// The host sets the localization service (and how a badge link becomes an image). TrySetRank
// changes nothing when the same rank and counter are shown already; OnHidden releases the badge.
// The badge image is drawn only while it has a picture.
//
// Scene file type "RankLoader", fields: "badgeImage" (Image), "nameLabel", "counterLabel" (Text).
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/graphic.h"
#include "foundation/localization/i_localization_service.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::ui {

// What the widget shows of a rank config.
struct RankBadge {
  int id = 0;
  std::string assetLink;
  std::string localizationNameKey;
};

class RankLoader : public engine::Component, public IUiHiddenable {
 public:
  std::shared_ptr<foundation::ILocalizationService> LocalizationService;
  // Turns a badge link into its image; without one a content texture path
  // ("textures/<name>.png") is loaded as that texture.
  std::function<std::shared_ptr<engine::Texture>(const std::string&)> LoadBadge;
  // The texture of a content path "textures/<name>.png"; null (logged) for another or a missing one.
  static std::shared_ptr<engine::Texture> ContentBadge(const std::string& link);

  // True when it changed what is shown.
  bool TrySetRank(const RankBadge& rank, int rankCounter);
  void OnHidden() override;
  const std::optional<RankBadge>& ShownRank() const noexcept { return shown_; }

  static void Describe(engine::ComponentType<RankLoader>& type);

 private:
  engine::Handle<engine::UiImage> badge_image_;
  engine::Handle<engine::Text> name_label_;
  engine::Handle<engine::Text> counter_label_;
  std::optional<RankBadge> shown_;
  int shown_counter_ = 0;
};

}  // namespace quillmoor::ui
