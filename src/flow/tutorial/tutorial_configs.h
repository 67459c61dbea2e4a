#pragma once
// The introduction tutorial's settings, read from content:
//
// - TutorialGameConfigs (content/tutorial/tutorial_game_configs.json): the five battle-count
//   thresholds and one TutorialGameConfig per scripted battle (its battle index, steps, box).
// - UiTutorialsStorage (content/tutorial/ui_tutorials_storage.json): the menu tutorial sequences in
//   the order they open, each with its parts and the part ids that must be done for it to count as
//   complete; a sequence of kind "upgrade_weapon" also names the tank it upgrades.
//
// A bad file fails with engine::ContentError naming the file and the field.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace quillmoor::flow {

// Hand animation names of the tutorial's pointing hand.
struct TutorialHandAnimationType {
  static constexpr const char* None = "none";
  static constexpr const char* Swipe = "swipe";
  static constexpr const char* Tap = "tap";
  static constexpr const char* Aim = "tutorial_shoot_power_angle";
  static constexpr const char* Move = "tutorial_tank_move_updated";
};

// One step of a scripted tutorial battle.
struct GameTutorialPartConfig {
  std::string StateId;
  std::string HandAnimation;
  engine::Vector2 HandPositionCorrection{0.0f, 0.0f};
  float HandAngleCorrection = 0.0f;
  engine::Vector2 HandScaleCorrection{1.0f, 1.0f};
  bool ShouldShow = false;
  bool ShouldLock = false;
  std::string HintAnimationPopup;
  std::string HintLocalizationKey;
  std::vector<std::string> HiddenControls;
  std::string SelectedControl;
};

// One scripted tutorial battle: its steps, its box and its reference aim.
class TutorialGameConfig {
 public:
  static constexpr float DefaultAimTolerance = 0.01f;
  int BattleIndex = 0;
  bool HideMenuButton = false;
  // Every hit on an enemy deals this share of the first enemy's maximum health until the first
  // shot completes; 0 leaves the damage alone.
  float DamageOverridePercent = 0.0f;
  float TargetWorldX = 0.0f;
  float AimTolerance = DefaultAimTolerance;
  std::string BoxWeaponId;
  engine::Vector2 AimVector{0.0f, 0.0f};
  engine::Vector2 AimPositionCorrection{0.0f, 0.0f};
  std::vector<GameTutorialPartConfig> Parts;

  // The first part of that step, or null.
  const GameTutorialPartConfig* FindPart(const std::string& stateId) const {
    for (const auto& part : Parts)
      if (part.StateId == stateId) return &part;
    return nullptr;
  }
};

class TutorialGameConfigs {
 public:
  static constexpr const char* ContentFile = "tutorial/tutorial_game_configs.json";

  int TutorialGamesCount = 0;
  int GamesCountWithoutResult = 0;
  int GamesCountWithoutRewards = 0;
  int ContinuousGamesCount = 0;
  int UnskippableGamesCount = 0;
  std::vector<std::shared_ptr<TutorialGameConfig>> Configs;

  static TutorialGameConfigs FromJson(const nlohmann::json& json, const std::string& source);
  static TutorialGameConfigs LoadFile(const std::filesystem::path& relativePath = ContentFile);
};

struct HandSettings {
  std::string HandAnimation;
  engine::Vector2 Position{0.0f, 0.0f};
  engine::Vector2 Scale{1.0f, 1.0f};
  float Angle = 0.0f;
  bool IsFlippedHorizontally = false;
  bool ShowHand() const { return !HandAnimation.empty() && HandAnimation != TutorialHandAnimationType::None; }
};

struct TextSettings {
  std::string LocalizationKey;
  engine::Vector2 Position{0.0f, 0.0f};
  float Width = 500.0f;
  bool ShowText() const { return !LocalizationKey.empty() && LocalizationKey != "-"; }
};

class UiTutorialPartConfig {
 public:
  std::string PartId;
  std::string UiElementAlias;
  bool ShouldLock = false;
  // The part creates a template the screen hands over while it is shown.
  bool IsInstantiating = false;
  // The template (content name under templates/) it creates when the screen hands over none; the
  // screens below the flow cannot carry the tutorial's own components.
  std::string InstantiateTemplate;
  HandSettings Hand;
  TextSettings Text;
};

class UiTutorialSequenceConfig {
 public:
  virtual ~UiTutorialSequenceConfig() = default;
  std::string SequenceId;
  int IsEnabledAfterBattle = 0;
  std::vector<std::string> ImportantPartIds;
  std::vector<UiTutorialPartConfig> Parts;

  // Null for an id the sequence lacks.
  const UiTutorialPartConfig* GetPartById(const std::string& partId) const {
    for (const auto& part : Parts)
      if (part.PartId == partId) return &part;
    return nullptr;
  }
};

// The "upgrade" sequence: it teaches upgrading one tank's weapon.
class UpgradeWeaponUiTutorialSequenceConfig final : public UiTutorialSequenceConfig {
 public:
  std::string TankId;
};

class UiTutorialsStorage {
 public:
  static constexpr const char* ContentFile = "tutorial/ui_tutorials_storage.json";

  // In the order the sequences open.
  std::vector<std::shared_ptr<UiTutorialSequenceConfig>> Configs;
  std::map<std::string, std::shared_ptr<UiTutorialSequenceConfig>> ConfigsDictionary;

  static UiTutorialsStorage FromJson(const nlohmann::json& json, const std::string& source);
  static UiTutorialsStorage LoadFile(const std::filesystem::path& relativePath = ContentFile);
};

}  // namespace quillmoor::flow
