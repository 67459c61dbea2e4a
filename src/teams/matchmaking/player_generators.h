#pragma once
// The player's own vehicles as the garage knows them (level, commander, promotion, installed
// weapons and equipment, selected skin, and the health, damage and power that follow), and the
// three ways a generated vehicle gets its weapons: the player's installed ones, a random loadout
// of the opponent's tank at the player's levels and rarities slot by slot, or a config's defaults.

#include <memory>
#include <optional>
#include <string>

#include "teams/matchmaking/matchmaking_data.h"

namespace quillmoor::teams {

class ITanksService;
class ICommandersService;
class IPowerService;
class IBonusesService;
class ITanksUpgradeService;
class CustomVehiclesService;

// The player's rank and endless-level counter, as the progression knows them.
class IMatchmakingProgress {
 public:
  virtual ~IMatchmakingProgress() = default;
  virtual int Rank() const = 0;
  virtual int EndlessLevelCounter() const = 0;
};

// A fixed rank and counter.
class FixedMatchmakingProgress final : public IMatchmakingProgress {
 public:
  explicit FixedMatchmakingProgress(int rank = 0, int endlessLevelCounter = 0)
      : rank_(rank), endless_(endlessLevelCounter) {}
  int Rank() const override { return rank_; }
  int EndlessLevelCounter() const override { return endless_; }

 private:
  int rank_;
  int endless_;
};

// The services a vehicle description is built from; all borrowed.
struct MatchmakingServices {
  ITanksService* tanks = nullptr;
  ICommandersService* commanders = nullptr;
  IPowerService* power = nullptr;
  IBonusesService* bonuses = nullptr;
  ITanksUpgradeService* tanksUpgrade = nullptr;
  const IMatchmakingProgress* progress = nullptr;
  // Forts and kamikaze units of the campaign; optional (without it only tanks are fielded).
  const CustomVehiclesService* customVehicles = nullptr;
  // Throws MatchmakingException naming the first missing service.
  void Require() const;
  // Require(), then the tanks service.
  ITanksService& RequireTanks() const {
    Require();
    return *tanks;
  }
};

// The weapons installed on the config's tank, in slot order, with their levels and rarities.
class MatchmakingPlayerWeaponsGenerator final : public IMatchmakingWeaponsGenerator {
 public:
  explicit MatchmakingPlayerWeaponsGenerator(ITanksService& tanksService) : tanks_(tanksService) {}
  WeaponCreationDataList GenerateWeapons(const vehicles::IVehicleConfig& vehicleConfig) override;

 private:
  ITanksService& tanks_;
};

// Distinct random weapons of the config, as many as the player's current tank has installed (fewer
// when the config has fewer), each with the level and rarity of the player's weapon at its
// position. Throws "Player has no installed weapons" / "Wrong weapons count".
class MatchmakingAiWeaponsGenerator final : public IMatchmakingWeaponsGenerator {
 public:
  explicit MatchmakingAiWeaponsGenerator(ITanksService& tanksService) : tanks_(tanksService) {}
  WeaponCreationDataList GenerateWeapons(const vehicles::IVehicleConfig& vehicleConfig) override;

 private:
  ITanksService& tanks_;
};

// The config's default weapons at level 1, rarity 1.
class MatchmakingDefaultWeaponsGenerator final : public IMatchmakingWeaponsGenerator {
 public:
  WeaponCreationDataList GenerateWeapons(const vehicles::IVehicleConfig& vehicleConfig) override;
};

// The description of the player's tank `tankId` with the given rank (the family's shared core).
std::shared_ptr<vehicles::TankCreationData> GeneratePlayerTankData(const MatchmakingServices& services,
                                                                   IMatchmakingWeaponsGenerator& weaponsGenerator,
                                                                   const std::string& tankId,
                                                                   std::optional<int> rank);

// The player's current tank.
class PlayerTankCreationDataGenerator final : public ITankCreationDataGenerator {
 public:
  PlayerTankCreationDataGenerator(MatchmakingServices services, IMatchmakingWeaponsGenerator& weaponsGenerator,
                                  std::optional<int> currentRank)
      : services_(services), weapons_(weaponsGenerator), current_rank_(currentRank) {}
  std::shared_ptr<vehicles::TankCreationData> GenerateData() override;

 private:
  MatchmakingServices services_;
  IMatchmakingWeaponsGenerator& weapons_;
  std::optional<int> current_rank_;
};

// The battle emulator's tank of one side, built wholly from the developer overrides its configure
// step set: tank, upgrade level, commander, promotion, AI difficulty and rank; the config's
// weapons from the given generator; driven by the computer. An unset override fails the
// generation with its getter's MatchmakingException.
class BaseEmulatorTankCreationDataGenerator : public ITankCreationDataGenerator {
 public:
  BaseEmulatorTankCreationDataGenerator(MatchmakingServices services, IMatchmakingWeaponsGenerator& weaponsGenerator)
      : services_(services), weapons_(weaponsGenerator) {}
  std::shared_ptr<vehicles::TankCreationData> GenerateData() override;

  virtual int AiDifficulty() const = 0;
  virtual int AiRank() const = 0;
  virtual int TankLevel() const = 0;
  virtual int CommanderLevel() const = 0;
  virtual int TankPromotion() const = 0;
  virtual std::string TankId() const = 0;
  // The tanks service's current skin of TankId.
  std::string TankSkinId() const;

 protected:
  MatchmakingServices services_;
  IMatchmakingWeaponsGenerator& weapons_;
};

class EmulatorLeftTankCreationDataGenerator final : public BaseEmulatorTankCreationDataGenerator {
 public:
  using BaseEmulatorTankCreationDataGenerator::BaseEmulatorTankCreationDataGenerator;
  int AiDifficulty() const override;
  int AiRank() const override;
  int TankLevel() const override;
  int CommanderLevel() const override;
  int TankPromotion() const override;
  std::string TankId() const override;
};

class EmulatorRightTankCreationDataGenerator final : public BaseEmulatorTankCreationDataGenerator {
 public:
  using BaseEmulatorTankCreationDataGenerator::BaseEmulatorTankCreationDataGenerator;
  int AiDifficulty() const override;
  int AiRank() const override;
  int TankLevel() const override;
  int CommanderLevel() const override;
  int TankPromotion() const override;
  std::string TankId() const override;
};

}  // namespace quillmoor::teams
