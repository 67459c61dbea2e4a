#pragma once
// The daily reward calendar: one reward per day key.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/rewards/external_reward_config.h"

namespace quillmoor::settings {

// A reward whose id is its day key; the id is valid only when it is a 32-bit integer.
class ExternalDailyRewardConfig : public ExternalRewardConfig {
 public:
  bool IsIdValid() const override;
};

class DailyRewardSettingsContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "DailyRewardSettingsContainer";
  using Entry = std::pair<const std::string, ExternalDailyRewardConfig>;

  std::optional<std::map<std::string, ExternalDailyRewardConfig>> ConfigsJson;  // "Configs", by day key

  std::string_view TypeName() const override { return kClassName; }

  const std::map<std::string, ExternalDailyRewardConfig>& Configs() const {
    return RequireMember(ConfigsJson, "Configs", kClassName);
  }

  // The day's config with its id set and checked. Throws "The given key: '<day>' was not present
  // in the dictionary", or "Invalid id <day>" for a key that is not an integer.
  ExternalDailyRewardConfig& GetRewardConfig(const std::string& day);
  ExternalDailyRewardConfig& GetRewardConfig(int day) { return GetRewardConfig(std::to_string(day)); }

  // A forward-only walk over the days in calendar order (integer keys ascending, then any other
  // keys), setting and checking each config's id before it is yielded. An unset "Configs" fails
  // at the first MoveNext.
  class Enumerator {
   public:
    explicit Enumerator(DailyRewardSettingsContainer& container) : container_(&container) {}
    bool MoveNext();
    Entry& Current() const { return *current_; }

   private:
    DailyRewardSettingsContainer* container_;
    std::vector<Entry*> order_;
    std::size_t next_ = 0;
    bool started_ = false;
    Entry* current_ = nullptr;
  };
  Enumerator GetEnumerator() { return Enumerator(*this); }

  void ReadJson(const SettingsReader& reader) override;
};

}  // namespace quillmoor::settings
