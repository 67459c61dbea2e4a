/*
 * Keeps one optional vehicle id per team in a map under the team's name and saves that map as one
 * JSON record. CachedData reads the record, ModifyValue changes it in memory and tells the
 * subscribers, and the change reaches the prefs only through SetCachedData. IsValid tells whether
 * both teams have a vehicle, but saving doesn't ask it.
 */
#include "settings/saved/modes/versus_friend_mode_prefs.h"

#include <stdexcept>

#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::settings {

std::shared_ptr<VersusFriendModeBattleData> VersusFriendModeBattleData::CreateEmpty() {
  auto data = std::make_shared<VersusFriendModeBattleData>();
  // Both keys go in without a vehicle, so operator[] finds either team and doesn't throw on a new
  // record.
  data->TeamSelectedVehicleIdsJson[engine::EnumToString(TeamType::Left)] = std::nullopt;
  data->TeamSelectedVehicleIdsJson[engine::EnumToString(TeamType::Right)] = std::nullopt;
  return data;
}

const VersusFriendModeBattleData::VehicleId& VersusFriendModeBattleData::operator[](TeamType team) const {
  const std::string name = engine::EnumToString(team);
  const auto found = TeamSelectedVehicleIdsJson.find(name);
  if (found == TeamSelectedVehicleIdsJson.end()) {
    throw std::out_of_range("The given key '" + name + "' was not present in the dictionary.");
  }
  return found->second;
}

bool VersusFriendModeBattleData::IsValid() const {
  const auto isSet = [this](TeamType team) {
    const auto found = TeamSelectedVehicleIdsJson.find(engine::EnumToString(team));
    return found != TeamSelectedVehicleIdsJson.end() && found->second && !found->second->empty();
  };
  return isSet(TeamType::Left) && isSet(TeamType::Right);
}

void VersusFriendModeBattleData::ModifyValue(TeamType team, const VehicleId& value) {
  // A missing team is added here without a vehicle, so passing nullopt for it adds the key but
  // raises nothing.
  auto& current = TeamSelectedVehicleIdsJson[engine::EnumToString(team)];
  if (current == value) return;
  // Stored before the event goes out, so a handler that reads the record sees the new id.
  current = value;
  onDataModified_.Raise(team, value);
}

VersusFriendModePrefs::VersusFriendModePrefs()
    : key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::VersusFriendModeBattleDataKey)) {}

std::shared_ptr<VersusFriendModeBattleData> VersusFriendModePrefs::CachedData() const {
  auto data = framework::CustomPlayerPrefs::GetObjectValue<std::shared_ptr<VersusFriendModeBattleData>>(key_);
  return data ? data : VersusFriendModeBattleData::CreateEmpty();
}

void VersusFriendModePrefs::SetCachedData(const std::shared_ptr<VersusFriendModeBattleData>& data) {
  if (!data) throw PlayerPrefsException("Can not save invalid mode data");
  framework::CustomPlayerPrefs::SetObjectValue(key_, *data);
}

}  // namespace quillmoor::settings
