#pragma once
// The two vehicles chosen in the versus-friend mode, one per team.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/type_enum.h"
#include "contracts/settings/enums.h"
#include "foundation/flow/callback_list.h"
#include "framework/prefs/json_object_mapper.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {

class VersusFriendModeBattleData {
 public:
  using VehicleId = std::optional<std::string>;  // nothing while no vehicle is chosen

  // Both teams present, no vehicles.
  static std::shared_ptr<VersusFriendModeBattleData> CreateEmpty();

  // The team's vehicle id; a team missing from the record throws std::out_of_range.
  const VehicleId& operator[](TeamType team) const;
  VehicleId LeftTeamSelectedVehicleId() const { return (*this)[TeamType::Left]; }
  VehicleId RightTeamSelectedVehicleId() const { return (*this)[TeamType::Right]; }
  // Both vehicle ids set and non-empty.
  bool IsValid() const;

  // Stores the id and raises OnDataModified unless the team already has it. Saved only when the
  // record is handed back to IVersusFriendModePrefs::SetCachedData.
  void ModifyValue(TeamType team, const VehicleId& value);

  int SubscribeOnDataModified(std::function<void(TeamType, const VehicleId&)> handler) {
    return onDataModified_.Subscribe(std::move(handler));
  }
  void UnsubscribeOnDataModified(int token) { onDataModified_.Unsubscribe(token); }

  // Team name ("Left", "Right") to vehicle id.
  std::map<std::string, VehicleId> TeamSelectedVehicleIdsJson;  // "TeamSelectedVehicleIdsJson"

 private:
  foundation::CallbackList<TeamType, const VehicleId&> onDataModified_;
};

inline auto QmJsonFields(const VersusFriendModeBattleData*) {
  return std::make_tuple(
      framework::JsonField("TeamSelectedVehicleIdsJson", &VersusFriendModeBattleData::TeamSelectedVehicleIdsJson),
      framework::JsonFieldsEnd{});
}

class IVersusFriendModePrefs {
 public:
  virtual ~IVersusFriendModePrefs() = default;
  // The saved record, or an empty one with both teams.
  virtual std::shared_ptr<VersusFriendModeBattleData> CachedData() const = 0;
  // Null throws PlayerPrefsException "Can not save invalid mode data"; an incomplete record is saved.
  virtual void SetCachedData(const std::shared_ptr<VersusFriendModeBattleData>& data) = 0;
};

class VersusFriendModePrefs : public IVersusFriendModePrefs {
 public:
  VersusFriendModePrefs();

  std::shared_ptr<VersusFriendModeBattleData> CachedData() const override;
  void SetCachedData(const std::shared_ptr<VersusFriendModeBattleData>& data) override;

 private:
  std::string key_;
};

}  // namespace quillmoor::settings
