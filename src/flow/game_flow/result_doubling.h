#pragma once
// The result screens' doubling offer: after a rewarded video the battle's medals are multiplied by
// 2 and the increase granted under the source "ads". The offer shows only to a player with more
// than 4 battles behind them, at most 5 times in a row; the fifth watch stamps the time and the
// offer then rests for 6 hours, after which the count starts again from 0. The counters live in the
// saved result screen prefs. The video's placement is "<success|fail|draw>_result_screen_rv_button".
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "battle/level/levels/level_rewards.h"
#include "contracts/analytics/services.h"
#include "contracts/settings/enums.h"
#include "engine/core/date_time.h"

namespace quillmoor::settings {
class IResultScreenPrefs;
}

namespace quillmoor::flow {

class ResultDoublingOffer {
 public:
  static constexpr int RewardMultiplier = 2;
  static constexpr int CooldownHours = 6;
  static constexpr int AttemptsCount = 5;
  static constexpr const char* kEventSource = "ads";

  // `prefs` null: no offer. `now` unset: the local clock.
  ResultDoublingOffer(std::shared_ptr<settings::IResultScreenPrefs> prefs, int totalBattlesCount,
                      std::function<engine::DateTime()> now = nullptr);

  static std::string Placement(settings::LevelResultType result);

  bool HasAttempts() const;
  bool HasCooldown() const;
  bool IsMinBattlesCountReached() const { return total_battles_count_ > 4; }
  bool IsAvailable() const { return HasAttempts() && !HasCooldown() && IsMinBattlesCountReached(); }
  // After the rest the count starts again (called as a screen takes the offer up).
  void ResetIfRested();
  // One watch more while attempts are left; the last stamps the rest's start.
  void CountWatch();

  // Asks the advertising manager for the video; a watched one counts, multiplies the battle's medals
  // and grants the increase, then `onDoubled` runs. NoInternet runs `onNoInternet`; any other answer
  // is logged and changes nothing. Throws nothing for a battle without medals (logged).
  void Request(analytics::IAdvertisingManager& advertising, settings::LevelResultType result,
               std::shared_ptr<level::ILevelResultRewards> rewards, std::function<void()> onDoubled,
               std::function<void()> onNoInternet);

 private:
  engine::DateTime Now() const;
  std::shared_ptr<settings::IResultScreenPrefs> prefs_;
  int total_battles_count_;
  std::function<engine::DateTime()> now_;
};

}  // namespace quillmoor::flow
