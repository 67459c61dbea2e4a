/*
 * Passes tournament points on to the saved preferences; the service keeps no count itself. Both
 * methods look the preferences up on each call, and Resolved works on a copy of the pointer, so
 * the fallback is never stored in Prefs. When no preferences are found, adding throws while
 * reading yields 0.
 */
#include "meta/tournament/tournament_service.h"

#include <stdexcept>
#include <string>

#include "contracts/settings/player_prefs_service.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/progression/tournament_prefs.h"

namespace quillmoor::meta {

namespace {

// The set saved points, else the saved state's.
std::shared_ptr<settings::ITournamentPrefs> Resolved(std::shared_ptr<settings::ITournamentPrefs> prefs) {
  if (!prefs)
    if (auto service = foundation::CachedServices::PlayerPrefs()) prefs = service->Tournament();
  return prefs;
}

}  // namespace

void TournamentService::AddPointsDelayed(int points) {
  // Checked before the lookup, so a negative amount is reported as such even when there is no
  // saved state; 0 passes.
  if (points < 0) throw std::invalid_argument("Tournament points cannot be negative: " + std::to_string(points));
  const auto prefs = Resolved(Prefs);
  if (!prefs) throw std::logic_error("No saved tournament points to add " + std::to_string(points) + " to");
  prefs->AddPoints(points, true);
}

int TournamentService::PointsCount() const {
  const auto prefs = Resolved(Prefs);
  return prefs ? prefs->PointsCount() : 0;
}

}  // namespace quillmoor::meta
