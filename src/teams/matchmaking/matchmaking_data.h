#pragma once
// Both sides of one battle as the mode's matchmaking describes them: the waves of each side (each
// a list of vehicle descriptions in spawn order) and how many vehicles of each side must be
// destroyed before that side has lost. Built once before the battle; the battle never changes its
// shape (placing the teams writes only each description's spawn point and facing).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/vehicles/data/tank_creation_data.h"
#include "battle/vehicles/data/vehicle_enums.h"
#include "contracts/flow/level_preparation.h"

namespace quillmoor::vehicles {
class IVehicleConfig;
}

namespace quillmoor::teams {

using settings::TeamType;
using VehicleCreationDataPtr = std::shared_ptr<vehicles::VehicleCreationData>;
using VehicleCreationDataList = std::vector<VehicleCreationDataPtr>;
using WeaponCreationDataList = std::vector<vehicles::WeaponCreationData>;

// The failure of this subsystem's matchmaking.
class MatchmakingException : public std::runtime_error {
 public:
  explicit MatchmakingException(const std::string& message) : std::runtime_error(message) {}
};

class MatchmakingWaveData {
 public:
  MatchmakingWaveData(std::int32_t waveIndex, TeamType teamType, VehicleCreationDataList vehicleCreationData)
      : wave_index_(waveIndex), team_type_(teamType), vehicle_creation_data_(std::move(vehicleCreationData)) {}

  std::int32_t WaveIndex() const noexcept { return wave_index_; }
  TeamType GetTeamType() const noexcept { return team_type_; }
  const VehicleCreationDataList& VehicleCreationData() const noexcept { return vehicle_creation_data_; }
  int VehiclesCount() const noexcept { return static_cast<int>(vehicle_creation_data_.size()); }

 private:
  std::int32_t wave_index_;
  TeamType team_type_;
  VehicleCreationDataList vehicle_creation_data_;
};

using MatchmakingWaveDataPtr = std::shared_ptr<const MatchmakingWaveData>;

class MatchmakingData : public flow::IMatchmakingData {
 public:
  // Throws MatchmakingException "Matchmaking data can not be null or empty" without waves or
  // with a maximum count below 1.
  MatchmakingData(std::vector<MatchmakingWaveDataPtr> data, std::int32_t leftTeamMaxBattleVehiclesCount,
                  std::int32_t rightTeamMaxBattleVehiclesCount);

  const std::vector<MatchmakingWaveDataPtr>& Data() const noexcept { return data_; }
  std::int32_t LeftTeamMaxBattleVehiclesCount() const noexcept { return left_max_; }
  std::int32_t RightTeamMaxBattleVehiclesCount() const noexcept { return right_max_; }

  // A new list of the side's waves, in Data order.
  std::vector<MatchmakingWaveDataPtr> operator[](TeamType teamType) const;
  // The first wave of that side and index, or null.
  MatchmakingWaveDataPtr GetWaveData(TeamType teamType, int waveIndex) const;
  bool ContainsWaveData(TeamType teamType, int waveIndex) const { return GetWaveData(teamType, waveIndex) != nullptr; }
  // Whether the opponent's (Right) wave of that index holds a fort; false without that wave.
  bool HasFortEnemy(int waveIndex) const;
  // "Left: 5 in 1 wave(s), Right: 5 in 1 wave(s)".
  std::string Describe() const override;

 private:
  std::vector<MatchmakingWaveDataPtr> data_;
  std::int32_t left_max_;
  std::int32_t right_max_;
};

// One manager per mode; it builds the line-up of one battle.
class IMatchmakingManager {
 public:
  virtual ~IMatchmakingManager() = default;
  virtual std::shared_ptr<MatchmakingData> GetMatchmakingData() = 0;
};

// Makes one tank description (the player's or an opponent).
class ITankCreationDataGenerator {
 public:
  virtual ~ITankCreationDataGenerator() = default;
  virtual std::shared_ptr<vehicles::TankCreationData> GenerateData() = 0;
};

// Makes the weapons of one vehicle.
class IMatchmakingWeaponsGenerator {
 public:
  virtual ~IMatchmakingWeaponsGenerator() = default;
  virtual WeaponCreationDataList GenerateWeapons(const vehicles::IVehicleConfig& vehicleConfig) = 0;
};

}  // namespace quillmoor::teams
