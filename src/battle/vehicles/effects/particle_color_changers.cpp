/*
 * Recolours particle systems from the battle's colour scheme: the base class does the writing, and
 * each subclass only picks its colour. A changer without a particle system does nothing.
 */
#include "battle/vehicles/effects/particle_color_changers.h"

#include "battle/terrain/color_scheme.h"

namespace quillmoor::vehicles {

void ParticleColorSchemeChanger::ApplyColorScheme(const terrain::ColorScheme& colorScheme) {
  if (!particle_system_) return;
  engine::ParticleMainModule& main = particle_system_->GetMain();
  main.startColor = PickColor(colorScheme);
  // A leftover maximum would keep the start colour a range instead of the one picked colour.
  main.startColorMax.reset();
}

void DustColorChanger::Describe(engine::ComponentType<DustColorChanger>& type) {
  // The field lives in the base class but is named through the subclass, as C++ demands for a
  // pointer to a protected member.
  type.Field("particleSystem", &DustColorChanger::particle_system_);
}
engine::Color DustColorChanger::PickColor(const terrain::ColorScheme& colorScheme) const {
  return colorScheme.DustTankEffectDustColor();
}

void RockColorChanger::Describe(engine::ComponentType<RockColorChanger>& type) {
  type.Field("particleSystem", &RockColorChanger::particle_system_);
}
engine::Color RockColorChanger::PickColor(const terrain::ColorScheme& colorScheme) const {
  return colorScheme.DustTankEffectRockColor();
}

}  // namespace quillmoor::vehicles
