/*
 * Makes the battle's commentary and look components known to the engine's component registry under
 * the type names that scene files use. The function keeps no state of its own; repeated calls rely
 * on RegisterOnce.
 */
#include "battle/flow/feedback/feedback_components.h"

#include "battle/flow/feedback/audio_announcer.h"
#include "battle/flow/feedback/background_controller.h"
#include "battle/flow/feedback/experience_observer.h"
#include "battle/flow/feedback/gameplay_rewards_manager.h"
#include "battle/flow/feedback/perfect_observer.h"
#include "battle/level/parallax_manager.h"
#include "battle/level/reward_announcers.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::level {

void RegisterFeedbackComponents() {
  using engine::ComponentRegistry;
  // Scene files refer to a component by this string, so renaming the class must leave it alone or
  // the scenes have to change with it.
  ComponentRegistry::RegisterOnce<PerfectObserver>("PerfectObserver");
  ComponentRegistry::RegisterOnce<ExperienceObserver>("ExperienceObserver");
  ComponentRegistry::RegisterOnce<GameplayRewardsManager>("GameplayRewardsManager");
  ComponentRegistry::RegisterOnce<AudioAnnouncer>("AudioAnnouncer");
  ComponentRegistry::RegisterOnce<BackgroundController>("BackgroundController");
  ComponentRegistry::RegisterOnce<RewardAnnouncersManager>("RewardAnnouncersManager");
  ComponentRegistry::RegisterOnce<ParallaxManager>("ParallaxManager");
}

}  // namespace quillmoor::level
