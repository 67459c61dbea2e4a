#pragma once
// The terrain objects manager's box part: it creates a box object from the gameplay pool the
// moment the hub requests one, and at every shot start lets every standing box hear again of
// the tanks already touching it. Main thread only.

#include <memory>
#include <vector>

#include "battle/level/bonus_box_events.h"
#include "battle/terrain/objects/terrain_object_modules.h"

namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::level {

class BonusBox;

class BonusBoxModule final : public terrain::ITerrainObjectManagerModule {
 public:
  // Needs the common settings' manager, motion resolver and terrain hub; the level flow hub may
  // be null (no collision resets then). The boxes' contact tests step with `updater` (the game's
  // updater service when null).
  BonusBoxModule(const terrain::ModuleCommonSettings& commonSettings, IBonusBoxEvents& bonusBoxEvents,
                 std::shared_ptr<foundation::IUpdaterService> updater = nullptr);
  ~BonusBoxModule() override;
  BonusBoxModule(const BonusBoxModule&) = delete;
  BonusBoxModule& operator=(const BonusBoxModule&) = delete;

  void Deinitialize() override;
  // The boxes of the manager that are standing or falling now.
  std::vector<BonusBox*> ActiveBoxes() const;

 private:
  void Spawn(const BonusBoxDataPtr& data);
  void ResetCollisions();

  terrain::ModuleCommonSettings common_;
  IBonusBoxEvents* bonus_box_events_;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  int requested_token_ = 0;
  int shot_token_ = 0;
};

}  // namespace quillmoor::level
