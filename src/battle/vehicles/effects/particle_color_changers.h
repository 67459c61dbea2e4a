#pragma once
// The colour-scheme changers of the battle's particle effects: each sets its particle system's
// main start colour to one constant colour of the scheme (a random start range is dropped), so the
// tracks throw up the ground of the battle. An effect carries them on its top object, where the
// skin effects find them when they spawn it. Template types "DustColorChanger" (the scheme's dust
// colour) and "RockColorChanger" (its rock colour), field "particleSystem". Main thread only.

#include <memory>

#include "battle/terrain/decals/color_scheme_changers.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

class ParticleColorSchemeChanger : public terrain::BaseColorSchemeChanger {
 public:
  void ApplyColorScheme(const terrain::ColorScheme& colorScheme) override;
  void SetParticleSystem(std::shared_ptr<engine::ParticleSystem> system) { particle_system_ = std::move(system); }

 protected:
  virtual engine::Color PickColor(const terrain::ColorScheme& colorScheme) const = 0;
  std::shared_ptr<engine::ParticleSystem> particle_system_;
};

class DustColorChanger final : public ParticleColorSchemeChanger {
 public:
  static void Describe(engine::ComponentType<DustColorChanger>& type);

 protected:
  engine::Color PickColor(const terrain::ColorScheme& colorScheme) const override;
};

class RockColorChanger final : public ParticleColorSchemeChanger {
 public:
  static void Describe(engine::ComponentType<RockColorChanger>& type);

 protected:
  engine::Color PickColor(const terrain::ColorScheme& colorScheme) const override;
};

}  // namespace quillmoor::vehicles
