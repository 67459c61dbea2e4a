/*
 * Works out a pool's drop limits, checks its settings and merges pool lists. The limits stay as
 * read, with -1 for unlimited, and the accessors interpret them on each call. Each validation is a
 * separate call that throws at its first failure.
 */
#include "settings/rewards/pool_items_container.h"

#include "engine/core/random.h"

namespace quillmoor::settings {

bool ExternalPoolItemsConfig::UseDropSizeLimit() const {
  // An absent limit compares unequal to -1, so it does not switch the limits off.
  return DropSizeMinJson != DropSizeUnlimitedValue && DropSizeMaxJson != DropSizeUnlimitedValue;
}

std::optional<int> ExternalPoolItemsConfig::DropSizeMin() const {
  // One unlimited side hides both: with minimum 2 and maximum -1 this gives nothing, although a
  // minimum is present.
  return UseDropSizeLimit() ? DropSizeMinJson : std::nullopt;
}

std::optional<int> ExternalPoolItemsConfig::DropSizeMax() const {
  return UseDropSizeLimit() ? DropSizeMaxJson : std::nullopt;
}

int ExternalPoolItemsConfig::GetRandomDropCount() const {
  if (!DropSizeMinJson) throw ExternalSettingsException("DropSizeMin is not set for pool " + Id());
  if (!DropSizeMaxJson) throw ExternalSettingsException("DropSizeMax is not set for pool " + Id());
  // Limits 2 and 5 give 2, 3 or 4.
  return engine::Random::Range(*DropSizeMinJson, *DropSizeMaxJson);
}

const std::string& ExternalPoolItemsConfig::Id() const {
  static const std::string empty;
  return id_ ? *id_ : empty;
}

bool ExternalPoolItemsConfig::IsIdValid() const { return id_ && !id_->empty(); }

void ExternalPoolItemsConfig::ValidateId() const {
  if (!IsIdValid()) throw ExternalSettingsException("Invalid id");
}

void ExternalPoolItemsConfig::ValidateDropSize() const {
  // An absent limit never equals 0, so it passes here.
  if (DropSizeMinJson == 0 || DropSizeMaxJson == 0) {
    throw ExternalSettingsException("Zero drop size set for reward pool with id " + Id());
  }
  // -1 is allowed and -2 fails.
  if ((DropSizeMinJson && *DropSizeMinJson < DropSizeUnlimitedValue) ||
      (DropSizeMaxJson && *DropSizeMaxJson < DropSizeUnlimitedValue)) {
    throw ExternalSettingsException("Invalid drop size set for reward pool with id " + Id());
  }
  // The raw values are compared, so a limited minimum over an unlimited maximum fails too.
  if (DropSizeMinJson && DropSizeMaxJson && *DropSizeMinJson > *DropSizeMaxJson) {
    // For example 3 over -1 fails, while -1 under 5 passes.
    throw ExternalSettingsException("Min drop size is greater than max. id: " + Id());
  }
}

void ExternalPoolItemsConfig::ValidateItems() const {
  for (const auto& item : Items()) item.ValidateId();
}

void PoolItemsContainer::OverrideBy(const PoolItemsContainer& other) {
  auto& lists = Lists();
  for (const auto& [id, list] : other.Lists()) {
    // The whole config is replaced, drop sizes and id included. With a and b here and b and c in
    // other, the result is a and other's b.
    if (auto found = lists.find(id); found != lists.end()) found->second = list;
  }
}

}  // namespace quillmoor::settings
