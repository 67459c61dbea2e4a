#pragma once
// The item lists of the reward pools, by pool id.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/meta_records/reward_item.h"
#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class ExternalPoolItemsConfig : public IIdEvaluator, public IIdSetterEvaluator {
 public:
  static constexpr int DropSizeUnlimitedValue = -1;

  std::optional<std::vector<settings::RewardItem>> ItemsJson;  // "Items"
  std::optional<int> DropSizeMinJson;                      // "DropSizeMin", optional
  std::optional<int> DropSizeMaxJson;                      // "DropSizeMax", optional

  // In draw order.
  const std::vector<settings::RewardItem>& Items() const { return RequireMember(ItemsJson, "ItemsJson", kClass); }

  // False when either limit is the unlimited value; true otherwise, also with no limits at all.
  bool UseDropSizeLimit() const;
  // The limit when it is present and limits are in use.
  std::optional<int> DropSizeMin() const;
  std::optional<int> DropSizeMax() const;

  // A uniform count from the minimum (included) to the maximum (excluded); equal limits give
  // that value. Throws when a limit is absent.
  int GetRandomDropCount() const;

  // The pool id: set by the settings service on every lookup, empty until then.
  const std::string& Id() const override;
  void SetId(std::string id) override { id_ = std::move(id); }
  bool IsIdValid() const override;
  void ValidateId() const override;
  void ValidateDropSize() const;
  // Validates the id of every item, in list order.
  void ValidateItems() const;

  void ReadJson(const SettingsReader& reader) {
    reader.Member("Items", ItemsJson);
    reader.Member("DropSizeMin", DropSizeMinJson);
    reader.Member("DropSizeMax", DropSizeMaxJson);
  }

 private:
  static constexpr std::string_view kClass = "ExternalPoolItemsConfig";
  std::optional<std::string> id_;
};

class PoolItemsContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::map<std::string, ExternalPoolItemsConfig>> ListsJson;  // "Lists"

  std::string_view TypeName() const override { return "PoolItemsContainer"; }

  const std::map<std::string, ExternalPoolItemsConfig>& Lists() const {
    return RequireMember(ListsJson, "ListsJson", "PoolItemsContainer");
  }
  std::map<std::string, ExternalPoolItemsConfig>& Lists() {
    if (!ListsJson) ThrowMemberNotSet("ListsJson", "PoolItemsContainer");
    return *ListsJson;
  }

  // Replaces every list whose pool id this container already has with other's; ids only other
  // has are not added.
  void OverrideBy(const PoolItemsContainer& other);

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Lists", ListsJson);
  }
};

}  // namespace quillmoor::settings
