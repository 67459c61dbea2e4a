#pragma once
// The last tank chosen for matchmaking and the unlock-tank mode per tank.

#include <optional>
#include <string>

#include "framework/prefs/json_object_mapper.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {

struct UnlockTankModeData {
  UnlockTankModeData() = default;
  UnlockTankModeData(int playedBattle, bool isActive) : PlayedBattle(playedBattle), IsActive(isActive) {}

  void Complete() { IsActive = false; }
  void IncrementBattle();

  int PlayedBattle = 0;
  bool IsActive = false;
};
QM_JSON_OBJECT(UnlockTankModeData, PlayedBattle, IsActive)

class IUnlockTankModePrefs {
 public:
  virtual ~IUnlockTankModePrefs() = default;
  // A new running record with no battles, replacing any earlier one.
  virtual void ApplyMode(const std::string& tankId) = 0;
  virtual void IncrementBattle(const std::string& tankId) = 0;
  virtual void CompleteMode(const std::string& tankId) = 0;
  // The saved record, or a fresh one (0 battles, not active) that is not saved.
  virtual UnlockTankModeData GetData(const std::string& tankId) = 0;
};

class UnlockTankModePrefs : public IUnlockTankModePrefs {
 public:
  UnlockTankModePrefs();

  void ApplyMode(const std::string& tankId) override;
  void IncrementBattle(const std::string& tankId) override;
  void CompleteMode(const std::string& tankId) override;
  UnlockTankModeData GetData(const std::string& tankId) override;

 private:
  void Save(const std::string& tankId, const UnlockTankModeData& data);

  std::string plainKey_;
  PerIdKeyCache keys_;
};

class IMatchmakingPrefs {
 public:
  virtual ~IMatchmakingPrefs() = default;
  // Nothing while no tank was chosen.
  virtual std::optional<std::string> LastSelectedTankId() const = 0;
  virtual void SetLastSelectedTankId(const std::string& tankId) = 0;
  virtual IUnlockTankModePrefs& UnlockTankMode() = 0;
};

class MatchmakingPrefs : public IMatchmakingPrefs {
 public:
  MatchmakingPrefs();

  std::optional<std::string> LastSelectedTankId() const override;
  void SetLastSelectedTankId(const std::string& tankId) override;
  IUnlockTankModePrefs& UnlockTankMode() override { return unlockTankMode_; }

 private:
  std::string lastSelectedTankKey_;
  UnlockTankModePrefs unlockTankMode_;
};

}  // namespace quillmoor::settings
