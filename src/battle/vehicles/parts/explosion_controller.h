#pragma once
// The death explosion of a vehicle: a template holding a ground Explosion (usually on a child). The
// death state instantiates the template under the level root, initializes it at the vehicle and
// hands its explosion to the terrain hub.
//
// Template type "ExplosionController", field "explosion" (reference; when unset, the first
// Explosion on the object or below it). Main thread only.

#include <functional>

#include "battle/terrain/explosion.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

class ExplosionController : public engine::Component {
 public:
  engine::Handle<terrain::Explosion> explosion;

  // Initializes the explosion without upgrade data and with `callback` (run when the explosion is
  // done), then moves it to tankPosition + explosionOffset at z 0. Throws VehicleException when
  // there is no explosion.
  void Initialize(engine::Vector2 tankPosition, engine::Vector2 explosionOffset, std::function<void()> callback);

  // Null when the template has none.
  terrain::Explosion* Explosion() const;

  static void Describe(engine::ComponentType<ExplosionController>& type);
};

}  // namespace quillmoor::vehicles
