#pragma once
// Payload types of the terrain hub that belong to other parts of the battlefield (craters, decals,
// debris); the hub only passes them on, so declarations are enough here.

namespace quillmoor::terrain {

class Explosion;
class DecalData;
class LineDecalStartData;
class LineDecalEndData;
class DebrisSpawnData;
class TerrainRefreshData;
struct TerrainSmoothSettings;

}  // namespace quillmoor::terrain
