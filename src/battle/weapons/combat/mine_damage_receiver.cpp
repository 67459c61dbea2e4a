/*
 * Funnels ordinary and fatal damage into ProcessDamage, which invokes the wired event. The damage
 * data is ignored and nothing records that the event was already raised, so repeated calls raise
 * it again.
 */
#include "battle/weapons/combat/mine_damage_receiver.h"

namespace quillmoor::weapons {

void MineDamageReceiver::Describe(engine::ComponentType<MineDamageReceiver>& type) {
  type.Field("onDamaged", &MineDamageReceiver::on_damaged_)
      .Operation("ApplyFatalDamage", &MineDamageReceiver::ApplyFatalDamage)
      .Operation("ProcessDamage", &MineDamageReceiver::ProcessDamage);
}

void MineDamageReceiver::ApplyDamage(const DamageDataPtr& /*damageData*/) { ProcessDamage(); }

void MineDamageReceiver::ApplyFatalDamage() { ProcessDamage(); }

void MineDamageReceiver::ProcessDamage() { on_damaged_.Invoke(); }

}  // namespace quillmoor::weapons
