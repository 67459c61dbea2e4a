#pragma once
// Ground explosions. An Explosion sits on a weapon template, a vehicle's or turret's death effect or
// a tank grave; its owner initialises it with the shot's data and a destroy callback and hands it
// to the terrain hub (ITerrainEvents::CreateExplosion). The terrain's indent controller then calls
// Explode: the explosion's indent digs (or, with `raise`, heaps up) the ground, the light map is cut,
// and a DecalledExplosion also asks the hub for a scorch decal.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/level/anchors.h"
#include "battle/level/upgrade_data.h"
#include "battle/terrain/indent.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::terrain {

class ColorScheme;

// What an explosion needs of the terrain beyond the ground itself. The terrain controller
// implements it.
class IExplosionTerrain : public IIndentTerrain {
 public:
  // Null before the terrain is initialised.
  virtual const ColorScheme* GetColorScheme() const = 0;
  // Sends CreateDecal on the battle's terrain hub for the named decal template at (x, y) with z =
  // the depth of the decal's anchor layer + zOffset, and the given scale.
  virtual void RequestExplosionDecal(const std::string& decalTemplate, engine::Vector2 position, float zOffset,
                                     engine::Vector3 scale) = 0;
};

struct ExplosionData {
  // The shot's weapon level; none for explosions without a weapon.
  std::optional<level::UpgradeData> UpgradeData;
};

class Explosion : public engine::Component {
 public:
  // Template values. The indent is usually on a child of the explosion's object.
  std::shared_ptr<BaseIndent> indent;
  bool raise = false;
  // Wired in templates (visual effects and sounds of the blast).
  engine::WiredEvent OnExplodedWired;
  // The explosion object's world (x, y) after each explosion.
  framework::MulticastEvent<engine::Vector2> OnExploded;

  void Initialize(ExplosionData data, std::function<void()> destroyCallback = {});
  // Forgets the data and the destroy callback.
  void Deinitialize();
  // Runs the destroy callback, if any.
  void PrepareToDestroy();

  // Throws TerrainException "Explosion data is null." without data; exceptions of the indent pass.
  virtual void Explode(IExplosionTerrain& terrain);

  const std::optional<ExplosionData>& Data() const noexcept { return data_; }
  BaseIndent* Indent() const noexcept { return indent.get(); }
  // The world (x, y) of the explosion's object (the origin off an object).
  engine::Vector2 WorldPosition() const;

  // File fields "indent" (reference), "raise", "OnExploded" (wired event).
  static void Describe(engine::ComponentType<Explosion>& type);

 protected:
  void ExplodeGround(IExplosionTerrain& terrain);

 private:
  std::optional<ExplosionData> data_;
  std::function<void()> destroy_callback_;
};

// An explosion that also leaves a decal. Every decal of a battle lies a little lower in z than the
// one before, so new scorch marks draw over old ones.
class DecalledExplosion : public Explosion {
 public:
  static constexpr float SmallDelta = 0.001f;

  // Template value: the decal template's name (the colour scheme may replace it).
  std::string decalTemplate;

  // The base explosion, then the decal request (the colour scheme's override of the template, the
  // indent's decal scale), after which ZOffset steps down by SmallDelta.
  void Explode(IExplosionTerrain& terrain) override;

  // The battle-wide depth step; the terrain sets it back to 0 when it is initialised.
  static float ZOffset() noexcept;
  static void ResetZOffset() noexcept;

  // The template the decal is made from: the scheme's override of decalTemplate, if any.
  std::string ResolveDecalTemplate(const ColorScheme* colorScheme) const;

  // File fields: those of Explosion and "decalTemplate".
  static void Describe(engine::ComponentType<DecalledExplosion>& type);
};

// Registers "Explosion", "DecalledExplosion" and the indents; safe to call again.
void RegisterExplosionComponents();

}  // namespace quillmoor::terrain
