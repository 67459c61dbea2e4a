#pragma once
// The meta-game services that the game-service facade hands out. Each is registered under its
// interface by the start-up queue; the subsystem that implements one adds its operations. The
// records they hand out are declared here and defined by meta/ (and settings/ for the settings'
// own records).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/meta/content_items.h"
#include "contracts/meta/progression_actions.h"
#include "engine/core/date_time.h"
#include "engine/core/type_id.h"

namespace quillmoor::settings {
class ExternalProgressConfig;
class ExternalEndlessConfig;
}  // namespace quillmoor::settings

namespace quillmoor::meta {

class ChestData;
class BoosterConfig;
class RankConfig;
class CurrencyPrice;

class IContentService {
 public:
  virtual ~IContentService() = default;
  // Draws the pool at the player's current rank (or the given one); unsorted.
  virtual std::shared_ptr<Reward> GetPoolReward(const std::string& poolId) = 0;
  virtual std::shared_ptr<Reward> GetPoolReward(const std::string& poolId, int playerRank) = 0;
  // A new sorted reward of the item with that id and count.
  virtual std::shared_ptr<Reward> GenerateReward(const std::string& contentItemId, int count) = 0;
  // Throws ContentException "Missing item with id <id>" for an id the database lacks.
  virtual std::shared_ptr<IContentItem> GetContentItem(const std::string& contentItemId) = 0;
  // The first item, in database order, the predicate holds for; null when none.
  virtual std::shared_ptr<IContentItem> FindContentItem(const std::function<bool(const IContentItem&)>& predicate) = 0;
  // The database id of that very item; empty when it is not listed.
  virtual std::string GetContentItemId(const IContentItem& item) = 0;
  virtual std::vector<std::string> GetRewardItemsIds(const Reward& reward) = 0;
};
class IStoreService {
 public:
  virtual ~IStoreService() = default;
  // The store opens once the player has fought more than 3 battles.
  virtual bool IsStoreAvailable() const = 0;
};
class IChestService {
 public:
  virtual ~IChestService() = default;
  // The first record of the id (ordinal); throws "Chest data not found (id: <id>)".
  virtual const ChestData& GetData(const std::string& chestId) const = 0;
};
// One step of the medal track.
class IProgressData {
 public:
  virtual ~IProgressData() = default;
  virtual int StartMedalsCount() const = 0;
  virtual int TargetMedalsCount() const = 0;
  virtual int Rank() const = 0;
  virtual const std::string& NextRewardId() const = 0;
  virtual int NextRewardCount() const = 0;
};

class IProgressionService {
 public:
  virtual ~IProgressionService() = default;
  // Raised after AddMedals, ResetAll and ForceUpdate; answers an id for RemoveOnUpdated.
  virtual int AddOnUpdated(std::function<void()> handler) = 0;
  virtual void RemoveOnUpdated(int id) = 0;
  virtual int AdProgressionRewardCount() const = 0;
  virtual int MedalsCount() const = 0;
  virtual int MaxMedalsCount() const = 0;
  virtual int NextRankMedalsCount() const = 0;
  virtual int NextLevel() const = 0;
  virtual int MaxLevel() const = 0;
  virtual int Rank() const = 0;
  virtual int MaxRank() const = 0;
  virtual int EndlessMedalsCount() const = 0;
  virtual int EndlessLevelCounter() const = 0;
  virtual int ActualMedalsCount() const = 0;
  virtual int CollectedLoopRewardsCount() const = 0;
  virtual bool IsAdPointsRewardAvailable() const = 0;
  virtual const IProgressData& ActualProgressData() const = 0;
  virtual const IProgressData& PreviousProgressData() const = 0;
  virtual const IProgressData& EndlessProgressData() const = 0;
  // Throws ProgressionException "Level <n> is out of range".
  virtual const IProgressData& GetProgressData(int level) const = 0;
  virtual void AddMedals(int count, bool cacheLastAddedCount) = 0;
  virtual void AddAdProgressionPointsReward() = 0;
  virtual void ResetAll() = 0;
  virtual int ClampEndlessLevelCounter(int counter) const = 0;
  virtual const settings::ExternalProgressConfig& GetProgressConfig(int level) = 0;
  virtual const settings::ExternalEndlessConfig& GetEndlessConfig() const = 0;
  // Throws ProgressionException "Rank index <n> is out of range".
  virtual const RankConfig& GetRankConfig(int rank) const = 0;
  virtual void ForceUpdate() = 0;
};
class IExperienceBonusService {
 public:
  virtual ~IExperienceBonusService() = default;
  // Appends a deed of the running battle; its bonus is counted when the battle's experience is.
  virtual void RegisterLevelAction(std::shared_ptr<const IProgressionAction> action) = 0;
  // Forgets the battle's deeds and bonus and zeroes its perfect shots (a battle's end).
  virtual void ResetLevelExperienceBonus() = 0;
};
class IProgressionRewardsService {
 public:
  virtual ~IProgressionRewardsService() = default;
};
class IBoostersService {
 public:
  virtual ~IBoostersService() = default;
  // Throws BoostersServiceException "Booster <id> not found".
  virtual const BoosterConfig& GetConfig(const std::string& boosterId) const = 0;
};
class IBoostersProgressService {
 public:
  virtual ~IBoostersProgressService() = default;
  virtual int GetCount(const std::string& boosterId) const = 0;
  // Throws BoostersProgressServiceException for an empty id or a count of 0 or less.
  virtual void Add(const std::string& boosterId, int count) = 0;
  // Throws BoostersProgressServiceException when fewer than `count` are owned.
  virtual void Take(const std::string& boosterId, int count) = 0;
};
class IChargesService {
 public:
  virtual ~IChargesService() = default;
  // Events without arguments; each Add answers an id for its Remove.
  virtual int AddOnInfiniteModeStarted(std::function<void()> handler) = 0;
  virtual void RemoveOnInfiniteModeStarted(int id) = 0;
  virtual int AddOnChargesCountChanged(std::function<void()> handler) = 0;
  virtual void RemoveOnChargesCountChanged(int id) = 0;
  virtual bool IsInfiniteModeActive() const = 0;
  virtual bool HasCharges() const = 0;
  virtual bool HasMaxCharges() const = 0;
  virtual int ChargesCount() const = 0;
  virtual std::optional<engine::TimeSpan> RemainingTime() const = 0;
  virtual std::optional<engine::TimeSpan> RemainingTimeForMaxLives() const = 0;
  virtual const CurrencyPrice& FullChargesPrice() const = 0;
  virtual void ActivateInfiniteMode() = 0;
  // Throws ChargeException "Not enough charges".
  virtual void TakeCharge() = 0;
  // These act on the finite count, also while the infinite mode runs.
  virtual void AddCharge() = 0;
  virtual void AddCharges(int count) = 0;
  virtual void AddMaxCharges() = 0;
};
class IQuestsService {
 public:
  virtual ~IQuestsService() = default;
};
class ITournamentService {
 public:
  virtual ~ITournamentService() = default;
  // Points of a battle, counted toward the running tournament when its result is shown.
  virtual void AddPointsDelayed(int points) = 0;
  // A tournament is running (its timer has a finish time).
  virtual bool HasStarted() const = 0;
  // The player's points in it.
  virtual int PointsCount() const = 0;
};
class IPlayerProfileService {
 public:
  virtual ~IPlayerProfileService() = default;
};
class IUsernameGenerationService {
 public:
  virtual ~IUsernameGenerationService() = default;
};
class IAdViewsChestService {
 public:
  virtual ~IAdViewsChestService() = default;
};
class IDailyRewardService {
 public:
  virtual ~IDailyRewardService() = default;
};
class IOfferableFeaturesService {
 public:
  virtual ~IOfferableFeaturesService() = default;
};
class ILuckyRouletteService {
 public:
  virtual ~ILuckyRouletteService() = default;
};
class IAdViewsHandlerService {
 public:
  virtual ~IAdViewsHandlerService() = default;
};

}  // namespace quillmoor::meta

QM_REGISTER_TYPE(quillmoor::meta::IContentService, "Quillmoor.Meta", "IContentService");
QM_REGISTER_TYPE(quillmoor::meta::IStoreService, "Quillmoor.Meta", "IStoreService");
QM_REGISTER_TYPE(quillmoor::meta::IChestService, "Quillmoor.Meta", "IChestService");
QM_REGISTER_TYPE(quillmoor::meta::IProgressionService, "Quillmoor.Meta", "IProgressionService");
QM_REGISTER_TYPE(quillmoor::meta::IExperienceBonusService, "Quillmoor.Meta", "IExperienceBonusService");
QM_REGISTER_TYPE(quillmoor::meta::IProgressionRewardsService, "Quillmoor.Meta", "IProgressionRewardsService");
QM_REGISTER_TYPE(quillmoor::meta::IBoostersService, "Quillmoor.Meta", "IBoostersService");
QM_REGISTER_TYPE(quillmoor::meta::IBoostersProgressService, "Quillmoor.Meta", "IBoostersProgressService");
QM_REGISTER_TYPE(quillmoor::meta::IChargesService, "Quillmoor.Meta", "IChargesService");
QM_REGISTER_TYPE(quillmoor::meta::IQuestsService, "Quillmoor.Meta", "IQuestsService");
QM_REGISTER_TYPE(quillmoor::meta::ITournamentService, "Quillmoor.Meta", "ITournamentService");
QM_REGISTER_TYPE(quillmoor::meta::IPlayerProfileService, "Quillmoor.Meta", "IPlayerProfileService");
QM_REGISTER_TYPE(quillmoor::meta::IUsernameGenerationService, "Quillmoor.Meta", "IUsernameGenerationService");
QM_REGISTER_TYPE(quillmoor::meta::IAdViewsChestService, "Quillmoor.Meta", "IAdViewsChestService");
QM_REGISTER_TYPE(quillmoor::meta::IDailyRewardService, "Quillmoor.Meta", "IDailyRewardService");
QM_REGISTER_TYPE(quillmoor::meta::IOfferableFeaturesService, "Quillmoor.Meta", "IOfferableFeaturesService");
QM_REGISTER_TYPE(quillmoor::meta::ILuckyRouletteService, "Quillmoor.Meta", "ILuckyRouletteService");
QM_REGISTER_TYPE(quillmoor::meta::IAdViewsHandlerService, "Quillmoor.Meta", "IAdViewsHandlerService");
