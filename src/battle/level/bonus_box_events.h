#pragma once
// The battle's supply-box hub: a box is requested (the terrain-object module creates it at once),
// has landed, was collected (one event per kind, with the collecting vehicle) or is gone. One per
// battle, made by the level's content controller before the managers that use it. Every event is
// raised synchronously, in subscription order, on the list as it was when the raise began; without
// listeners a raise does nothing. A throwing listener ends the raise, so listeners log their own
// failures instead of throwing.
//
// Who sends what:
//   RequestBonusBox           the bonus box manager for each drop
//   SendBonusBoxLanded        the box when its fall ends (the drop state listens)
//   Send*BonusBoxCollected    the record's OnCollect; the manager applies the gift
//   SendBonusBoxDestroyed     the box when collected or destroyed by a hit (the manager frees its
//                             ground; the drop state may close)

#include <functional>

#include "battle/level/bonus_box_data.h"
#include "foundation/flow/event_hub.h"

namespace quillmoor::vehicles {
class VehicleController;
}

namespace quillmoor::level {

class BonusBox;
class HealsBonusBoxData;
class WeaponBonusBoxData;
class ResourceBonusBoxData;
class DamageAllTanksBonusBoxData;
class DamageNearestTankBonusBoxData;
class RandomBonusBoxData;

#define QM_BONUS_BOX_EVENTS(X)                                                                         \
  X(BonusBoxRequested, const BonusBoxDataPtr&)                                                         \
  X(BonusBoxLanded, BonusBox&)                                                                         \
  X(HealBonusBoxCollected, const HealsBonusBoxData&, vehicles::VehicleController&)                     \
  X(WeaponBonusBoxCollected, const WeaponBonusBoxData&, vehicles::VehicleController&)                  \
  X(ResourceBonusBoxCollected, const ResourceBonusBoxData&, vehicles::VehicleController&)              \
  X(DamageAllTanksBonusBoxCollected, const DamageAllTanksBonusBoxData&, vehicles::VehicleController&)  \
  X(DamageNearestTankBonusBoxCollected, const DamageNearestTankBonusBoxData&, vehicles::VehicleController&) \
  X(RandomBonusBoxCollected, const RandomBonusBoxData&, vehicles::VehicleController&)                  \
  X(BonusBoxDestroyed, const BonusBoxDataPtr&)

class IBonusBoxEvents {
 public:
  virtual ~IBonusBoxEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_BONUS_BOX_EVENTS)

  virtual void RequestBonusBox(const BonusBoxDataPtr& data) = 0;
  virtual void SendBonusBoxLanded(BonusBox& box) = 0;
  virtual void SendHealsBonusBoxCollected(const HealsBonusBoxData& data, vehicles::VehicleController& collector) = 0;
  virtual void SendWeaponBonusBoxCollected(const WeaponBonusBoxData& data, vehicles::VehicleController& collector) = 0;
  virtual void SendResourceBonusBoxCollected(const ResourceBonusBoxData& data,
                                             vehicles::VehicleController& collector) = 0;
  virtual void SendDamageAllTanksBonusBoxCollected(const DamageAllTanksBonusBoxData& data,
                                                   vehicles::VehicleController& collector) = 0;
  virtual void SendDamageNearestTankBonusBoxCollected(const DamageNearestTankBonusBoxData& data,
                                                      vehicles::VehicleController& collector) = 0;
  virtual void SendRandomBonusBoxCollected(const RandomBonusBoxData& data, vehicles::VehicleController& collector) = 0;
  virtual void SendBonusBoxDestroyed(const BonusBoxDataPtr& data) = 0;
};

class BonusBoxEvents final : public IBonusBoxEvents {
 public:
  BonusBoxEvents() = default;
  BonusBoxEvents(const BonusBoxEvents&) = delete;
  BonusBoxEvents& operator=(const BonusBoxEvents&) = delete;

  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_BONUS_BOX_EVENTS)

  void RequestBonusBox(const BonusBoxDataPtr& data) override { on_BonusBoxRequested_.Raise(data); }
  void SendBonusBoxLanded(BonusBox& box) override { on_BonusBoxLanded_.Raise(box); }
  void SendHealsBonusBoxCollected(const HealsBonusBoxData& data, vehicles::VehicleController& collector) override {
    on_HealBonusBoxCollected_.Raise(data, collector);
  }
  void SendWeaponBonusBoxCollected(const WeaponBonusBoxData& data, vehicles::VehicleController& collector) override {
    on_WeaponBonusBoxCollected_.Raise(data, collector);
  }
  void SendResourceBonusBoxCollected(const ResourceBonusBoxData& data,
                                     vehicles::VehicleController& collector) override {
    on_ResourceBonusBoxCollected_.Raise(data, collector);
  }
  void SendDamageAllTanksBonusBoxCollected(const DamageAllTanksBonusBoxData& data,
                                           vehicles::VehicleController& collector) override {
    on_DamageAllTanksBonusBoxCollected_.Raise(data, collector);
  }
  void SendDamageNearestTankBonusBoxCollected(const DamageNearestTankBonusBoxData& data,
                                              vehicles::VehicleController& collector) override {
    on_DamageNearestTankBonusBoxCollected_.Raise(data, collector);
  }
  void SendRandomBonusBoxCollected(const RandomBonusBoxData& data, vehicles::VehicleController& collector) override {
    on_RandomBonusBoxCollected_.Raise(data, collector);
  }
  void SendBonusBoxDestroyed(const BonusBoxDataPtr& data) override { on_BonusBoxDestroyed_.Raise(data); }

 private:
  QM_HUB_DEFINE_LISTS(QM_BONUS_BOX_EVENTS)
};

}  // namespace quillmoor::level

#undef QM_BONUS_BOX_EVENTS
