/*
 * Saves the current quests as one JSON object from quest id to quest data, next to plain counters,
 * a finish time and a flag under keys of their own. A change to a quest reads the whole object,
 * edits it and writes it back as text, and nothing is cached between calls. Ids keep the order in
 * which they were added, and GetCurrentQuestIds hands them out that way. The daily reward index is
 * a separate counter that steps the same way as the quest counters.
 */
#include "settings/saved/progression/quests_prefs.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"
#include "settings/saved/progression/saved_int_math.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;

// The quests dictionary keeps its saved order, so it is handled as an ordered JSON object.
nlohmann::ordered_json ReadQuests(const std::string& key) {
  // No saved text and JSON that isn't an object both count as no quests, while malformed text
  // makes parse throw.
  const std::string text = CustomPlayerPrefs::GetString(key);
  if (text.empty()) return nlohmann::ordered_json::object();
  auto json = nlohmann::ordered_json::parse(text);
  return json.is_object() ? json : nlohmann::ordered_json::object();
}

void Increment(const std::string& key) {
  // Widened to 64 bits before adding, so a counter at 2147483647 stays there instead of
  // overflowing.
  CustomPlayerPrefs::SetInt(key, saved_math::ClampToInt(std::int64_t{CustomPlayerPrefs::GetInt(key)} + 1));
}

}  // namespace

QuestsPrefs::QuestsPrefs()
    : timerFinishTimeKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::QuestsTimerFinishTime)),
      generatedQuestsCountKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::GeneratedQuestsCount)),
      adQuestCompletionKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::IsAdQuestCompletionAvailableKey)),
      completedQuestsCountKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::CompletedQuestsCount)),
      acceptedQuestsCountKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::AcceptedQuestsCount)),
      questsDataKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::QuestsData)) {}

int QuestsPrefs::AcceptedQuestsCount() const { return CustomPlayerPrefs::GetInt(acceptedQuestsCountKey_); }
int QuestsPrefs::CompletedQuestsCount() const { return CustomPlayerPrefs::GetInt(completedQuestsCountKey_); }
int QuestsPrefs::GeneratedQuestsCount() const { return CustomPlayerPrefs::GetInt(generatedQuestsCountKey_); }
void QuestsPrefs::SetGeneratedQuestsCount(int value) { CustomPlayerPrefs::SetInt(generatedQuestsCountKey_, value); }

engine::DateTime QuestsPrefs::TimerFinishTime() const {
  // MinValue is the fallback for a finish time that isn't saved.
  return CustomPlayerPrefs::GetDateTime(timerFinishTimeKey_, engine::DateTime::MinValue());
}
void QuestsPrefs::SetTimerFinishTime(engine::DateTime value) {
  CustomPlayerPrefs::SetDateTime(timerFinishTimeKey_, value);
}

bool QuestsPrefs::IsAdQuestCompletionApplied() const { return CustomPlayerPrefs::GetBool(adQuestCompletionKey_); }
void QuestsPrefs::SetIsAdQuestCompletionApplied(bool value) {
  CustomPlayerPrefs::SetBool(adQuestCompletionKey_, value);
}

void QuestsPrefs::Reset() {
  // The accepted and completed counters are kept, so they run on across resets.
  CustomPlayerPrefs::DeleteKey(generatedQuestsCountKey_);
  CustomPlayerPrefs::DeleteKey(timerFinishTimeKey_);
  CustomPlayerPrefs::DeleteKey(questsDataKey_);
}

std::vector<std::string> QuestsPrefs::GetCurrentQuestIds() const {
  std::vector<std::string> ids;
  const auto quests = ReadQuests(questsDataKey_);
  for (auto it = quests.begin(); it != quests.end(); ++it) ids.push_back(it.key());
  return ids;
}

void QuestsPrefs::ClearCurrentQuests() { CustomPlayerPrefs::DeleteKey(questsDataKey_); }

settings::QuestData QuestsPrefs::GetQuestData(const std::string& questId) const {
  const auto quests = ReadQuests(questsDataKey_);
  const auto found = quests.find(questId);
  // A saved null gives the same empty record as an unknown id.
  if (found == quests.end() || found->is_null()) return settings::QuestData{};
  return found->get<settings::QuestData>();
}

void QuestsPrefs::SetQuestData(const std::string& questId, const settings::QuestData& questData) {
  auto quests = ReadQuests(questsDataKey_);
  // A known id is overwritten in its place and a new one goes to the end, so updating a quest
  // doesn't move it in the list.
  quests[questId] = questData;
  CustomPlayerPrefs::SetString(questsDataKey_, quests.dump());
}

void QuestsPrefs::RemoveQuestData(const std::string& questId) {
  auto quests = ReadQuests(questsDataKey_);
  // An unknown id ends here without a write to the prefs.
  if (!quests.contains(questId)) return;
  quests.erase(questId);
  CustomPlayerPrefs::SetString(questsDataKey_, quests.dump());
}

void QuestsPrefs::IncrementAcceptedQuests() { Increment(acceptedQuestsCountKey_); }
void QuestsPrefs::IncrementCompletedQuests() { Increment(completedQuestsCountKey_); }

DailyRewardPrefs::DailyRewardPrefs() : key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::DailyRewardDataIndexKey)) {}

int DailyRewardPrefs::CurrentDataIndex() const { return CustomPlayerPrefs::GetInt(key_); }
void DailyRewardPrefs::IncrementDataIndex() {
  // The index stops at 2147483647 and isn't wrapped to the length of a calendar here.
  CustomPlayerPrefs::SetInt(key_, saved_math::ClampToInt(std::int64_t{CurrentDataIndex()} + 1));
}

}  // namespace quillmoor::settings
