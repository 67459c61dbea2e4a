#include "battle/flow/levels/level.h"

#include <set>

#include "engine/core/type_enum.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::level {

void LevelAnchors::Initialize(const nlohmann::json& anchors) {
  if (!anchors.is_object()) throw AnchorsSetUpException();
  AnchorsContainer container;
  std::set<AnchorType> seen;
  for (const auto& [name, z] : anchors.items()) {
    const auto parsed = engine::EnumTryParse<AnchorType>(name);
    const AnchorType type = parsed.value_or(AnchorType::None);
    if (type == AnchorType::None || !z.is_number() || !seen.insert(type).second)
      throw AnchorsSetUpException();
    container.Register(type, z.get<float>());
  }
  if (seen.size() != 8) throw AnchorsSetUpException();
  container_ = std::move(container);
}

void CommonLevel::Describe(engine::ComponentType<CommonLevel>& type) {
  type.Field("anchors", &CommonLevel::anchors_json_).Field("content", &CommonLevel::content_);
}
void CommonLevel::Register() { engine::ComponentRegistry::Register<CommonLevel>("CommonLevel"); }

const std::string& CommonLevel::Type() const {
  static const std::string type = kLevelType;
  return type;
}

std::shared_ptr<ILevelResultData> CommonLevel::GetResultData(LevelResultType levelResult) {
  return std::make_shared<CommonLevelResultData>(levelResult, InitData());
}

namespace {

// The common graph over the content's managers; the resting flow while the content hands over none.
std::unique_ptr<ILevelFlowBuilder> MakeCommonFlowBuilder(ILevelFlowEvents* events,
                                                         const std::shared_ptr<CommonLevelContentController>& content,
                                                         std::shared_ptr<ILevelCallbackSettings> callbacks) {
  if (!content || content->GetTeamManager() == nullptr)
    return std::make_unique<CommonLevelFlowBuilder>(events, std::move(callbacks));
  auto builder = std::make_unique<CommonLevelFlowBuilder>(
      content->GetTeamManager(), content->GetCameraController(), content->GetBonusBoxManager(), events, content->GetFeedbackEvents(),
      content->BonusBoxEvents(), content->AffectEvents(), content->BoosterEvents(), std::move(callbacks),
      content->TerrainInteractableObjectsManager(), content->TerrainInteractableObjectExternalEvents());
  builder->SetTurnCamera(content->TurnCamera());
  // The turns show in the log, as the game flow's steps do.
  builder->Sequencer()->SetIsLoggingEnabled(true);
  builder->Sequencer()->SetIsReleaseLoggingEnabled(true);
  std::weak_ptr<CommonLevelContentController> weak = content;
  builder->SetDroneBoxesSource([weak] {
    auto alive = weak.lock();
    return alive ? alive->DroneBoxes() : terrain::BoundsList{};
  });
  return builder;
}

}  // namespace

std::unique_ptr<ILevelFlowBuilder> CommonLevel::CreateLevelFlowBuilder() {
  return MakeCommonFlowBuilder(GetLevelFlowEvents(), Content(),
                               InitData() ? InitData()->GetLevelCallbackSettings() : nullptr);
}

void CompetitionLevel::Describe(engine::ComponentType<CompetitionLevel>& type) {
  type.Field("anchors", &CompetitionLevel::anchors_json_).Field("content", &CompetitionLevel::content_);
}
void CompetitionLevel::Register() { engine::ComponentRegistry::Register<CompetitionLevel>("CompetitionLevel"); }

const std::string& CompetitionLevel::Type() const {
  static const std::string type = kLevelType;
  return type;
}

void CompetitionLevel::PreInitialize() {
  BaseLevel::PreInitialize();
  competition_level_flow_events_ = std::make_unique<CompetitionLevelFlowEvents>();
}

std::shared_ptr<ILevelResultData> CompetitionLevel::GetResultData(LevelResultType levelResult) {
  return std::make_shared<CompetitionLevelResultData>(levelResult, InitData());
}

std::unique_ptr<ILevelFlowBuilder> CompetitionLevel::CreateLevelFlowBuilder() {
  return std::make_unique<CommonLevelFlowBuilder>(GetLevelFlowEvents(),
                                                  InitData() ? InitData()->GetLevelCallbackSettings() : nullptr);
}

void RegisterLevelComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  CommonLevelContentController::Register();
  CommonLevel::Register();
  CompetitionLevel::Register();
}

}  // namespace quillmoor::level
