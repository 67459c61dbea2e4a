#pragma once
// Registers the ground-object component types with the component registry (idempotent); call once
// at start-up before loading templates that name them: "TerrainObjectBoxCollision",
// "TerrainObjectPolygonCollision", "CircleTerrainObjectCollision", "TerrainObjectDamageReceiver",
// "TerrainObjectPushReceiver", "AffectableTerrainObject", "TerrainObjectMotionController",
// "TerrainObjectStaticMotionController", "TerrainObjectJumpController".

namespace quillmoor::terrain {

void RegisterTerrainObjectComponents();

}  // namespace quillmoor::terrain
