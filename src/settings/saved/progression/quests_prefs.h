/*
 * Declares the store for quest state and the one for the daily reward index, each as an interface
 * with one implementation over saved prefs. The implementations hold only key strings, so their
 * state is in the prefs and not in the object. A quest is added or changed with SetQuestData,
 * listed by GetCurrentQuestIds and dropped by RemoveQuestData, while the counters move through
 * calls of their own.
 */
#pragma once
// The current quests with their saved data, the quest period and the quest counters.

#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "settings/meta_records/progression_records.h"

namespace quillmoor::settings {

// The counters don't follow the quest data: adding or removing a quest changes none of them, so
// callers count generated, accepted and completed quests themselves.
class IQuestsPrefs {
 public:
  virtual ~IQuestsPrefs() = default;
  virtual int AcceptedQuestsCount() const = 0;
  virtual int CompletedQuestsCount() const = 0;
  virtual int GeneratedQuestsCount() const = 0;
  virtual void SetGeneratedQuestsCount(int value) = 0;
  // DateTime::MinValue() when no finish time is saved.
  virtual engine::DateTime TimerFinishTime() const = 0;
  virtual void SetTimerFinishTime(engine::DateTime value) = 0;
  virtual bool IsAdQuestCompletionApplied() const = 0;
  virtual void SetIsAdQuestCompletionApplied(bool value) = 0;
  // Deletes the generated count, the finish time and the quests data.
  virtual void Reset() = 0;
  // In saved order.
  virtual std::vector<std::string> GetCurrentQuestIds() const = 0;
  // Deletes the quests data only and leaves the generated count and the finish time, which Reset
  // drops as well.
  virtual void ClearCurrentQuests() = 0;
  // The saved record, or an empty one that is not saved.
  virtual settings::QuestData GetQuestData(const std::string& questId) const = 0;
  // Adds the quest at the end, or replaces its data in place.
  virtual void SetQuestData(const std::string& questId, const settings::QuestData& questData) = 0;
  // Does nothing for an id that isn't saved.
  virtual void RemoveQuestData(const std::string& questId) = 0;
  virtual void IncrementAcceptedQuests() = 0;
  virtual void IncrementCompletedQuests() = 0;
};

class QuestsPrefs : public IQuestsPrefs {
 public:
  QuestsPrefs();

  int AcceptedQuestsCount() const override;
  int CompletedQuestsCount() const override;
  int GeneratedQuestsCount() const override;
  void SetGeneratedQuestsCount(int value) override;
  engine::DateTime TimerFinishTime() const override;
  void SetTimerFinishTime(engine::DateTime value) override;
  bool IsAdQuestCompletionApplied() const override;
  void SetIsAdQuestCompletionApplied(bool value) override;
  void Reset() override;
  std::vector<std::string> GetCurrentQuestIds() const override;
  void ClearCurrentQuests() override;
  settings::QuestData GetQuestData(const std::string& questId) const override;
  void SetQuestData(const std::string& questId, const settings::QuestData& questData) override;
  void RemoveQuestData(const std::string& questId) override;
  void IncrementAcceptedQuests() override;
  void IncrementCompletedQuests() override;

 private:
  std::string timerFinishTimeKey_;
  std::string generatedQuestsCountKey_;
  std::string adQuestCompletionKey_;
  std::string completedQuestsCountKey_;
  std::string acceptedQuestsCountKey_;
  std::string questsDataKey_;
};

class IDailyRewardPrefs {
 public:
  virtual ~IDailyRewardPrefs() = default;
  virtual int CurrentDataIndex() const = 0;
  // Moves on by one and stays at 2147483647 once there.
  virtual void IncrementDataIndex() = 0;
};

// The position in the daily reward calendar.
class DailyRewardPrefs : public IDailyRewardPrefs {
 public:
  DailyRewardPrefs();

  int CurrentDataIndex() const override;
  void IncrementDataIndex() override;

 private:
  std::string key_;
};

}  // namespace quillmoor::settings
