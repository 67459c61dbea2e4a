/*
 * Takes rounds off a booster until none is left.
 */
#include "battle/vehicles/boosters/booster.h"

namespace quillmoor::vehicles {

// The count is read from settings_, which is declared earlier and so already filled; the parameter
// has been moved from by then.
Booster::Booster(const std::shared_ptr<IBoosterImplementor>& implementor, settings::ExternalBoosterSettings settings)
    : implementor_(implementor), settings_(std::move(settings)), rounds_count_(settings_.RoundsCount()) {}

void Booster::TryReduceRounds() {
  if (!rounds_count_) return;
  if (*rounds_count_ < 1) throw BoosterException("Can not reduce booster rounds count");
  --*rounds_count_;
}

}  // namespace quillmoor::vehicles
