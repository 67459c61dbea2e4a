#pragma once
// The versus screen shown before a battle while its level loads behind it, in its least form: the
// battle's colour scheme named, and for each side one line per vehicle of its first wave. It has no
// controls and the back key does nothing; the end of its show tells the settings' OnShown.
// "Prematch_Screen_Common" (every mode but random insanity, and the tutorial) and
// "Prematch_Screen_Random_Insanity" are templates of it.
//
// Scene file type "PrematchScreen": the item fields, "actingLabel", "opponentLabel" (Text refs: the
// player's side and the opponent's, one vehicle a line). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "ui/manager/ui_base_item.h"

namespace quillmoor::ui {

class PrematchScreenSettings : public IUiItemSettings {
 public:
  std::function<void()> OnShown;
  std::string CurrentColorSchemeId;
  // One line per vehicle of each side's first wave, in spawn order.
  std::vector<std::string> ActingLines;
  std::vector<std::string> OpponentLines;
};
class RandomInsanityPrematchScreenSettings : public PrematchScreenSettings {};

class PrematchScreen : public UiItem<PrematchScreenSettings> {
 public:
  static void Describe(engine::ComponentType<PrematchScreen>& type);
  void Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) override;
  std::string ActingText() const;
  std::string OpponentText() const;

 protected:
  void OnShown() override;
  void HandleHardwareBackButtonClickedInternal() override {}

 private:
  engine::Handle<engine::Text> acting_label_;
  engine::Handle<engine::Text> opponent_label_;
};

}  // namespace quillmoor::ui
