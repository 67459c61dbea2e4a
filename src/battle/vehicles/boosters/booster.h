#pragma once
// One active booster on one vehicle, as the level's booster manager counts it down: the vehicle's
// implementor, the booster's remote settings and the rounds it has left (none: it never runs out).

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "battle/vehicles/boosters/booster_interfaces.h"
#include "settings/boosters/booster_settings_container.h"

namespace quillmoor::vehicles {

class BoosterException : public std::runtime_error {
 public:
  explicit BoosterException(const std::string& message) : std::runtime_error(message) {}
};

class Booster {
 public:
  // The rounds count is copied from the settings; the implementor is held weakly (it is a
  // component of the vehicle).
  Booster(const std::shared_ptr<IBoosterImplementor>& implementor, settings::ExternalBoosterSettings settings);

  // Null once the vehicle's implementor has gone.
  std::shared_ptr<IBoosterImplementor> Implementor() const { return implementor_.lock(); }
  const settings::ExternalBoosterSettings& Settings() const noexcept { return settings_; }
  const std::optional<int>& RoundsCount() const noexcept { return rounds_count_; }
  const std::string& BoosterId() const { return settings_.Id(); }

  // A rounds count below 1.
  bool IsExpired() const noexcept { return rounds_count_.has_value() && *rounds_count_ < 1; }
  // One round less; nothing without a rounds count. Throws BoosterException "Can not reduce
  // booster rounds count" when no round is left.
  void TryReduceRounds();

 private:
  std::weak_ptr<IBoosterImplementor> implementor_;
  settings::ExternalBoosterSettings settings_;
  std::optional<int> rounds_count_;
};

}  // namespace quillmoor::vehicles
