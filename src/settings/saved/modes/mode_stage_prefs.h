#pragma once
// The current stage of the common, campaign and competition modes (1 on a fresh store).

#include <limits>
#include <string>
#include <string_view>

#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {

class IModeStagePrefs {
 public:
  virtual ~IModeStagePrefs() = default;
  virtual int CurrentStage() const = 0;
  virtual void IncrementStage() = 0;
  // Saves the stage as it is (developer tools).
  virtual void SetStageForced(int stage) = 0;
};

class ICommonModePrefs : public IModeStagePrefs {};
class ICampaignModePrefs : public IModeStagePrefs {};
class ICompetitionModePrefs : public IModeStagePrefs {};

template <class Contract>
class ModeStagePrefs : public Contract {
 public:
  static constexpr int DefaultStage = 1;

  int CurrentStage() const override { return framework::CustomPlayerPrefs::GetInt(key_, DefaultStage); }
  void IncrementStage() override {
    const int stage = CurrentStage();
    SetCurrentStage(stage == std::numeric_limits<int>::max() ? stage : stage + 1);
  }
  void SetStageForced(int stage) override { SetCurrentStage(stage); }

 protected:
  explicit ModeStagePrefs(std::string_view keyRoot) : key_(PlayerPrefsHelper::GetFinalKey(keyRoot)) {}

 private:
  void SetCurrentStage(int stage) { framework::CustomPlayerPrefs::SetInt(key_, stage); }

  std::string key_;
};

class CommonModePrefs : public ModeStagePrefs<ICommonModePrefs> {
 public:
  CommonModePrefs() : ModeStagePrefs(PlayerPrefsKeys::CommonCurrentStage) {}
};

class CampaignModePrefs : public ModeStagePrefs<ICampaignModePrefs> {
 public:
  CampaignModePrefs() : ModeStagePrefs(PlayerPrefsKeys::CampaignCurrentStage) {}
};

class CompetitionModePrefs : public ModeStagePrefs<ICompetitionModePrefs> {
 public:
  CompetitionModePrefs() : ModeStagePrefs(PlayerPrefsKeys::CompetitionCurrentStage) {}
};

}  // namespace quillmoor::settings
