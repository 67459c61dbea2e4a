/*
 * Lets AI configurations play one or both sides of a tank duel and keeps its turns moving. Prepare
 * must run before Start: it creates the AI manager and keeps the services from which Start builds
 * the extra units, before wiring the manager to the battle and subscribing to shots and finished
 * actions. OnTurnStarted then resets the turn's flags, checks whether the duel is over, picks the
 * acting member of the side and lets it act. Tick carries the turn on by firing the requested
 * shot, ending an act without one, or cutting off a turn that lasts too long. The per-turn flags
 * are shared by Tick and the event handlers, so that the player action is completed once and these
 * paths do not end the same turn twice.
 */
#include "teams/duel/duel_ai.h"

#include <cstdio>

#include "battle/level/level_flow_events.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/actors/vehicle_actor.h"
#include "battle/vehicles/controller/tank_flow.h"
#include "battle/vehicles/data/inventory_weapon.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "battle/vehicles/special/fort.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "engine/app/application.h"
#include "engine/core/content.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"
#include "teams/ai/ai_manager.h"
#include "teams/duel/duel_objects.h"
#include "teams/duel/duel_tank_builder.h"
#include "teams/duel/tank_duel.h"
#include "teams/matchmaking/matchmaking_data.h"
#include "teams/team_manager.h"

namespace quillmoor::vehicles {

namespace {

// Every vehicle of both sides, as the teams hold them.
std::vector<std::shared_ptr<VehicleEntity>> SidesEntities(const TankDuel& duel) {
  // The result is the caller's own list of shared pointers, so the entities stay alive while it is
  // walked. It is empty when the duel has no teams.
  std::vector<std::shared_ptr<VehicleEntity>> entities;
  if (const teams::TeamManager* teams = duel.Teams())
    for (const auto& [type, team] : teams->Teams())
      entities.insert(entities.end(), team->VehicleEntities().begin(), team->VehicleEntities().end());
  return entities;
}

}  // namespace

DuelAi::DuelAi() = default;
// The subscriptions made in Start capture this, so they must be gone before the object is.
// Teardown reaches them through the duel pointer; a duel destroyed earlier needs Teardown called
// before that.
DuelAi::~DuelAi() { Teardown(); }

// The unit positions carry no range here; BuildUnits checks them one by one. A turnLimit or
// turnTimeGuard of 0 switches that limit off.
void DuelAi::Describe(engine::ComponentType<DuelAi>& type) {
  type.Field("leftDifficulty", &DuelAi::leftDifficulty, engine::Between(0, 100))
      .Field("rightDifficulty", &DuelAi::rightDifficulty, engine::Between(0, 100))
      .Field("configs", &DuelAi::configs)
      .Field("turnLimit", &DuelAi::turnLimit, engine::Between(0, 100000))
      .Field("quitWhenOver", &DuelAi::quitWhenOver)
      .Field("kamikadzeAt", &DuelAi::kamikadzeAt)
      .Field("fortsAt", &DuelAi::fortsAt)
      .Field("fortTurrets", &DuelAi::fortTurrets, engine::Between(0, 16))
      .Field("unitsSkin", &DuelAi::unitsSkin)
      .Field("fortSkin", &DuelAi::fortSkin)
      .Field("kamikadzeWeapons", &DuelAi::kamikadzeWeapons)
      .Field("unitsWeapons", &DuelAi::unitsWeapons)
      .Field("turnTimeGuard", &DuelAi::turnTimeGuard, engine::kNonNegative);
}

// Difficulty also decides who plays: 0 means a player's side, anything above it an AI side. A team
// that is neither left nor right gets 0.
int DuelAi::DifficultyOf(std::int32_t team) const {
  if (team == static_cast<std::int32_t>(settings::TeamType::Left)) return leftDifficulty;
  if (team == static_cast<std::int32_t>(settings::TeamType::Right)) return rightDifficulty;
  return 0;
}

void DuelAi::Prepare(DuelTankServices& services) {
  // Configurations set in overrideConfigs are copied and used as they are, and the content file is
  // then not read.
  AiConfigsContainers containers =
      overrideConfigs ? *overrideConfigs
                      : LoadAiConfigsContainers(engine::ContentFilePath(engine::GetContentRoot(), configs, "DuelAi: configs"));
  manager_ = std::make_unique<teams::AiManager>(std::move(containers));
  // The services get a plain pointer while manager_ keeps the ownership, so this object must
  // outlive what is built from them.
  services.initialization.AiManager = manager_.get();
  auto& presentation = services.initialization.PresentationSettingsByActorTypes;
  bool hasAi = false;
  // An AI presentation entry is added only when there is none, so one supplied by the caller is
  // kept.
  for (const auto& entry : presentation) hasAi = hasAi || entry.ActorType == ActorType::Ai;
  if (!hasAi) presentation.push_back({ActorType::Ai, VehiclePresentationSettings{}});
  // Copied last, so that the units built in Start also get the AI manager and the AI presentation
  // entry.
  services_ = std::make_unique<DuelTankServices>(services);
}

// Extra units go to one side only: the right one if it has a difficulty, otherwise the left. With
// left 40 and right 60 they join the right at 60; with left 40 and right 0 they join the left at
// 40; with both at 0 none are built.
void DuelAi::BuildUnits(TankDuel& duel) {
  if (!services_ || (kamikadzeAt.empty() && fortsAt.empty())) return;
  const bool rightIsAi = rightDifficulty > 0;
  const settings::TeamType side = rightIsAi ? settings::TeamType::Right : settings::TeamType::Left;
  const int difficulty = rightIsAi ? rightDifficulty : leftDifficulty;
  if (difficulty <= 0) return;
  // All positions are checked before the first unit is built, so a bad value does not leave a team
  // half filled.
  for (const auto& list : {kamikadzeAt, fortsAt})
    for (const float position : list) engine::CheckRange(position, engine::kUnitInterval, "DuelAi", "a unit's position");
  teams::Team& team = side == settings::TeamType::Right ? duel.Teams()->RightTeam() : duel.Teams()->LeftTeam();
  level::VehicleEntities spawned;
  const auto build = [&](const char* controllerTemplate, const std::string& id, float position,
                         const std::string& skin, const std::vector<std::string>& weapons) {
    // Each unit works on its own copy of the services, because the controller template is replaced
    // for it and must not carry over to the next one. The loaded template has to be set first,
    // since DuelControllerTemplate is given the services that hold it.
    DuelTankServices services = *services_;
    services.initialization.ControllerTemplate = engine::LoadTemplate(controllerTemplate);
    services.initialization.ControllerTemplate = DuelControllerTemplate(services);
    DuelTankSpec look;
    look.id = id;
    look.skinTemplate = skin;
    look.startPosition = position;
    // Units face the other side: those of the right team look left, those of the left team look
    // right.
    look.direction = rightIsAi ? VehicleDirection::Left : VehicleDirection::Right;
    look.team = static_cast<std::int32_t>(side);
    look.health = duel.health;
    look.armor = duel.armor;
    look.baseDamage = duel.baseVehicleDamage;
    look.weaponTemplates = weapons;
    look.actor = ActorType::Ai;
    look.aiDifficulty = difficulty;
    auto entity = BuildDuelVehicleEntity(look, services);
    // The entity is recorded three times: in the team, which makes it part of the side; in units_,
    // from which NextOfSide takes turns; and in spawned, for the announcement below.
    team.AddVehicleEntity(entity);
    units_.push_back(entity);
    spawned.push_back(entity);
    return entity;
  };
  // Ids count from 1, so the first entry becomes kamikadze1. An empty kamikadzeWeapons list falls
  // back to the weapons shared by the units.
  for (std::size_t i = 0; i < kamikadzeAt.size(); ++i)
    build("vehicles/kamikadze_controller", "kamikadze" + std::to_string(i + 1), kamikadzeAt[i], unitsSkin,
          kamikadzeWeapons.empty() ? unitsWeapons : kamikadzeWeapons);
  for (std::size_t i = 0; i < fortsAt.size(); ++i) {
    auto entity = build("vehicles/fort_controller", "fort" + std::to_string(i + 1), fortsAt[i],
                        fortSkin.empty() ? unitsSkin : fortSkin, unitsWeapons);
    // Turrets are set up only if the template really produced a FortController; another controller
    // leaves the unit without this step.
    if (auto* fort = dynamic_cast<FortController*>(entity->Controller())) fort->InitializeTurrets(fortTurrets);
  }
  // Announced once, after every unit has joined its team, so listeners see the complete side.
  duel.Ground()->GetLevelFlowEvents().SpawnVehicles(spawned);
}

// Picks who acts for a side that has extra units and, if it is not the given vehicle, moves the
// turn over to it. The other side, a null vehicle or a duel without units gets its own vehicle
// back, and the counter does not advance.
VehicleEntity* DuelAi::NextOfSide(VehicleEntity* acting) {
  if (acting == nullptr || units_.empty() || acting->Controller() == nullptr) return acting;
  if (acting->Controller()->TeamId() != units_.front()->Controller()->TeamId()) return acting;
  // The side's tank and its living units, one after the other.
  std::vector<VehicleEntity*> members{acting};
  for (const auto& unit : units_)
    if (VehicleController* controller = unit->Controller(); controller != nullptr && controller->IsAlive())
      members.push_back(unit.get());
  // The counter runs across the whole duel. With a tank and two living units, counts 0, 1, 2 and 3
  // give the tank, the first unit, the second unit and the tank again. The list is rebuilt each
  // turn, so a death shifts the rotation: count 3 with one unit left gives that unit.
  VehicleEntity* next = members[static_cast<std::size_t>(side_turns_++) % members.size()];
  if (next == acting) return acting;
  // The tank loses its controls, aim and pointer before the handover, so two vehicles of the side
  // are not steerable at once.
  if (VehicleController* tank = acting->Controller()) {
    tank->SetIsControlsEnabled(false);
    tank->SetIsAimVisible(false);
    if (auto* pointer = tank->PointerController()) pointer->Disable();
  }
  // The side hands its acting subscriptions and its fuel to the unit.
  teams::TeamManager& sides = *duel_->Teams();
  teams::Team& side = acting->Controller()->TeamId() == static_cast<std::int32_t>(settings::TeamType::Right)
                          ? sides.RightTeam()
                          : sides.LeftTeam();
  side.SetActingVehicleEntity(next);
  // Each member of the side drives on its own fuel in its turn.
  if (VehicleController* unit = next->Controller()) unit->RefreshFuel();
  // Sent after the team has its new acting vehicle, so listeners that ask the team during this
  // event find the unit and not the tank.
  duel_->Ground()->GetLevelFlowEvents().StartTurn(*next);
  if (VehicleController* unit = next->Controller()) {
    unit->SetIsAimVisible(true);
    unit->SetIsControlsEnabled(true);
  }
  return next;
}

// Marks each vehicle of the line-up by its side's difficulty. With left 0 and right 60, left
// vehicles become Player with difficulty 0 and right ones Ai with 60. Empty waves and vehicles are
// skipped.
void DuelAi::AssignActors(teams::MatchmakingData& lineUp) const {
  for (const auto& wave : lineUp.Data()) {
    if (!wave) continue;
    const int difficulty = DifficultyOf(static_cast<std::int32_t>(wave->GetTeamType()));
    for (const auto& vehicle : wave->VehicleCreationData()) {
      if (!vehicle) continue;
      vehicle->ActorType = difficulty > 0 ? ActorType::Ai : ActorType::Player;
      vehicle->AiDifficulty = difficulty;
    }
  }
}

void DuelAi::Start(TankDuel& duel) {
  duel_ = &duel;
  // The units must be in their teams before the loop at the end of Start, which subscribes to
  // every vehicle the teams hold; a unit added later would not report its finished action here.
  BuildUnits(duel);
  terrain::BattleGround* ground = duel.Ground();
  terrain::TerrainController* terrain = ground->Terrain();
  teams::AiManagerParts parts;
  parts.levelFlowEvents = &ground->GetLevelFlowEvents();
  parts.terrainSpline = terrain->Spline();
  // Terrain without a bounds holder leaves the motion bounds at their default.
  if (const auto* bounds = terrain->BoundsHolder()) parts.motionBounds = bounds->MotionBounds();
  parts.teamManager = duel.Teams();
  parts.weaponsManager = duel.Manager();
  parts.affectManager = duel.Affects();
  parts.gameMode = settings::GameMode::Common;
  parts.windPowerCalculator = &duel.Wind();
  // The ground objects it steers by, as they stand when it plans.
  parts.mapItems = [&duel](AiMapItemKind kind) {
    const DuelBattlefieldObjects* objects = duel.BattlefieldObjects();
    return objects != nullptr ? objects->AiMapItems(kind) : std::vector<float>{};
  };
  // The templates' motions carry no remote numbers; the duel's settings give them.
  DuelSettings* settings = duel.Settings();
  // Three ways to aim, tried in order: an arc weapon is solved with the duel's own speed and
  // gravity, another motion that requires aiming solves itself, and the rest aim straight at the
  // target.
  parts.aimSolver = [settings](weapons::Weapon& weapon, const VehicleController& shooter, engine::Vector2 normal,
                               engine::Vector2 start, engine::Vector2 target, terrain::TerrainSpline& spline,
                               std::optional<float> minAngle, engine::Vector2 wind, engine::Vector2& aim,
                               float& length) {
    const std::string& id = weapon.ExternalSettingsId();
    if (settings != nullptr && settings->GetWeaponConfig(id, false).MotionType() == weapons::WeaponMotionTypes::Arc) {
      const auto& values = settings->GetWeaponSettings(id, false);
      return weapons::ArcTrajectory::TryGetAimVector(spline, minAngle, values.MaxSpeed(), {0.0f, values.Gravity()},
                                                     normal, start, target, wind, aim, length);
    }
    auto motion = weapon.MainMotion();
    if (motion && motion->IsRequireAiming())
      return motion->TryGetAimVector(shooter, normal, start, target, spline, minAngle, wind, aim, length);
    // The straight aim is a unit vector: a delta of (3, 4) gives length 5 and aim (0.6, 0.8). When
    // start and target coincide, dividing by zero is avoided by aiming along (1, 0), and the call
    // still succeeds.
    const engine::Vector2 delta = target - start;
    length = delta.Magnitude();
    aim = length > 0.0f ? delta / length : engine::Vector2{1.0f, 0.0f};
    return true;
  };
  // A solver set from outside replaces the whole one above, arc case included.
  if (aimSolver) parts.aimSolver = aimSolver;
  manager_->Initialize(std::move(parts));
  shot_started_token_ =
      ground->GetLevelFlowEvents().SubscribeOnShotStarted([this](const level::ShotDataPtr& shot) {
        // A barrel or mine going off under a driving tank (no shooter) is not the turn's shot: taken
        // for it, it cancelled the act mid-drive and the turn waited for a shot that never came.
        if (shot && shot->Shooter() == nullptr) return;
        shot_fired_ = true;
        CompletePlayerAction();
      });
  for (const auto& entity : SidesEntities(duel)) {
    VehicleController* controller = entity ? entity->Controller() : nullptr;
    if (controller == nullptr) continue;
    const int token = controller->Events().SubscribeOnActionFinished([this] {
      CompletePlayerAction();
      // The turn is ended from here unless Tick or the guard is already ending it. The flag is set
      // before EndTurn, so an action finished during that call does not end the turn again.
      if (duel_ != nullptr && !turn_ending_) {
        turn_ending_ = true;
        duel_->EndTurn();
      }
    });
    // The controller is kept beside its token because Teardown has to unsubscribe from the same
    // controller that issued it.
    action_finished_tokens_.push_back(
        {std::dynamic_pointer_cast<VehicleController>(controller->shared_from_this()), token});
  }
}

// Completes the player action at most once per turn, though a shot, a finished action, Tick and
// the guard all call it. The flag is set before the event goes out, so a listener that leads back
// here returns at once; OnTurnStarted clears it.
void DuelAi::CompletePlayerAction() {
  if (action_completed_ || duel_ == nullptr) return;
  action_completed_ = true;
  duel_->Ground()->GetLevelFlowEvents().CompletePlayerAction();
}

// Once over_ is set, OnTurnStarted and Tick return early and the AI makes no more moves. The
// application quits only when asked to and running headless, so a duel on screen stays open.
void DuelAi::End(const std::string& winner) {
  over_ = true;
  winner_ = winner;
  std::printf("AI duel over: winner %s, turns %d\n", winner.c_str(), turns_);
  std::fflush(stdout);
  engine::LogInfo("AI duel over: winner " + winner + ", turns " + std::to_string(turns_));
  if (quitWhenOver && engine::Application::Instance().IsHeadless()) engine::Application::Instance().Quit(0);
}

void DuelAi::OnTurnStarted(VehicleEntity* acting) {
  if (!manager_ || duel_ == nullptr || over_) return;
  acting_ = acting;
  turn_started_at_ = engine::Time::GetTime();
  // The flags are cleared before anything acts, because TryAct below may already lead to handlers
  // that read and set them.
  action_completed_ = false;
  act_started_ = false;
  shot_fired_ = false;
  turn_ending_ = false;
  // Over when a side has no living vehicle, or after the turn limit (a draw).
  int alive[2] = {0, 0};
  for (const auto& entity : SidesEntities(*duel_)) {
    VehicleController* controller = entity ? entity->Controller() : nullptr;
    if (controller == nullptr || controller->IsDead() || !controller->IsAlive()) continue;
    const auto team = controller->TeamId();
    if (team == static_cast<std::int32_t>(settings::TeamType::Left)) ++alive[0];
    if (team == static_cast<std::int32_t>(settings::TeamType::Right)) ++alive[1];
  }
  // Checked before the turn limit, so a side destroyed in the last allowed turn counts as a win,
  // not a draw. If both sides are gone, the result is a draw.
  if (alive[0] == 0 || alive[1] == 0) {
    End(alive[0] > 0 ? "left" : (alive[1] > 0 ? "right" : "draw"));
    return;
  }
  // Tested before the count goes up: with a limit of 3, three turns are played and the start of
  // the fourth ends the duel.
  if (turnLimit > 0 && turns_ >= turnLimit) {
    End("draw");
    return;
  }
  ++turns_;
  // From here on acting may be one of the side's extra units, and acting_ is updated to match,
  // because Tick and PlaysActing work on it. The event below is sent afterwards so that it names
  // the vehicle that really acts.
  acting = NextOfSide(acting);
  acting_ = acting;
  level::ILevelFlowEvents& events = duel_->Ground()->GetLevelFlowEvents();
  const settings::TeamType team = duel_->Teams()->ActingTeamType();
  events.SendActingEntityChanged(team, acting);
  if (acting == nullptr) return;
  try {
    acting->Actor().TryAct();
    // Tick needs this to tell an act that has ended from one that did not begin; without it, a
    // turn with no running act would be handed on at once.
    act_started_ = manager_->LastActingAiVehicle() != nullptr;
  } catch (...) {
    // An AI vehicle that cannot act gives its turn away rather than stalling the duel.
    engine::LogCurrentException("duel AI");
    if (VehicleController* controller = acting->Controller()) controller->FinishAction();
  }
}

bool DuelAi::PlaysActing() const {
  return manager_ && acting_ != nullptr && acting_->Actor().ActorType() == ActorType::Ai;
}

void DuelAi::Tick() {
  // Turns of a player's vehicle are left alone, which also means the time guard does not apply to
  // them.
  if (!manager_ || duel_ == nullptr || acting_ == nullptr || over_ || !PlaysActing()) return;
  VehicleController* tank = acting_->Controller();
  if (tank == nullptr) return;
  // The guard comes before the shot, so an overdue turn is ended even if a shot is still
  // requested. The time must exceed the limit, not just reach it.
  if (turnTimeGuard > 0.0f && !turn_ending_ && engine::Time::GetTime() - turn_started_at_ > turnTimeGuard) {
    GuardTurn(*tank);
    return;
  }
  // The turn flow's shoot state: the requested shot once the tank stands.
  if (tank->HasShootRequest && duel_->IsActingTankReady() && !duel_->IsShotInFlight()) {
    // Set before DoShot, so the check below does not take this turn for one without a shot. The
    // shot's own event may arrive during the call and finds the action already completed.
    shot_fired_ = true;
    CompletePlayerAction();
    tank->DoShot();
    return;
  }
  // An act that ended without a shot (refused, failed) hands the turn on.
  if (act_started_ && !shot_fired_ && !manager_->IsActRunning() && !tank->HasShootRequest &&
      !duel_->IsShotInFlight() && !turn_ending_) {
    turn_ending_ = true;
    CompletePlayerAction();
    duel_->EndTurn();
  }
}

void DuelAi::GuardTurn(VehicleController& vehicle) {
  // The state is gathered before anything is stopped, since the steps below change the very values
  // the log line should show.
  std::string state = "vehicle " + vehicle.VehicleId();
  if (const auto* tank = dynamic_cast<const TankController*>(&vehicle); tank != nullptr && tank->TypedFlow())
    state += " in " + std::string(tank->TypedFlow()->CurrentStateAlias());
  if (const auto* inventory = vehicle.WeaponsInventory())
    if (const auto& weapon = inventory->SelectedInventoryWeapon()) state += ", weapon " + weapon->ConfigId();
  state += vehicle.HasShootRequest ? ", shot requested" : "";
  state += duel_->IsShotInFlight() ? ", shot in flight" : ", no shot in flight";
  if (const weapons::WeaponsManager* weapons = duel_->Manager())
    state += ", weapons awaited " + std::to_string(weapons->WeaponsToAwait()) + " of " +
             std::to_string(weapons->ActiveWeapons().size()) + " live";
  state += manager_->IsActRunning() ? ", act running" : ", no act running";
  engine::LogError(engine::Format("DuelAi: turn {0} has not ended after {1} s ({2}); the guard ends it", turns_,
                                  turnTimeGuard, state));
  ++guarded_turns_;
  // Set before FinishMove, because a finished action raised by it would otherwise end the turn
  // through the handler and EndTurn below would end it a second time.
  turn_ending_ = true;
  // The act is cancelled with the player action and the tank stopped where it stands.
  CompletePlayerAction();
  if (!vehicle.IsDead()) vehicle.FinishMove();
  // The pending request is dropped so that Tick does not fire it later, outside the turn it
  // belonged to.
  vehicle.HasShootRequest = false;
  duel_->EndTurn();
}

// Subscriptions are removed while duel_ is still set, since the way to the shot event leads
// through it. Controllers that no longer exist are skipped, and a shot token of 0 means there is
// nothing to remove.
void DuelAi::Teardown() {
  for (auto& [handle, token] : action_finished_tokens_)
    if (VehicleController* controller = handle.Get()) controller->Events().UnsubscribeOnActionFinished(token);
  action_finished_tokens_.clear();
  if (duel_ != nullptr && shot_started_token_ != 0)
    if (terrain::BattleGround* ground = duel_->Ground())
      ground->GetLevelFlowEvents().UnsubscribeOnShotStarted(shot_started_token_);
  shot_started_token_ = 0;
  if (manager_) manager_->Deinitialize();
  // The units leave with their teams (the duel's team manager deinitializes them).
  units_.clear();
  duel_ = nullptr;
  acting_ = nullptr;
}

}  // namespace quillmoor::vehicles
