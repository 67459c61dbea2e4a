#pragma once
// What every dropped supply box carries: its kind, skin, template, the ground parameter of its
// drop point and the hub its collection is reported on. The manager makes one record per box; the
// concrete kinds (battle flow) say what the box holds and which collected event they raise. A
// record is shared by the manager, the box object and the hub's listeners, and is the key under
// which the manager keeps the box's blocked ground. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/type_enum.h"

namespace quillmoor::engine {
class GameObject;
class Transform;
}  // namespace quillmoor::engine
namespace quillmoor::vehicles {
class VehicleController;
}

namespace quillmoor::level {

class IBonusBoxEvents;

enum class BonusBoxType : std::int32_t {
  None = 0,
  Heals = 1,
  Weapon = 2,
  Resources = 3,
  Random = 4,
  DamageAllTanks = 5,
  DamageNearestTank = 6
};
QM_ENUM_NAMES(BonusBoxType, None, Heals, Weapon, Resources, Random, DamageAllTanks, DamageNearestTank);

// What a random box turns out to be.
enum class RandomBonusBoxType : std::int32_t { None = 0, Heals = 1, Resources = 2, DamageAllTanks = 3, DamageNearestTank = 4 };
QM_ENUM_NAMES(RandomBonusBoxType, None, Heals, Resources, DamageAllTanks, DamageNearestTank);

class BonusBoxData {
 public:
  BonusBoxData(IBonusBoxEvents* bonusBoxEvents, std::shared_ptr<engine::GameObject> boxTemplate, std::string skinName,
               float splineTf)
      : bonusBoxEvents_(bonusBoxEvents), template_(std::move(boxTemplate)), skin_name_(std::move(skinName)),
        spline_tf_(splineTf) {}
  virtual ~BonusBoxData() = default;
  BonusBoxData(const BonusBoxData&) = delete;
  BonusBoxData& operator=(const BonusBoxData&) = delete;

  virtual BonusBoxType BoxType() const { return BonusBoxType::None; }
  // Raises the kind's collected event on the hub with this record and the collector.
  virtual void OnCollect(vehicles::VehicleController& collector) = 0;

  IBonusBoxEvents* BonusBoxEvents() const noexcept { return bonusBoxEvents_; }
  const std::string& SkinName() const noexcept { return skin_name_; }
  const std::shared_ptr<engine::GameObject>& Template() const noexcept { return template_; }
  float SplineTf() const noexcept { return spline_tf_; }
  // The box's moving bone, set when the box object starts (the drop camera follows it); null
  // before that and after the box is gone.
  engine::Transform* BoxTransform() const noexcept { return box_transform_; }
  void SetBoxTransform(engine::Transform* transform) noexcept { box_transform_ = transform; }

 protected:
  IBonusBoxEvents* bonusBoxEvents_;

 private:
  std::shared_ptr<engine::GameObject> template_;
  std::string skin_name_;
  float spline_tf_;
  engine::Transform* box_transform_ = nullptr;
};

using BonusBoxDataPtr = std::shared_ptr<BonusBoxData>;

}  // namespace quillmoor::level
