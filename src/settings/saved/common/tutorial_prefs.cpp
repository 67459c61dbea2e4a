/*
 * Tracks tutorial progress in CustomPlayerPrefs as two independent booleans for the introduction
 * and one map from sequence id to completed part ids. Queries load the whole map; the two Mark
 * methods load it, change one sequence and save it all back. No map is kept between calls, so a
 * change to a loaded copy is lost unless Save follows.
 */
#include "settings/saved/common/tutorial_prefs.h"

#include <algorithm>

#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {

using framework::CustomPlayerPrefs;

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
// The ids of `ids` for which `keep` holds, in order and without repeats.
template <class Keep>
std::vector<std::string> DistinctWhere(const std::vector<std::string>& ids, Keep keep) {
  std::vector<std::string> result;
  for (const auto& id : ids) {
    // Checking against the result drops repeats: a, b, a with everything kept gives a, b. The
    // search is linear, so the pass is quadratic in the worst case, which suits short lists.
    if (keep(id) && !Contains(result, id)) result.push_back(id);
  }
  return result;
}
}  // namespace

TutorialPrefs::TutorialPrefs()
    : completed_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TutorialsCompleted)),
      introduce_completed_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IntroduceTutorialWasCompleted)),
      introduce_started_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IntroduceTutorialWasStarted)) {}

bool TutorialPrefs::IsIntroduceTutorialWasCompleted() const {
  return CustomPlayerPrefs::GetBool(introduce_completed_key_, false);
}
void TutorialPrefs::SetIsIntroduceTutorialWasCompleted(bool value) {
  CustomPlayerPrefs::SetBool(introduce_completed_key_, value);
}
bool TutorialPrefs::IsIntroduceTutorialWasStarted() const {
  return CustomPlayerPrefs::GetBool(introduce_started_key_, false);
}
void TutorialPrefs::SetIsIntroduceTutorialWasStarted(bool value) {
  CustomPlayerPrefs::SetBool(introduce_started_key_, value);
}

TutorialPrefs::CompletedTutorials TutorialPrefs::Load() const {
  return CustomPlayerPrefs::GetObjectValue<CompletedTutorials>(completed_key_);
}
void TutorialPrefs::Save(const CompletedTutorials& tutorials) {
  CustomPlayerPrefs::SetObjectValue(completed_key_, tutorials);
}

// Complete means that each id asked for is recorded, in whatever order: with b and a recorded,
// asking for a, b gives true and asking for a, b, c gives false.
bool TutorialPrefs::IsTutorialComplete(const std::string& sequenceId,
                                       const std::vector<std::string>& allSequenceIds) const {
  const auto tutorials = Load();
  const auto found = tutorials.find(sequenceId);
  if (found == tutorials.end()) return false;
  // An empty allSequenceIds gives true here, because all_of holds on an empty range; a sequence
  // with no record has already returned false.
  return std::all_of(allSequenceIds.begin(), allSequenceIds.end(),
                     [&](const std::string& id) { return Contains(found->second, id); });
}

void TutorialPrefs::MarkTutorialComplete(const std::string& sequenceId, const std::string& tutorialId) {
  auto tutorials = Load();
  // operator[] inserts an empty list when the sequence has no record yet, so the first completed
  // part needs no special case.
  auto& completed = tutorials[sequenceId];
  if (!Contains(completed, tutorialId)) completed.push_back(tutorialId);
  Save(tutorials);
}

std::vector<std::string> TutorialPrefs::GetIncompleteTutorialIds(const std::string& sequenceId,
                                                                 const std::vector<std::string>& allSequenceIds) const {
  const auto tutorials = Load();
  const auto found = tutorials.find(sequenceId);
  // With no record nothing is complete, so the list goes back as given, repeats included.
  if (found == tutorials.end()) return allSequenceIds;
  return DistinctWhere(allSequenceIds, [&](const std::string& id) { return !Contains(found->second, id); });
}

void TutorialPrefs::MarkTutorialsIncomplete(const std::string& sequenceId, const std::vector<std::string>& partIds) {
  auto tutorials = Load();
  const auto found = tutorials.find(sequenceId);
  if (found == tutorials.end()) return;
  // Completed a, b, c with partIds b leaves a, c. The sequence keeps its entry even when its last
  // part is removed.
  found->second = DistinctWhere(found->second, [&](const std::string& id) { return !Contains(partIds, id); });
  Save(tutorials);
}

}  // namespace quillmoor::settings
