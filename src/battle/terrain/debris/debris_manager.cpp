/*
 * Turns terrain events into live debris and takes the pieces back when they are done. A crater
 * refresh becomes grid points, GenerateStones picks a template and a speed for each, and
 * CreateDebris sets the piece going; spawn requests from the hub enter at CreateDebris directly.
 * Each piece is tracked in debris_ with its subscription token until its destroy request reaches
 * OnDestroyRequested, which returns it to the pool. The pieces share one updater, driven from
 * Update and FixedUpdate. Initialize must come before any events arrive, and Deinitialize undoes
 * its subscriptions and its layer setting.
 */
#include "battle/terrain/debris/debris_manager.h"

#include <algorithm>

#include "battle/terrain/color_scheme.h"
#include "battle/terrain/controller/terrain_delta_grid_generator.h"
#include "battle/terrain/debris/debris_debug_drawer.h"
#include "battle/terrain/decals/color_scheme_changers.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/render/texture.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/updater/updater_service.h"
#include "framework/container/services.h"

namespace quillmoor::terrain {

// The layer ranges differ at the low end: debrisLayer must be a real layer, while vehiclesLayer
// may be -1, which makes Initialize leave the layer collisions alone.
void DebrisManager::Describe(engine::ComponentType<DebrisManager>& type) {
  type.Field("persistentStoneTemplate", &DebrisManager::persistentStoneTemplate)
      .Field("temporaryStoneTemplate", &DebrisManager::temporaryStoneTemplate)
      .Field("stonesParticles", &DebrisManager::stonesParticles)
      .Field("stonesAnchorType", &DebrisManager::stonesAnchorType)
      .Field("stonesParticlesAnchorType", &DebrisManager::stonesParticlesAnchorType)
      .Field("stoneParticlesCreationInterval", &DebrisManager::stoneParticlesCreationInterval, engine::kNonNegative)
      .Field("sticksFadeOutDelay", &DebrisManager::sticksFadeOutDelay, engine::kNonNegative)
      .Field("sticksFadeOutDuration", &DebrisManager::sticksFadeOutDuration, engine::kNonNegative)
      .Field("sticksDestroyChanceAfterHitByExplosion", &DebrisManager::sticksDestroyChanceAfterHitByExplosion,
             engine::kUnitInterval)
      .Field("stonesGridSize", &DebrisManager::stonesGridSize)
      .Field("stonesGridRandom", &DebrisManager::stonesGridRandom)
      .Field("stonesSpeedRandomX", &DebrisManager::stonesSpeedRandomX)
      .Field("stonesSpeedRandomY", &DebrisManager::stonesSpeedRandomY)
      .Field("stonesGridAdditionalBorder", &DebrisManager::stonesGridAdditionalBorder)
      .Field("maxPersistentStonesOnScreen", &DebrisManager::maxPersistentStonesOnScreen, engine::kNonNegative)
      .Field("persistentStonesGenerationInterval", &DebrisManager::persistentStonesGenerationInterval)
      .Field("stonesAngle", &DebrisManager::stonesAngle)
      .Field("debrisLayer", &DebrisManager::debrisLayer,
             engine::Between(0, engine::PhysicsWorld::kLayerCount - 1))
      .Field("vehiclesLayer", &DebrisManager::vehiclesLayer,
             engine::Between(-1, engine::PhysicsWorld::kLayerCount - 1));
}

// The updater exists from construction and is shared with the pieces, so a piece that still holds
// it keeps it alive.
DebrisManager::DebrisManager() : updater_(std::make_shared<foundation::UpdaterService>()) {}
DebrisManager::~DebrisManager() = default;

void DebrisManager::SetParticleSystemsManager(std::shared_ptr<foundation::IParticleSystemsManager> manager) {
  particles_ = std::move(manager);
}

namespace {

// Loads a template and checks up front that it carries the piece T, so a wrong template fails at
// Initialize and not at the first crater. An empty name gives null, and CreateDebris makes nothing
// from a null template.
template <class T>
std::shared_ptr<engine::GameObject> LoadPiece(const std::string& name, const char* field) {
  if (name.empty()) return nullptr;
  auto loaded = engine::LoadTemplate(name);
  if (!loaded || !loaded->GetComponent<T>())
    throw engine::ContentError(name, std::string("the debris manager's ") + field + " has no " +
                                         (std::is_same_v<T, TemporaryStone> ? "TemporaryStone" : "PersistentStone"));
  return loaded;
}

}  // namespace

void DebrisManager::Initialize(ITerrainEvents& terrainEvents, const foundation::Bounds& levelBounds,
                               const ColorScheme* colorScheme, const level::AnchorsContainer* anchors) {
  // A second Initialize first drops the old subscriptions and live pieces; otherwise each event
  // would be handled twice.
  if (IsInitialized()) Deinitialize();
  // The loads that can throw come before terrain_events_ is set and before subscribing, so a
  // failure leaves the manager uninitialised and with no callbacks on the hub.
  persistent_template_ = LoadPiece<PersistentStone>(persistentStoneTemplate, "persistentStoneTemplate");
  temporary_template_ = LoadPiece<TemporaryStone>(temporaryStoneTemplate, "temporaryStoneTemplate");
  puff_template_.reset();
  if (!stonesParticles.empty()) {
    auto puff = engine::LoadTemplate(stonesParticles);
    puff_template_ = puff ? puff->GetComponent<foundation::ParticleSystemWrapper>() : nullptr;
    if (!puff_template_) throw engine::ContentError(stonesParticles, "the stone puff has no particle wrapper");
  }
  stone_texture_.reset();
  if (colorScheme != nullptr && !colorScheme->DebrisStoneSprite().empty()) {
    // A missing stone sprite is only logged. stone_texture_ stays null and CreateDebris then
    // leaves the sprites' textures as they are.
    try {
      stone_texture_ = engine::Texture::Get(colorScheme->DebrisStoneSprite());
    } catch (...) {
      engine::LogCurrentException("debris manager: the colour scheme's debrisStoneSprite");
    }
  }
  // The hub, scheme and anchors are kept as plain pointers and not owned, so they must outlive the
  // initialised period. The bounds are copied.
  terrain_events_ = &terrainEvents;
  level_bounds_ = levelBounds;
  color_scheme_ = colorScheme;
  anchors_ = anchors;
  debris_.clear();
  next_persistent_counter_ = DrawPersistentInterval();
  current_persistent_on_screen_ = 0;
  current_puff_interval_ = 0;
  refreshed_token_ =
      terrainEvents.SubscribeOnTerrainRefreshed([this](TerrainRefreshData& data) { OnTerrainRefreshed(data); });
  spawn_token_ =
      terrainEvents.SubscribeOnDebrisSpawnRequested([this](const DebrisSpawnData& data) { OnDebrisSpawnRequested(data); });
  // The flag is set only if this manager changed the setting, so Deinitialize does not switch on
  // collisions that were already off beforehand. It reads both layer fields again, so they must
  // not change in between.
  if (vehiclesLayer >= 0 && !engine::PhysicsWorld::GetIgnoreLayerCollision(debrisLayer, vehiclesLayer)) {
    engine::PhysicsWorld::IgnoreLayerCollision(debrisLayer, vehiclesLayer);
    vehicles_ignored_ = true;
  }
}

void DebrisManager::Deinitialize() {
  // The null check lets this run before Initialize or a second time, as happens when OnDestroy
  // follows an explicit call.
  if (terrain_events_ != nullptr) {
    terrain_events_->UnsubscribeOnTerrainRefreshed(refreshed_token_);
    terrain_events_->UnsubscribeOnDebrisSpawnRequested(spawn_token_);
  }
  terrain_events_ = nullptr;
  refreshed_token_ = spawn_token_ = 0;
  // The list is moved out first, so the loop walks its own copy and nothing a piece does while
  // shutting down can alter it.
  auto pieces = std::move(debris_);
  debris_.clear();
  for (auto& live : pieces) {
    // Unsubscribing comes first, so a destroy request raised during the piece's own teardown no
    // longer reaches the manager.
    live.piece->UnsubscribeOnDestroyRequested(live.token);
    live.piece->Deinitialize();
  }
  held_refresh_.Release();
  grid_points_.clear();
  ++craters_seen_;  // a debug view drops the old crater too
  current_persistent_on_screen_ = 0;
  if (vehicles_ignored_) engine::PhysicsWorld::IgnoreLayerCollision(debrisLayer, vehiclesLayer, false);
  vehicles_ignored_ = false;
}

void DebrisManager::OnDestroy() { Deinitialize(); }

void DebrisManager::Update() { updater_->CustomUpdate(static_cast<float>(engine::Time::GetDeltaTime())); }

void DebrisManager::FixedUpdate() {
  updater_->CustomFixedUpdate(static_cast<float>(engine::Time::GetFixedDeltaTime()));
}

// How many stones to skip before the next persistent one. The limits are cut to whole numbers and
// the upper one is excluded: (15, 20) gives 15 to 19. An empty or reversed range gives the lower
// limit.
int DebrisManager::DrawPersistentInterval() const {
  const int low = static_cast<int>(persistentStonesGenerationInterval.x);
  const int high = static_cast<int>(persistentStonesGenerationInterval.y);
  return high > low ? engine::Random::Range(low, high) : low;
}

float DebrisManager::StonesZ() const {
  return anchors_ != nullptr && anchors_->Contains(stonesAnchorType) ? anchors_->GetPositionZ(stonesAnchorType) : 0.0f;
}

void DebrisManager::OnTerrainRefreshed(TerrainRefreshData& refreshData) {
  // Only indents that moved points throw stones; other refreshes leave the last crater's record
  // and points in place.
  if (refreshData.Source() != TerrainRefreshData::SourceType::Indent || refreshData.AffectedPointsCount() == 0) return;
  held_refresh_.Release();
  // The extra pool reference keeps the record from being reused after this event, because
  // LastCraterGrid reads it later.
  held_refresh_ = TerrainRefreshDataPool::IncreaseReferenceCount(refreshData);
  grid_points_ = TerrainDeltaGridGenerator::CalculateDeltaGridPoints(refreshData, stonesGridAdditionalBorder,
                                                                     stonesGridSize, stonesGridRandom);
  ++craters_seen_;
  GenerateStones(grid_points_);
}

bool DebrisManager::LastCraterGrid(std::vector<std::pair<engine::Vector2, engine::Vector2>>& columns,
                                   foundation::Bounds& gridBox) const {
  columns.clear();
  if (!held_refresh_) return false;
  // Computed afresh from the held record with the current border and grid size, so changing those
  // fields after the crater changes the result.
  TerrainDeltaGridGenerator::CalculateDeltaGrid(*held_refresh_, stonesGridAdditionalBorder, stonesGridSize, columns,
                                                gridBox);
  return true;
}

// Not a plain query: each call either counts the wait down by one or claims a slot and draws a new
// wait. With a draw of 15, fifteen calls return false and the sixteenth returns true. At the limit
// the countdown stands still. A caller that gets true must make the stone or give the slot back,
// as GenerateStones does.
bool DebrisManager::CanGeneratePersistentStone() {
  if (current_persistent_on_screen_ >= maxPersistentStonesOnScreen) return false;
  if (next_persistent_counter_ >= 1) {
    --next_persistent_counter_;
    return false;
  }
  next_persistent_counter_ = DrawPersistentInterval();
  ++current_persistent_on_screen_;
  return true;
}

void DebrisManager::GenerateStones(const std::vector<engine::Vector2>& points) {
  // Points beyond the cap are dropped, not put off: of 120 points the first 100 get stones.
  const int count = std::min(static_cast<int>(points.size()), MaxStoneDebrisSpawnPerFrame);
  for (int i = 0; i < count; ++i) {
    // The template is tested first, so without one the countdown is not touched and each point
    // asks for a temporary stone.
    const bool persistent = persistent_template_ && CanGeneratePersistentStone();
    const auto& piece = persistent ? persistent_template_ : temporary_template_;
    const engine::Vector2 velocity{engine::Random::Range(stonesSpeedRandomX.x, stonesSpeedRandomX.y),
                                   engine::Random::Range(stonesSpeedRandomY.x, stonesSpeedRandomY.y)};
    if (!CreateDebris(piece, points[static_cast<std::size_t>(i)], velocity) && persistent)
      --current_persistent_on_screen_;
  }
}

void DebrisManager::OnDebrisSpawnRequested(const DebrisSpawnData& data) {
  CreateDebris(data.Template(), data.Position(), data.Velocity());
}

IDebris* DebrisManager::CreateDebris(const std::shared_ptr<engine::GameObject>& debrisTemplate,
                                     engine::Vector2 position, engine::Vector2 velocity) {
  if (!debrisTemplate) return nullptr;
  // The piece is parented to the manager and drawn from the gameplay pool, so it may have been
  // used before. Position, speed and subscription are therefore set anew below.
  auto object =
      foundation::ObjectCreator::CreateObject(debrisTemplate, &GetTransform(), foundation::PoolHolder::GameplayPool());
  if (!object) return nullptr;
  auto temporary = object->GetComponent<TemporaryStone>();
  auto persistent = object->GetComponent<PersistentStone>();
  auto stick = object->GetComponent<Stick>();
  // If an object carries several kinds, the temporary stone wins, then the persistent one, then
  // the stick.
  IDebris* piece = temporary ? static_cast<IDebris*>(temporary.get())
                   : persistent ? static_cast<IDebris*>(persistent.get())
                   : stick      ? static_cast<IDebris*>(stick.get())
                                : nullptr;
  if (piece == nullptr) {
    engine::LogWarning("Debris template '" + debrisTemplate->GetName() + "' has no debris piece");
    foundation::ObjectCreator::DestroyObject(object, foundation::PoolHolder::GameplayPool());
    return nullptr;
  }
  const engine::Vector3 at{position.x, position.y, StonesZ()};
  // The updater user is a separate base class next to IDebris, hence the cross cast. It must be
  // set before Initialize, since the pieces take their frame calls from it.
  if (auto* user = dynamic_cast<DebrisUpdaterUser*>(piece)) user->SetUpdaterService(updater_);
  if (temporary || persistent) {
    engine::SpriteRenderer* sprite =
        temporary ? temporary->spriteRenderer.Get() : persistent->spriteRenderer.Get();
    if (sprite != nullptr && stone_texture_) sprite->SetTexture(stone_texture_);
    // Stones ask for dust and get a random angle; sticks do neither and start at angle 0.
    RequestStonePuff(position);
    piece->Initialize(level_bounds_, at, engine::Random::Range(stonesAngle.x, stonesAngle.y));
  } else {
    stick->SetFadeAndDestroy(sticksFadeOutDelay, sticksFadeOutDuration, sticksDestroyChanceAfterHitByExplosion);
    piece->Initialize(level_bounds_, at, 0.0f);
  }
  piece->Launch(velocity);
  // The callback list lives in the piece, which outlasts this use in the pool. The token is kept
  // so that the callback can be removed before reuse; otherwise old callbacks would pile up.
  const int token = piece->SubscribeOnDestroyRequested([this](IDebris& done) { OnDestroyRequested(done); });
  debris_.push_back({piece, object, token, temporary != nullptr, persistent != nullptr});
  return piece;
}

// Births of both stone kinds and the ends of temporary stones share this one counter. With an
// interval of 1 the first request raises it to 1 and returns, and the second resets it and makes a
// puff; with 0 every request gets through.
void DebrisManager::RequestStonePuff(engine::Vector2 position) {
  if (current_puff_interval_ < stoneParticlesCreationInterval) {
    ++current_puff_interval_;
    return;
  }
  // Reset before the checks below, so a turn that yields no puff is spent and not saved up.
  current_puff_interval_ = 0;
  if (!puff_template_) return;
  // A manager set by hand takes precedence over the game's service, which is looked up on each
  // puff and not cached.
  auto manager = particles_ ? particles_ : framework::Services::GetService<foundation::IParticleSystemsManager>();
  // Effects switched off (or no effects service, as in a headless battle): no puff, and no failure.
  if (!manager || !manager->IsParticlesSpawnEnabled()) return;
  auto puff = manager->Spawn(puff_template_, &GetTransform(), foundation::PoolHolder::GameplayPool());
  if (!puff) {
    engine::LogWarning("Debris manager: the stone puff was not spawned");
    return;
  }
  if (color_scheme_ != nullptr)
    if (auto changers = puff->GetComponent<ColorSchemeChangersController>()) changers->ApplyColorScheme(*color_scheme_);
  const float z = anchors_ != nullptr && anchors_->Contains(stonesParticlesAnchorType)
                      ? anchors_->GetPositionZ(stonesParticlesAnchorType)
                      : 0.0f;
  puff->GetTransform().SetPosition({position.x, position.y, z});
  // The puff comes from a pool under this object, so its scale is set explicitly.
  puff->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  ++puffs_made_;
}

// Reached through the callback set in CreateDebris, while the piece is still raising its request.
void DebrisManager::OnDestroyRequested(IDebris& piece) {
  const auto found =
      std::find_if(debris_.begin(), debris_.end(), [&](const Live& live) { return live.piece == &piece; });
  // A piece that is no longer tracked is ignored, so a repeated request cannot return the same
  // object to the pool twice.
  if (found == debris_.end()) return;
  // Copied because erase destroys the entry; the copy also keeps the object alive until the end.
  // Erasing before the teardown means a further request from the piece finds nothing.
  Live live = *found;
  debris_.erase(found);
  if (live.temporary) {
    // The position is read while the stone still stands where it ended, before it is deinitialised
    // and pooled.
    const engine::Vector3 at = live.object->GetTransform().GetPosition();
    RequestStonePuff({at.x, at.y});
  }
  if (live.persistent) --current_persistent_on_screen_;
  piece.UnsubscribeOnDestroyRequested(live.token);
  piece.Deinitialize();
  foundation::ObjectCreator::DestroyObject(live.object, foundation::PoolHolder::GameplayPool());
}

int DebrisManager::LiveTemporaryStonesCount() const {
  return static_cast<int>(std::count_if(debris_.begin(), debris_.end(), [](const Live& live) { return live.temporary; }));
}

// Registers the pieces and the debug drawer along with the manager, so one call covers the
// component types used here.
void RegisterDebrisManagerComponents() {
  RegisterDebrisComponents();
  engine::ComponentRegistry::RegisterOnce<DebrisManager>("DebrisManager");
  RegisterDebrisDebugDrawer();
}

}  // namespace quillmoor::terrain
