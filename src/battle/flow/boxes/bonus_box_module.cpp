/*
 * Turns box requests from the hub into objects of the terrain manager, and shot starts into
 * collision resets. The constructor subscribes to both hubs; from then on a request runs Spawn and
 * a shot start runs ResetCollisions. The module keeps no list of its boxes but filters the
 * manager's active objects each time it needs them.
 */
#include "battle/flow/boxes/bonus_box_module.h"

#include <stdexcept>

#include "battle/flow/boxes/bonus_box.h"
#include "foundation/updater/updater_service.h"
#include "engine/core/log.h"

namespace quillmoor::level {

BonusBoxModule::BonusBoxModule(const terrain::ModuleCommonSettings& commonSettings, IBonusBoxEvents& bonusBoxEvents,
                               std::shared_ptr<foundation::IUpdaterService> updater)
    : common_(commonSettings), bonus_box_events_(&bonusBoxEvents), updater_(std::move(updater)) {
  // Checked before the first subscription, so a failed construction leaves no handler behind that
  // captured a dead module.
  if (common_.MainManager == nullptr || common_.MotionResolver == nullptr || common_.TerrainEvents == nullptr)
    throw std::invalid_argument("The bonus box module needs the objects manager, the motion resolver and the terrain hub");
  requested_token_ = bonus_box_events_->SubscribeOnBonusBoxRequested([this](const BonusBoxDataPtr& data) { Spawn(data); });
  if (common_.LevelFlowEvents != nullptr)
    shot_token_ = common_.LevelFlowEvents->SubscribeOnShotStarted([this](const ShotDataPtr&) { ResetCollisions(); });
}

BonusBoxModule::~BonusBoxModule() { Deinitialize(); }

void BonusBoxModule::Deinitialize() {
  // A null hub pointer marks a finished teardown, so the destructor does nothing after an explicit
  // call. Both handlers capture this and must be removed while the hubs still exist.
  if (bonus_box_events_ == nullptr) return;
  bonus_box_events_->UnsubscribeOnBonusBoxRequested(requested_token_);
  if (common_.LevelFlowEvents != nullptr) common_.LevelFlowEvents->UnsubscribeOnShotStarted(shot_token_);
  requested_token_ = shot_token_ = 0;
  bonus_box_events_ = nullptr;
}

// The pointers do not own the boxes; use them at once rather than storing them.
std::vector<BonusBox*> BonusBoxModule::ActiveBoxes() const {
  std::vector<BonusBox*> boxes;
  for (const auto& object : common_.MainManager->ActiveObjects())
    if (auto* box = dynamic_cast<BonusBox*>(object.get())) boxes.push_back(box);
  return boxes;
}

void BonusBoxModule::Spawn(const BonusBoxDataPtr& data) {
  if (!data) return;
  auto box = common_.MainManager->SingleSpawn<BonusBox>(data->Template());
  if (!box) {
    engine::LogError("Bonus box of type " + engine::EnumToString(data->BoxType()) + " could not be made from its template");
    return;
  }
  box->SetAnchors(common_.Anchors);
  if (updater_)
    if (auto* collision = box->collision.Get()) collision->SetUpdaterService(updater_);
  box->Initialize(data->SplineTf(), *common_.MotionResolver, common_.VfxRoot(), data, *bonus_box_events_,
                  *common_.TerrainEvents, common_.FxController, common_.SoundManager);
}

void BonusBoxModule::ResetCollisions() {
  for (BonusBox* box : ActiveBoxes()) box->ResetCollision();
}

}  // namespace quillmoor::level
