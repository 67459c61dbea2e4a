/*
 * Takes a bonus box from its fall to its end, by collection or by damage. Initialize wires the
 * motion, damage receiver, sounds and state flow; the flow then calls back on landing and when the
 * box is to go. Landing switches the collision on, and a vehicle touching the box receives the
 * gift and sends the flow to its collect state. Both endings meet in PerformDestroy, which acts
 * once per life. Deinitialize undoes the wiring, after which the box can be initialized again.
 */
#include "battle/flow/boxes/bonus_box.h"

#include <stdexcept>
#include <string>

#include "battle/flow/boxes/bonus_box_flow.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/terrain/objects/terrain_object_motion_controllers.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "foundation/particles/particle_system_wrapper.h"

namespace quillmoor::level {

namespace {
// An object without anchors, or whose main anchor is not among them, falls back to its own Z, so
// no depth is requested for an absent anchor.
float DepthOf(const terrain::BaseTerrainObject& object) {
  const auto* anchors = object.Anchors();
  return anchors != nullptr && anchors->Contains(object.MainAnchor()) ? anchors->GetPositionZ(object.MainAnchor())
                                                                      : object.GetTransform().GetPosition().z;
}
}  // namespace

void BonusBox::Describe(engine::ComponentType<BonusBox>& type) {
  DescribeTerrainObject(type);
  type.Field("skin", &BonusBox::skin)
      .Field("motion", &BonusBox::motion)
      .Field("collision", &BonusBox::collision)
      .Field("damageReceiver", &BonusBox::damageReceiver)
      .Field("animationController", &BonusBox::animationController)
      .Field("skinController", &BonusBox::skinController)
      .Field("soundsPlayer", &BonusBox::soundsPlayer)
      .Field("fallConfig", &BonusBox::fallConfig);
}

BonusBox::~BonusBox() = default;

void BonusBox::Initialize(float splineTf, terrain::IMotionResolver& motionResolver, engine::Transform* vfxRoot,
                          BonusBoxDataPtr data, IBonusBoxEvents& bonusBoxEvents, terrain::ITerrainEvents& terrainEvents,
                          terrain::TerrainFxController* fxController, device::ISoundManager* soundManager) {
  // A live box is first torn down, so its subscriptions are not doubled. The checks below come
  // after that: when one throws, the box is left deinitialized.
  if (IsInitialized()) Deinitialize();
  if (!data) throw std::invalid_argument("A bonus box needs its data");
  terrain::TerrainObjectStaticMotionController* ground = motion.Get();
  terrain::TerrainObjectDamageReceiver* receiver = damageReceiver.Get();
  if (ground == nullptr || receiver == nullptr)
    throw std::invalid_argument("A bonus box needs its wired motion and damage receiver");
  flow_.reset();
  destroyed_ = false;
  landed_ = false;

  BaseTerrainObject::Initialize(vfxRoot, fxController);
  data_ = std::move(data);
  bonus_box_events_ = &bonusBoxEvents;
  BonusBoxAnimationController* animation = animationController.Get();
  // The data points at the rotating bone when there is one, otherwise at the box itself.
  // Deinitialize clears it again.
  data_->SetBoxTransform(animation != nullptr && animation->RotationBoneTransform() != nullptr
                             ? animation->RotationBoneTransform()
                             : &GetTransform());
  ground->Initialize(terrainEvents, splineTf, DepthOf(*this), motionResolver);
  receiver->Initialize(1);
  if (auto* sounds = soundsPlayer.Get()) sounds->Initialize(soundManager);

  // The callbacks hold plain pointers to the box and its motion, so the flow must be stopped
  // before either goes away. The last one passes false: a box that ends through the flow shows no
  // destroy effect.
  flow_ = std::make_shared<BonusBoxFlow>(
      GetGameObject().GetName(), ground, animation, &fallConfig, soundsPlayer.Get(),
      [ground] { return ground->GetCurrentResolvedAngle(); }, [this] { HandleLanding(); },
      [this] { PerformDestroy(false); });

  // Subscribed now, but the collision itself is initialized only on landing.
  if (auto* own = collision.Get())
    collision_token_ =
        own->SubscribeOnCollisionEnter([this](const std::vector<engine::Collider2D*>& colliders) { HandleCollision(colliders); });
  // Active from the start, so damage can destroy a box that is still falling.
  damaged_token_ = receiver->SubscribeOnDamaged([this] { HandleDamaged(); });
  if (auto* skins = skinController.Get()) skins->Initialize(data_->SkinName());
}

void BonusBox::Deinitialize() {
  if (!IsInitialized()) return;
  if (auto* own = collision.Get()) {
    own->UnsubscribeOnCollisionEnter(collision_token_);
    // Not initialized if the box never landed or was already collected.
    if (own->IsInitialized()) own->Deinitialize();
  }
  if (auto* receiver = damageReceiver.Get()) receiver->UnsubscribeOnDamaged(damaged_token_);
  collision_token_ = damaged_token_ = 0;
  // The states may be mid-callback (the collect animation's end destroys the box): the flow stops
  // here and goes at the next Initialize or with the box.
  if (flow_) flow_->Deinitialize();
  if (auto* animation = animationController.Get()) engine::Tweens::KillTarget(animation);
  if (auto* ground = motion.Get()) ground->Deinitialize();
  if (auto* sounds = soundsPlayer.Get()) sounds->Deinitialize();
  // Others may share the data and outlive this call, so it must not keep pointing at the box.
  data_->SetBoxTransform(nullptr);
  data_.reset();
  bonus_box_events_ = nullptr;
  BaseTerrainObject::Deinitialize();
}

void BonusBox::ResetCollision() {
  if (auto* own = collision.Get()) own->ResetIgnoredColliders();
}

engine::Vector2 BonusBox::BoundsSize() const {
  const auto* own = collision.Get();
  return own != nullptr ? own->BoundsSize() : engine::Vector2{0.0f, 0.0f};
}

bool BonusBox::IsLanded() const noexcept { return landed_ && !destroyed_; }

const std::string& BonusBox::CurrentStateAlias() const {
  // Gives the returned reference something lasting to refer to when no flow is running.
  static const std::string none;
  return flow_ && IsInitialized() ? flow_->CurrentStateAlias() : none;
}

void BonusBox::Update() {
  if (flow_ && IsInitialized()) flow_->Update();
}

void BonusBox::HandleLanding() {
  // Both flags last until the next Initialize, so landing is announced at most once per life, and
  // not after destruction.
  if (landed_ || destroyed_) return;
  landed_ = true;
  if (auto* own = collision.Get()) own->Initialize();
  bonus_box_events_->SendBonusBoxLanded(*this);
}

void BonusBox::HandleCollision(const std::vector<engine::Collider2D*>& colliders) {
  if (!IsLanded() || !data_) return;
  BonusBoxCollision* own = collision.Get();
  if (own == nullptr) return;
  const auto collector =
      terrain::VehicleControllerExtractor::ExtractVehicleController<vehicles::VehicleController>(colliders, *own);
  if (!collector) return;
  // Switched off before the gift is given, so a further contact cannot collect the same box twice.
  own->Deinitialize();
  // The gift is applied by the hub's listeners before the box animates away.
  const BonusBoxDataPtr data = data_;
  data->OnCollect(*collector);
  // Checked again because the collect listeners may have deinitialized the box.
  if (flow_ && IsInitialized()) flow_->ExecuteTransition(BonusBoxFlow::Transitions::ToCollect);
}

void BonusBox::HandleDamaged() { PerformDestroy(true); }

void BonusBox::PerformDestroy(bool createDestroyVfx) {
  if (destroyed_ || !IsInitialized()) return;
  // Set before anything else runs, so a nested call from the actions or listeners below returns at
  // once.
  destroyed_ = true;
  const engine::Transform& at = skin.Get() != nullptr ? *skin.Get() : GetTransform();
  const engine::Vector2 position = at.GetPosition().XY();
  PerformDestroyActions(position);
  if (createDestroyVfx) CreateDestroyVfx(position);
  // Kept: the listeners below may hand the box back to its manager, which deinitializes it.
  const BonusBoxDataPtr data = data_;
  // Copied because Deinitialize clears the member.
  IBonusBoxEvents* events = bonus_box_events_;
  events->SendBonusBoxDestroyed(data);
  DispatchOnReadyToDestroy();
}

}  // namespace quillmoor::level
