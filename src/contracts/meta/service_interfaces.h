#pragma once
// The meta-game services that the game-service facade hands out. Each is registered under its
// interface by the start-up queue; the subsystem that implements one adds its operations.

#include "engine/core/type_id.h"

namespace quillmoor::meta {

class IContentService {
 public:
  virtual ~IContentService() = default;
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
};
class IProgressionService {
 public:
  virtual ~IProgressionService() = default;
};
class IExperienceBonusService {
 public:
  virtual ~IExperienceBonusService() = default;
};
class IProgressionRewardsService {
 public:
  virtual ~IProgressionRewardsService() = default;
};
class IBoostersService {
 public:
  virtual ~IBoostersService() = default;
};
class IBoostersProgressService {
 public:
  virtual ~IBoostersProgressService() = default;
};
class IChargesService {
 public:
  virtual ~IChargesService() = default;
};
class IQuestsService {
 public:
  virtual ~IQuestsService() = default;
};
class ITournamentService {
 public:
  virtual ~ITournamentService() = default;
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
