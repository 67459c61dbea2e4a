/*
 * Declares the interface for tutorial progress and the class that keeps it in the player prefs
 * store. The saved map holds only completed parts, so the caller passes in the full list of a
 * sequence's part ids with each query. Completion is therefore worked out per call, and adding a
 * part to that list makes a finished sequence incomplete again until the new part is marked.
 */
#pragma once
// Completed tutorial parts per tutorial sequence (one JSON dictionary) and the introduction
// tutorial's two flags.

#include <map>
#include <string>
#include <vector>

#include "engine/core/type_id.h"

namespace quillmoor::settings {

class ITutorialPrefs {
 public:
  virtual ~ITutorialPrefs() = default;
  virtual bool IsIntroduceTutorialWasCompleted() const = 0;
  virtual void SetIsIntroduceTutorialWasCompleted(bool value) = 0;
  virtual bool IsIntroduceTutorialWasStarted() const = 0;
  virtual void SetIsIntroduceTutorialWasStarted(bool value) = 0;
  virtual bool IsTutorialComplete(const std::string& sequenceId,
                                  const std::vector<std::string>& allSequenceIds) const = 0;
  // Marks one part, tutorialId, within the sequence; marking it again adds no second entry.
  virtual void MarkTutorialComplete(const std::string& sequenceId, const std::string& tutorialId) = 0;
  // The result follows the order of allSequenceIds, not the order of completion.
  virtual std::vector<std::string> GetIncompleteTutorialIds(const std::string& sequenceId,
                                                            const std::vector<std::string>& allSequenceIds) const = 0;
  // Part ids that were not completed are ignored, and a sequence without a record does not gain
  // one.
  virtual void MarkTutorialsIncomplete(const std::string& sequenceId, const std::vector<std::string>& partIds) = 0;
};

class TutorialPrefs : public ITutorialPrefs {
 public:
  using CompletedTutorials = std::map<std::string, std::vector<std::string>>;

  TutorialPrefs();

  bool IsIntroduceTutorialWasCompleted() const override;
  void SetIsIntroduceTutorialWasCompleted(bool value) override;
  bool IsIntroduceTutorialWasStarted() const override;
  void SetIsIntroduceTutorialWasStarted(bool value) override;
  bool IsTutorialComplete(const std::string& sequenceId, const std::vector<std::string>& allSequenceIds) const override;
  void MarkTutorialComplete(const std::string& sequenceId, const std::string& tutorialId) override;
  std::vector<std::string> GetIncompleteTutorialIds(const std::string& sequenceId,
                                                    const std::vector<std::string>& allSequenceIds) const override;
  void MarkTutorialsIncomplete(const std::string& sequenceId, const std::vector<std::string>& partIds) override;

 private:
  // Returns the map by value; edits to it reach the store only through Save.
  CompletedTutorials Load() const;
  // Replaces the whole saved map, so pass the complete result of Load with the change applied; a
  // partial map would erase the other sequences.
  void Save(const CompletedTutorials& tutorials);

  std::string completed_key_;
  std::string introduce_completed_key_;
  std::string introduce_started_key_;
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::ITutorialPrefs, "Quillmoor.Settings", "ITutorialPrefs");
