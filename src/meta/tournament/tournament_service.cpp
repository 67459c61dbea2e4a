#include "meta/tournament/tournament_service.h"

#include <stdexcept>
#include <string>

#include "contracts/settings/player_prefs_service.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/progression/tournament_prefs.h"

namespace quillmoor::meta {

void TournamentService::AddPointsDelayed(int points) {
  if (points < 0) throw std::invalid_argument("Tournament points cannot be negative: " + std::to_string(points));
  auto prefs = Prefs;
  if (!prefs)
    if (auto service = foundation::CachedServices::PlayerPrefs()) prefs = service->Tournament();
  if (!prefs) throw std::logic_error("No saved tournament points to add " + std::to_string(points) + " to");
  prefs->AddPoints(points, true);
}

int TournamentService::PointsCount() const {
  auto prefs = Prefs;
  if (!prefs)
    if (auto service = foundation::CachedServices::PlayerPrefs()) prefs = service->Tournament();
  return prefs ? prefs->PointsCount() : 0;
}

}  // namespace quillmoor::meta
