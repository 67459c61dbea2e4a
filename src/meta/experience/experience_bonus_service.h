#pragma once
// The battle experience service in its least form: it keeps the deeds the battles' experience
// observer registers on the player's turns, and counts the perfect shots among them. Nothing turns
// the deeds into a bonus yet, so the battle's total stays 0. The list spans the battles since the
// last reset; the service lives for the whole run. Main thread only.

#include <memory>
#include <vector>

#include "contracts/meta/service_interfaces.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::meta {

class ExperienceBonusService final : public engine::Object,
                                     public IExperienceBonusService,
                                     public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(2999, IExperienceBonusService);

  ExperienceBonusService() : engine::Object("ExperienceBonusService") {}

  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override {
    onComplete();
  }

  // A null action is refused (logged): a deed without a kind earns nothing and would only trip a
  // later calculation.
  void RegisterLevelAction(std::shared_ptr<const IProgressionAction> action) override;
  void ResetLevelExperienceBonus() override;

  int CurrentLevelExperienceBonus() const noexcept { return current_level_experience_bonus_; }
  int GetPerfectShotsCounter() const noexcept { return perfect_shots_counter_; }
  const std::vector<std::shared_ptr<const IProgressionAction>>& Actions() const noexcept { return actions_; }

 private:
  std::vector<std::shared_ptr<const IProgressionAction>> actions_;
  int perfect_shots_counter_ = 0;
  int current_level_experience_bonus_ = 0;
};

}  // namespace quillmoor::meta

QM_REGISTER_TYPE(quillmoor::meta::ExperienceBonusService, "Quillmoor.Meta", "ExperienceBonusService");
