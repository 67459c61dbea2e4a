/*
 * Reads the lucky roulette sectors and walks them in order, deriving each id from the position.
 * GetConfig assigns no id, so code that needs one should take the sector from the enumerator.
 */
#include "settings/boosters/lucky_roulette_configs_container.h"

#include <string>

namespace quillmoor::settings {

void ExternalLuckyRouletteConfig::ReadJson(const SettingsReader& reader) {
  ExternalRewardConfig::ReadJson(reader);
  reader.Member(WeightKey, WeightJson, engine::kNonNegative);
  reader.Member(IsValuableKey, IsValuableJson);
  reader.Member(BonusWeightKey, BonusWeightJson, engine::kNonNegative);
  reader.Member(CooldownKey, CooldownJson, engine::kNonNegative);
}

void ExternalLuckyRouletteConfigsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member(ConfigsJsonKey, ConfigsJson);
}

const ExternalLuckyRouletteConfig& ExternalLuckyRouletteConfigsContainer::GetConfig(int index) const {
  if (!ConfigsJson || index < 0 || static_cast<std::size_t>(index) >= ConfigsJson->size()) {
    ThrowMemberNotSet("Configs", kClassName);
  }
  return (*ConfigsJson)[static_cast<std::size_t>(index)];
}

bool ExternalLuckyRouletteConfigsContainer::Enumerator::MoveNext() {
  if (!container_->ConfigsJson) ThrowMemberNotSet("Configs", kClassName);
  auto& sectors = *container_->ConfigsJson;
  if (next_ >= sectors.size()) {
    // Current dereferences this pointer, so it may be called only after a MoveNext that returned
    // true.
    current_ = nullptr;
    return false;
  }
  ExternalLuckyRouletteConfig& sector = sectors[next_];
  sector.SetId(std::to_string(next_));
  // Advancing before the check means that a sector whose validation throws is passed over by the
  // next call, while Current still gives the sector before it.
  ++next_;
  sector.ValidateId();
  current_ = &sector;
  return true;
}

}  // namespace quillmoor::settings
