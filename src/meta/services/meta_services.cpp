/*
 * Registers the meta-game services with the start-up queue in one chained call.
 */
#include "meta/services/meta_services.h"

#include "framework/startup/initialization_queue.h"
#include "meta/boosters/boosters_services.h"
#include "meta/charges/charges_service.h"
#include "meta/chests/chest_service.h"
#include "meta/content/content_service.h"
#include "meta/experience/experience_bonus_service.h"
#include "meta/progression/progression_service.h"
#include "meta/services/data_collector_service.h"
#include "meta/tournament/tournament_service.h"

namespace quillmoor::meta {

// DataCollectorService stands ahead of ContentService because a reward pool draws its default
// content in its constructor and logs the player's progress right then, so the collector has to be
// there first.
void QueueMetaServices(framework::InitializationQueue& queue) {
  queue.AddService<BoostersService>()
      .AddService<BoostersProgressService>()
      .AddService<ProgressionService>()
      .AddService<DataCollectorService>()
      .AddService<ExperienceBonusService>()
      .AddService<ContentService>()
      .AddService<ChestService>()
      .AddService<ChargesService>()
      .AddService<TournamentService>();
}

}  // namespace quillmoor::meta
