/*
 * Holds the waves of both sides as one flat list and answers by filtering it on side and wave
 * index. The constructor checks the list once, and the look-ups after it rely on that.
 */
#include "teams/matchmaking/matchmaking_data.h"

namespace quillmoor::teams {

// The checks run on the members because the data parameter has already been moved from. A null
// wave is refused here, which is why the look-ups can read wave->GetTeamType() without a test.
MatchmakingData::MatchmakingData(std::vector<MatchmakingWaveDataPtr> data, std::int32_t leftTeamMaxBattleVehiclesCount,
                                 std::int32_t rightTeamMaxBattleVehiclesCount)
    : data_(std::move(data)), left_max_(leftTeamMaxBattleVehiclesCount), right_max_(rightTeamMaxBattleVehiclesCount) {
  bool anyMissing = false;
  for (const auto& wave : data_) anyMissing = anyMissing || wave == nullptr;
  if (data_.empty() || anyMissing || left_max_ < 1 || right_max_ < 1)
    throw MatchmakingException("Matchmaking data can not be null or empty");
}

std::vector<MatchmakingWaveDataPtr> MatchmakingData::operator[](TeamType teamType) const {
  std::vector<MatchmakingWaveDataPtr> waves;
  for (const auto& wave : data_)
    if (wave->GetTeamType() == teamType) waves.push_back(wave);
  return waves;
}

MatchmakingWaveDataPtr MatchmakingData::GetWaveData(TeamType teamType, int waveIndex) const {
  for (const auto& wave : data_)
    if (wave->GetTeamType() == teamType && wave->WaveIndex() == waveIndex) return wave;
  return nullptr;
}

bool MatchmakingData::HasFortEnemy(int waveIndex) const {
  const auto wave = GetWaveData(TeamType::Right, waveIndex);
  if (!wave) return false;
  // A wave may hold null vehicle entries, as only the waves themselves are checked on
  // construction; such an entry counts as no fort.
  for (const auto& vehicle : wave->VehicleCreationData())
    if (vehicle && vehicle->VehicleType() == settings::VehicleType::Fort) return true;
  return false;
}

std::string MatchmakingData::Describe() const {
  std::string text;
  for (TeamType side : {TeamType::Left, TeamType::Right}) {
    int vehicles = 0, waves = 0;
    for (const auto& wave : data_)
      if (wave && wave->GetTeamType() == side) {
        vehicles += wave->VehiclesCount();
        ++waves;
      }
    if (!text.empty()) text += ", ";
    text += std::string(side == TeamType::Left ? "Left" : "Right") + ": " + std::to_string(vehicles) + " in " +
            std::to_string(waves) + " wave(s)";
  }
  return text;
}

}  // namespace quillmoor::teams
