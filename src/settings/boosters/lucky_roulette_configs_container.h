#pragma once
// The lucky roulette: its sectors in order, with their prizes, weights and the cooldown of the
// valuable ones.
//
// A sector's id is its position in "Configs", and the saved cooldown timer of a valuable sector is
// named by that id. Saved players rely on it, so sectors keep their positions: add new sectors at
// the end of the list and never reorder or remove earlier ones, or saved cooldowns move onto
// other sectors.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/rewards/external_reward_config.h"

namespace quillmoor::settings {

class ExternalLuckyRouletteConfig : public ExternalRewardConfig {
 public:
  static constexpr std::string_view WeightKey = "Weight";
  static constexpr std::string_view IsValuableKey = "IsValuable";
  static constexpr std::string_view BonusWeightKey = "BonusWeight";
  static constexpr std::string_view CooldownKey = "CoolDown";

  std::optional<int> WeightJson;       // "Weight"
  std::optional<bool> IsValuableJson;  // "IsValuable"
  std::optional<int> BonusWeightJson;  // "BonusWeight", read only for valuable sectors
  std::optional<double> CooldownJson;  // "CoolDown", minutes, read only for valuable sectors

  int Weight() const { return RequireMember(WeightJson, "Weight", kClass); }
  bool IsValuable() const { return RequireMember(IsValuableJson, "IsValuable", kClass); }
  // The weight while a valuable sector's cooldown has run out; 0 for other sectors.
  int BonusWeight() const { return IsValuable() ? RequireMember(BonusWeightJson, "BonusWeight", kClass) : 0; }
  // Minutes after a win before the bonus weight applies again; 0 for sectors that are not valuable.
  double Cooldown() const { return IsValuable() ? RequireMember(CooldownJson, "Cooldown", kClass) : 0.0; }

  void ReadJson(const SettingsReader& reader) override;

 private:
  static constexpr std::string_view kClass = "ExternalRewardConfig";
};

class ExternalLuckyRouletteConfigsContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "ExternalLuckyRouletteConfigsContainer";
  static constexpr std::string_view ConfigsJsonKey = "Configs";

  std::optional<std::vector<ExternalLuckyRouletteConfig>> ConfigsJson;  // "Configs", sectors in order

  std::string_view TypeName() const override { return kClassName; }

  // The sector at the index, its id untouched; an index outside "Configs" or an unset "Configs"
  // throws the member message for Configs.
  const ExternalLuckyRouletteConfig& GetConfig(int index) const;

  // A forward-only walk over the sectors in order, giving each the id of its position ("0",
  // "1", ...) and checking it before it is yielded. An unset "Configs" fails at the first MoveNext.
  class Enumerator {
   public:
    explicit Enumerator(ExternalLuckyRouletteConfigsContainer& container) : container_(&container) {}
    bool MoveNext();
    ExternalLuckyRouletteConfig& Current() const { return *current_; }

   private:
    ExternalLuckyRouletteConfigsContainer* container_;
    std::size_t next_ = 0;
    ExternalLuckyRouletteConfig* current_ = nullptr;
  };
  Enumerator GetEnumerator() { return Enumerator(*this); }

  void ReadJson(const SettingsReader& reader) override;
};

}  // namespace quillmoor::settings
