#pragma once
// Picks and shows the popup for a reward: the rank tank popup for a tank unlock given at a rank,
// the chest popup for a chest, else the popup named by the item's own UiItemName. Every popup's
// close action hides it (the hidden callback runs once it has hidden) and then runs the exit
// callback; every callback may be empty. OnShow and OnHidden of the settings are the music's hooks
// (left empty until the music manager switches versions). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "contracts/ui/ui_item_settings.h"

namespace quillmoor::ui {
class IUiManager;
}

namespace quillmoor::meta {

class Reward;

class RewardPopupException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RewardPopupSettings : public ui::IUiItemSettings {
 public:
  std::optional<int> Rank;
  std::shared_ptr<meta::Reward> Reward;
  std::function<void()> OnCloseRequested;
  std::function<void()> OnShow;
  std::function<void()> OnHidden;
};

class ChestPopupSettings : public ui::IUiItemSettings {
 public:
  std::shared_ptr<meta::Reward> ChestReward;
  std::string ChestId;
  std::function<void()> OnCloseRequested;
  std::function<void()> OnShow;
  std::function<void()> OnHidden;
};

class RewardPopupHelper {
 public:
  static constexpr const char* kRankTankRewardPopup = "Rank_Tank_Reward_Popup";
  static constexpr const char* kChestOpenPopup = "Chest_Open_Popup";

  // Null: the cached UI manager (tests set their own).
  static void SetUiManager(std::shared_ptr<ui::IUiManager> uiManager);

  // Throws RewardPopupException "Reward is null", "No containing items" or "Not supported
  // content item type ('{0}')"; a reward of two or more entries is logged and shows its first.
  static void ShowPopupForSingleReward(const std::shared_ptr<Reward>& reward, std::function<void()> exitCallback,
                                       std::function<void()> hiddenCallback);
  static void ShowChestReward(const std::shared_ptr<Reward>& reward, std::function<void()> exitCallback,
                              std::function<void()> hiddenCallback);
  static void ShowRewardPopup(const std::shared_ptr<Reward>& reward, const std::string& type,
                              std::function<void()> exitCallback, std::function<void()> hiddenCallback = {});
  static void ShowRankReward(const std::shared_ptr<Reward>& reward, int rank, std::function<void()> exitCallback);
  static void ShowTankRewardPopup(const std::shared_ptr<Reward>& reward, int rank, std::function<void()> exitCallback);
};

}  // namespace quillmoor::meta
