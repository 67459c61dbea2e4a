/*
 * Instantiates a components holder from a template, places it and initialises it with a copy of
 * the weapon's context. Initialize and both Spawn overloads lead to StartSpawn, which calls
 * SpawnHolder at once or after the delay. Initialize must come first, because the stored context
 * pointer is what permits a spawn. Deinitialize cancels pending spawns, then destroys the current
 * holder or releases it to live on by itself.
 */
#include "battle/weapons/utility/weapon_holder_spawner.h"

#include "battle/weapons/core/weapon_components_holder.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

namespace quillmoor::weapons {
namespace {

// Keeps a left-behind holder's context alive with the holder's object.
class HolderDataKeeper final : public engine::Component, public IHolderIgnorableComponent {
 public:
  // Shares ownership with the spawner's holder_data_. Once the spawner resets its own pointer,
  // this one keeps the context valid for a holder that outlives it.
  std::shared_ptr<WeaponComponentData> data;
};

}  // namespace

void WeaponComponentsHolderSpawner::Describe(engine::ComponentType<WeaponComponentsHolderSpawner>& type) {
  type.Field("holderTemplate", &WeaponComponentsHolderSpawner::holder_template_)
      .Field("startDelay", &WeaponComponentsHolderSpawner::start_delay_, engine::kNonNegative)
      .Field("spawnOnInit", &WeaponComponentsHolderSpawner::spawn_on_init_)
      .Field("deinitialize", &WeaponComponentsHolderSpawner::deinitialize_)
      .Field("createAsChild", &WeaponComponentsHolderSpawner::create_as_child_)
      .Field("alignmentType", &WeaponComponentsHolderSpawner::alignment_type_)
      .Field("customDirection", &WeaponComponentsHolderSpawner::custom_direction_)
      .Field("useCustomAnchor", &WeaponComponentsHolderSpawner::use_custom_anchor_)
      .Field("customAnchorType", &WeaponComponentsHolderSpawner::custom_anchor_type_)
      .Operation("Spawn", static_cast<void (WeaponComponentsHolderSpawner::*)()>(&WeaponComponentsHolderSpawner::Spawn))
      .Operation("SetIsActive", &WeaponComponentsHolderSpawner::SetIsActive);
}

void WeaponComponentsHolderSpawner::Initialize(const WeaponComponentData& data) {
  // Only the address is kept, so the context must stay valid until Deinitialize clears the
  // pointer.
  weapon_data_ = &data;
  if (spawn_on_init_ && data.ShotData) StartSpawn(data.ShotData->CurrentIteration().SpawnPosition());
}

void WeaponComponentsHolderSpawner::Spawn() { StartSpawn(GetTransform().GetPosition().XY()); }

void WeaponComponentsHolderSpawner::Spawn(const ContactData& contactData) { StartSpawn(contactData.Point()); }

void WeaponComponentsHolderSpawner::StartSpawn(engine::Vector2 point) {
  if (start_delay_ > 0.0f) {
    // The call captures this and is tagged with the same address, which is how Deinitialize finds
    // and kills it. Several Spawn calls during the delay each schedule their own holder.
    engine::Tweens::DelayedCall(
        start_delay_, [this, point] { SpawnHolder(point); }, false)
        .SetId(static_cast<const void*>(this));
  } else {
    SpawnHolder(point);
  }
}

void WeaponComponentsHolderSpawner::SpawnHolder(engine::Vector2 spawnPosition) {
  if (weapon_data_ == nullptr) return;
  const auto source = engine::LoadTemplate(holder_template_);
  auto object = source ? engine::Instantiate(*source) : nullptr;
  auto holder = object ? object->GetComponent<WeaponComponentsHolder>() : nullptr;
  if (!holder) {
    // An instance without the holder component is destroyed before the throw, so a bad template
    // leaves no stray object in the scene. The previous holder has not been touched at this point.
    if (object) engine::Destroy(*object);
    throw WeaponException("Template '" + holder_template_ + "' is not a weapons component holder");
  }
  // A second spawn replaces the first one's holder the same way the weapon's end would.
  if (holder_ && deinitialize_) {
    holder_->Deinitialize();
    engine::Destroy(holder_->GetGameObject());
  }
  holder_ = holder;
  holder_->Prepare();
  engine::Transform& transform = object->GetTransform();
  if (create_as_child_)
    transform.SetParent(&GetTransform(), true);
  else if (weapon_data_->WeaponParent != nullptr)
    transform.SetParent(weapon_data_->WeaponParent, true);
  const SpawnPlacement placement{create_as_child_, alignment_type_, custom_direction_, use_custom_anchor_,
                                 custom_anchor_type_};
  // Placement follows parenting, so the final position and angle are set under the parent the
  // holder will keep.
  transform.SetPositionAndRotation(placement.Position(spawnPosition, GetTransform(), weapon_data_),
                                   placement.Angle(transform.GetRotation(), spawnPosition, GetTransform(), weapon_data_));
  // The holder gets its own copy because the weapon's context may end before a holder that is left
  // behind. The keeper is attached before Initialize, so the copy is already tied to the object
  // when components start to refer to it.
  holder_data_ = std::make_shared<WeaponComponentData>(*weapon_data_);
  object->AddComponent<HolderDataKeeper>()->data = holder_data_;
  holder_->Initialize(*holder_data_);
}

void WeaponComponentsHolderSpawner::Deinitialize() {
  is_active_ = true;
  engine::Tweens::Kill(static_cast<const void*>(this));
  if (holder_ && engine::IsAlive(&holder_->GetGameObject())) {
    // A holder created as a child would share the fate of the spawner's object. Moving it under
    // the weapon parent first detaches it, which matters when it is left to live on.
    if (create_as_child_ && weapon_data_ != nullptr && weapon_data_->WeaponParent != nullptr)
      holder_->GetTransform().SetParent(weapon_data_->WeaponParent, true);
    if (deinitialize_) {
      holder_->Deinitialize();
      engine::Destroy(holder_->GetGameObject());
    }
  }
  holder_.reset();
  // This drops only the spawner's share of the context; the keeper on a surviving holder still
  // owns it.
  holder_data_.reset();
  weapon_data_ = nullptr;
}

}  // namespace quillmoor::weapons
