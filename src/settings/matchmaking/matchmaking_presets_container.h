#pragma once
// The opponent presets of the common battles' matchmaking, sorted by power.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class MatchmakingPreset {
 public:
  MatchmakingPreset(TankRarity rarity, TankType type, int level, int commanderLevel, int promotion, int power,
                    int alternativeSkinChance)
      : rarity_(rarity),
        type_(type),
        level_(level),
        commanderLevel_(commanderLevel),
        promotion_(promotion),
        power_(power),
        alternativeSkinChance_(alternativeSkinChance) {}

  TankRarity Rarity() const { return rarity_; }
  TankType Type() const { return type_; }
  int Level() const { return level_; }
  int CommanderLevel() const { return commanderLevel_; }
  int Promotion() const { return promotion_; }
  int Power() const { return power_; }
  int AlternativeSkinChance() const { return alternativeSkinChance_; }

  // One line for logs.
  std::string ToString() const;

 private:
  TankRarity rarity_;
  TankType type_;
  int level_;
  int commanderLevel_;
  int promotion_;
  int power_;
  int alternativeSkinChance_;
};

// Built only by the positional presets reader, never by the JSON mapper.
class MatchmakingPresetsContainer : public BaseExternalSettingsContainer {
 public:
  explicit MatchmakingPresetsContainer(std::vector<MatchmakingPreset> presets) : presets_(std::move(presets)) {}

  std::string_view TypeName() const override { return "MatchmakingPresetsContainer"; }

  // In text order.
  const std::vector<MatchmakingPreset>& Presets() const { return presets_; }

 private:
  std::vector<MatchmakingPreset> presets_;
};

// A container type whose text is read by a reader of its own instead of the JSON mapper.
template <class TContainer>
class IManualDeserializer {
 public:
  virtual ~IManualDeserializer() = default;
  virtual std::shared_ptr<TContainer> Deserialize(std::string_view text) = 0;
};

}  // namespace quillmoor::settings
