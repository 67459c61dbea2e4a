/*
 * Looks up daily rewards by day text and walks them in day order. Both ways set the map key as the
 * entry's id and validate it just before handing the entry out. The enumerator collects pointers
 * to the map's entries on its first step, so these must stay in place during a walk.
 */
#include "settings/progression/daily_reward_settings_container.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace quillmoor::settings {

namespace {

// std::from_chars takes no plus sign, so one is removed first: "+7" gives 7, while "7a" and
// "3000000000" give nothing.
std::optional<std::int32_t> ParseDay(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t day = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), day);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return day;
}

}  // namespace

bool ExternalDailyRewardConfig::IsIdValid() const { return !Id().empty() && ParseDay(Id()).has_value(); }

void DailyRewardSettingsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member("Configs", ConfigsJson);
}

ExternalDailyRewardConfig& DailyRewardSettingsContainer::GetRewardConfig(const std::string& day) {
  // Called for its check alone, before ConfigsJson is dereferenced.
  Configs();
  const auto found = ConfigsJson->find(day);
  if (found == ConfigsJson->end()) {
    throw ExternalSettingsException("The given key: '" + day + "' was not present in the dictionary");
  }
  found->second.SetId(day);
  found->second.ValidateId();
  return found->second;
}

bool DailyRewardSettingsContainer::Enumerator::MoveNext() {
  if (!started_) {
    container_->Configs();
    started_ = true;
    for (auto& entry : *container_->ConfigsJson) order_.push_back(&entry);
    // Days in calendar order: "10" after "9", not after "1" as the texts would sort.
    std::stable_sort(order_.begin(), order_.end(), [](const Entry* a, const Entry* b) {
      // Keys that are no day go last and keep their map order: "x", "10", "9" becomes "9", "10",
      // "x".
      const auto dayA = ParseDay(a->first);
      const auto dayB = ParseDay(b->first);
      if (dayA && dayB) return *dayA < *dayB;
      return dayA.has_value() && !dayB.has_value();
    });
  }
  if (next_ >= order_.size()) {
    current_ = nullptr;
    return false;
  }
  // The position advances before validation, so after a throw the next call goes on with the
  // following entry.
  Entry* entry = order_[next_++];
  entry->second.SetId(entry->first);
  entry->second.ValidateId();
  current_ = entry;
  return true;
}

}  // namespace quillmoor::settings
