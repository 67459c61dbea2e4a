#include "battle/flow/boxes/bonus_box.h"

#include <string>

#include "foundation/particles/particle_system_wrapper.h"

namespace quillmoor::level {

class BonusBoxFlow {};

void BonusBox::Describe(engine::ComponentType<BonusBox>& type) { DescribeTerrainObject(type); }

BonusBox::~BonusBox() = default;

void BonusBox::Initialize(float, terrain::IMotionResolver&, engine::Transform* vfxRoot, BonusBoxDataPtr data,
                          IBonusBoxEvents& bonusBoxEvents, terrain::ITerrainEvents&,
                          terrain::TerrainFxController* fxController, device::ISoundManager*) {
  BaseTerrainObject::Initialize(vfxRoot, fxController);
  data_ = std::move(data);
  bonus_box_events_ = &bonusBoxEvents;
}

void BonusBox::Deinitialize() {
  data_.reset();
  bonus_box_events_ = nullptr;
  BaseTerrainObject::Deinitialize();
}

void BonusBox::ResetCollision() {}
engine::Vector2 BonusBox::BoundsSize() const { return {1.0f, 1.0f}; }
bool BonusBox::IsLanded() const noexcept { return false; }
const std::string& BonusBox::CurrentStateAlias() const {
  static const std::string empty;
  return empty;
}
void BonusBox::HandleLanding() {}
void BonusBox::HandleCollision(const std::vector<engine::Collider2D*>&) {}
void BonusBox::HandleDamaged() {}
void BonusBox::PerformDestroy(bool) {}

}  // namespace quillmoor::level
