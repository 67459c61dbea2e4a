/*
 * Offers a rewarded video that multiplies the medals of a battle, with a limited number of watches
 * followed by a rest. The saved prefs hold the watch count and the time of the watch that used up
 * the last attempt; attempts, cooldown and reset are all worked out from these two. Request starts
 * the video, and its answer counts the watch and pays out.
 */
#include "flow/game_flow/result_doubling.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "settings/saved/store/ads_prefs.h"

namespace quillmoor::flow {

ResultDoublingOffer::ResultDoublingOffer(std::shared_ptr<settings::IResultScreenPrefs> prefs, int totalBattlesCount,
                                         std::function<engine::DateTime()> now)
    : prefs_(std::move(prefs)), total_battles_count_(totalBattlesCount), now_(std::move(now)) {}

std::string ResultDoublingOffer::Placement(settings::LevelResultType result) {
  std::string kind = engine::EnumToString(result);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return kind + "_result_screen_rv_button";
}

engine::DateTime ResultDoublingOffer::Now() const { return now_ ? now_() : engine::DateTime::Now(); }

// False without prefs, which is why CountWatch may use prefs_ unchecked after this test.
bool ResultDoublingOffer::HasAttempts() const { return prefs_ && prefs_->RvWatchesCount() < AttemptsCount; }

bool ResultDoublingOffer::HasCooldown() const {
  if (!prefs_) return false;
  const engine::DateTime stamp = prefs_->LastRvWatchesExpirationDate();
  // A stamp too close to the end of the calendar cannot be moved on: it rests for good.
  try {
    // The comparison is strict, so the rest is over at the exact moment the cooldown hours have
    // passed.
    return stamp.AddHours(CooldownHours) > Now();
  } catch (const std::out_of_range&) {
    return true;
  }
}

// Clears the count only when it is used up and the rest is over; a partly used count is kept. The
// old stamp stays, and the next final watch overwrites it.
void ResultDoublingOffer::ResetIfRested() {
  if (prefs_ && !HasAttempts() && !HasCooldown()) prefs_->SetRvWatchesCount(0);
}

void ResultDoublingOffer::CountWatch() {
  if (!HasAttempts()) return;
  const int count = prefs_->RvWatchesCount() + 1;
  prefs_->SetRvWatchesCount(count);
  // Only the watch that reaches the limit starts the rest. If AttemptsCount were 3, going from 1
  // to 2 would write just the count, and going from 2 to 3 would write the stamp too.
  if (count >= AttemptsCount) prefs_->SetLastRvWatchesExpirationDate(Now());
}

void ResultDoublingOffer::Request(analytics::IAdvertisingManager& advertising, settings::LevelResultType result,
                                  std::shared_ptr<level::ILevelResultRewards> rewards, std::function<void()> onDoubled,
                                  std::function<void()> onNoInternet) {
  const std::string placement = Placement(result);
  // The prefs outlive the screen; the callback may come after it has gone.
  auto prefs = prefs_;
  const int battles = total_battles_count_;
  auto now = now_;
  advertising.TryShowAdByModule(
      analytics::AdModule::RewardedVideo, placement,
      [prefs, battles, now, placement, rewards, onDoubled, onNoInternet](analytics::AdActionResultType answer) {
        if (answer == analytics::AdActionResultType::NoInternet) {
          if (onNoInternet) onNoInternet();
          return;
        }
        // Any other answer is only logged: no watch is counted and neither callback runs.
        if (answer != analytics::AdActionResultType::Success) {
          engine::LogInfo("Result doubling: the video \"" + placement + "\" answered " + engine::EnumToString(answer));
          return;
        }
        // Works on a temporary offer made from the captured copies. The watch is counted before
        // the rewards are looked at, so it is used up even if the payout below fails.
        ResultDoublingOffer(prefs, battles, now).CountWatch();
        if (!rewards) {
          engine::LogError("Result doubling: the battle has no rewards to double");
          return;
        }
        try {
          rewards->MultiplyCommonReward(level::CommonRewardType::Medals, RewardMultiplier);
          rewards->ApplyCommonReward(level::CommonRewardType::Medals, kEventSource);
        } catch (const level::LevelResultRewardException& error) {
          engine::LogError(std::string("Result doubling: ") + error.what());
          return;
        }
        if (onDoubled) onDoubled();
      });
}

}  // namespace quillmoor::flow
