#pragma once
// The start-up and game-flow services that the game-service facade hands out. Each is registered
// under its interface by the start-up queue; the subsystem that implements one adds its operations.

#include <optional>

#include "engine/core/type_id.h"
#include "contracts/flow/loader_settings.h"

namespace quillmoor::flow {

class ITutorialService {
 public:
  virtual ~ITutorialService() = default;
};
class ILevelManager {
 public:
  virtual ~ILevelManager() = default;
};
class IScenesLoader {
 public:
  virtual ~IScenesLoader() = default;
};
class ICrossFadeService {
 public:
  virtual ~ICrossFadeService() = default;
  // Covers the screen at once; the loader settings may be absent.
  virtual void FadeInForced(std::optional<LoaderSettings> loaderSettings) = 0;
};
class IRandomInsanityModeService {
 public:
  virtual ~IRandomInsanityModeService() = default;
};
class ICommonModeService {
 public:
  virtual ~ICommonModeService() = default;
};
class ICampaignModeService {
 public:
  virtual ~ICampaignModeService() = default;
};
class ICompetitionModeService {
 public:
  virtual ~ICompetitionModeService() = default;
};
class IVersusFriendModeService {
 public:
  virtual ~IVersusFriendModeService() = default;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::ITutorialService, "Quillmoor.Flow", "ITutorialService");
QM_REGISTER_TYPE(quillmoor::flow::ILevelManager, "Quillmoor.Flow", "ILevelManager");
QM_REGISTER_TYPE(quillmoor::flow::IScenesLoader, "Quillmoor.Flow", "IScenesLoader");
QM_REGISTER_TYPE(quillmoor::flow::ICrossFadeService, "Quillmoor.Flow", "ICrossFadeService");
QM_REGISTER_TYPE(quillmoor::flow::IRandomInsanityModeService, "Quillmoor.Flow", "IRandomInsanityModeService");
QM_REGISTER_TYPE(quillmoor::flow::ICommonModeService, "Quillmoor.Flow", "ICommonModeService");
QM_REGISTER_TYPE(quillmoor::flow::ICampaignModeService, "Quillmoor.Flow", "ICampaignModeService");
QM_REGISTER_TYPE(quillmoor::flow::ICompetitionModeService, "Quillmoor.Flow", "ICompetitionModeService");
QM_REGISTER_TYPE(quillmoor::flow::IVersusFriendModeService, "Quillmoor.Flow", "IVersusFriendModeService");
