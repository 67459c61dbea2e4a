#include "battle/terrain/lighting/terrain_fx_controller.h"

#include <algorithm>

#include "foundation/overrides/override_dev_content_properties.h"
#include "battle/terrain/color_scheme.h"
#include "foundation/updater/updater_service.h"
#include "framework/container/services.h"

namespace quillmoor::terrain {

// The updater holds listeners weakly; this one forwards to the controller while it lives.
class TerrainFxController::Ticker : public foundation::IUpdatable {
 public:
  explicit Ticker(TerrainFxController* owner) : owner_(owner) {}
  void CustomUpdate(float deltaTime) override {
    if (owner_ != nullptr) owner_->CustomUpdate(deltaTime);
  }
  void Detach() noexcept { owner_ = nullptr; }

 private:
  TerrainFxController* owner_;
};

TerrainFxController::TerrainFxController() = default;

TerrainFxController::~TerrainFxController() {
  if (ticker_) ticker_->Detach();
  if (updater_ && ticker_) updater_->Unregister(ticker_);
}

void TerrainFxController::Describe(engine::ComponentType<TerrainFxController>& type) {
  type.Field("lightMapShadow", &TerrainFxController::lightMapShadow);
}

std::shared_ptr<engine::Component> TerrainFxController::Clone() const {
  auto copy = std::make_shared<TerrainFxController>();
  copy->GetLightsController().dynamicallyUpdateGlobalLight = lights_.dynamicallyUpdateGlobalLight;
  copy->lightMapShadow = lightMapShadow;
  return copy;
}

void TerrainFxController::SetUpdaterService(std::shared_ptr<foundation::IUpdaterService> updaterService) {
  updater_ = std::move(updaterService);
}

void TerrainFxController::UpdateShaderKeywords() {
  const LightRenderMode mode = LightRenderModes::Effective();
  if (mode != LightRenderMode::Off)
    engine::Shader::EnableGlobalKeyword(LightOnShaderKeyword);
  else
    engine::Shader::DisableGlobalKeyword(LightOnShaderKeyword);
  if (mode == LightRenderMode::Bump)
    engine::Shader::EnableGlobalKeyword(LightBumpShaderKeyword);
  else
    engine::Shader::DisableGlobalKeyword(LightBumpShaderKeyword);
}

void TerrainFxController::SetLightRenderMode(LightRenderMode mode) {
  LightRenderModes::SetRequested(mode);
  if (mode == LightRenderMode::Auto) {
    LightRenderModes::SetAutomatic(LightRenderMode::Bump);
    averaged_frame_time_ = 0.0f;
  }
  UpdateShaderKeywords();
}

void TerrainFxController::Initialize(const foundation::Bounds& terrainBounds,
                                     const std::vector<std::shared_ptr<engine::Renderer>>& renderers,
                                     const ColorScheme& colorScheme) {
  if (initialized_) Deinitialize();
  if (const auto& dev = foundation::OverrideDevContentProperties::LightRenderMode()) LightRenderModes::SetRequested(*dev);
  UpdateShaderKeywords();
  terrain_bounds_ = terrainBounds;
  renderers_.clear();
  light_map_.Initialize(terrainBounds, renderers);
  lights_.Initialize(colorScheme);
  distortions_.Initialize();
  initialized_ = true;
  for (const auto& renderer : renderers) AddRenderer(renderer);
  if (!updater_) updater_ = framework::Services::GetService<foundation::IUpdaterService>();
  if (updater_) {
    if (!ticker_) ticker_ = std::make_shared<Ticker>(this);
    updater_->Register(ticker_);
  }
}

void TerrainFxController::Deinitialize() {
  lights_.Deinitialize();
  distortions_.Deinitialize();
  renderers_.clear();
  if (updater_ && ticker_) updater_->Unregister(ticker_);
  initialized_ = false;
}

void TerrainFxController::DropGoneRenderers() {
  std::erase_if(renderers_, [](const Registered& entry) { return !entry.Alive(); });
}

bool TerrainFxController::HasRenderer(const engine::Renderer* renderer) const noexcept {
  return renderer != nullptr && std::any_of(renderers_.begin(), renderers_.end(), [&](const Registered& entry) {
           return entry.key == renderer && entry.Alive();
         });
}

void TerrainFxController::WriteDefaults(engine::MaterialPropertyBlock& block) const {
  // Ids by name, looked up once (in the order the names were first written): a decal registers
  // at every crater.
  static const struct {
    int splineLeft = engine::Shader::PropertyToId(SplineLeftProperty);
    int splineWidth = engine::Shader::PropertyToId(SplineWidthProperty);
    int lightTex = engine::Shader::PropertyToId(LightMap::LightTexProperty);
    int lightRect = engine::Shader::PropertyToId(LightRectProperty);
    int lightShadow = engine::Shader::PropertyToId(LightShadowProperty);
  } ids;
  block.SetFloat(ids.splineLeft, terrain_bounds_.min.x);
  block.SetFloat(ids.splineWidth, terrain_bounds_.Size().x);
  block.SetTexture(ids.lightTex, light_map_.LightTexture());
  block.SetVector(ids.lightRect, light_map_.Area().ToVector());
  block.SetFloat(ids.lightShadow, lightMapShadow);
  lights_.WriteDefaults(block);
  distortions_.WriteDefaults(block);
}

void TerrainFxController::AddRenderer(const std::shared_ptr<engine::Renderer>& renderer) {
  if (!renderer || renderer->IsDestroyed()) return;
  DropGoneRenderers();  // a gone renderer's address may be reused
  if (HasRenderer(renderer.get())) return;
  // In place: a decal taken from the pool registers at every crater, and a copy out and back of
  // its block cost more than the writes.
  WriteDefaults(renderer->EditPropertyBlock());
  renderers_.push_back({renderer, renderer.get()});
}

void TerrainFxController::RemoveRenderer(const engine::Renderer* renderer) {
  if (renderers_.empty()) return;
  auto found = std::find_if(renderers_.begin(), renderers_.end(),
                            [&](const Registered& entry) { return entry.key == renderer; });
  if (renderer == nullptr || found == renderers_.end()) throw TerrainFXException("Trying to remove missing renderer");
  renderers_.erase(found);
}

// Inline up to the check, which most entries stop at every frame; the writes are out of line.
[[gnu::always_inline]] inline void TerrainFxController::Refresh(Registered& entry, std::uint64_t version) {
  engine::MaterialPropertyBlock& block = entry.key->EditPropertyBlock();
  if (entry.values == version && entry.revision == block.Revision()) [[likely]] return;
  Write(entry, block, version);
}

void TerrainFxController::Write(Registered& entry, engine::MaterialPropertyBlock& block, std::uint64_t version) {
  lights_.Write(block);
  distortions_.Write(block);
  entry.values = version;
  entry.revision = block.Revision();
}

void TerrainFxController::CustomUpdate(float deltaTime) {
  if (const auto& dev = foundation::OverrideDevContentProperties::LightRenderMode(); dev && *dev != LightRenderModes::Requested())
    SetLightRenderMode(*dev);
  if (LightRenderModes::Effective() == LightRenderMode::Off) return;

  averaged_frame_time_ = (averaged_frame_time_ * (ExpectationValue - 1) + deltaTime) / ExpectationValue;
  const int fps = averaged_frame_time_ > 0.0f ? static_cast<int>(std::min(1.0f / averaged_frame_time_, 1.0e6f)) : 0;
  if (fps < ModeFpsLimit && LightRenderModes::Requested() == LightRenderMode::Auto &&
      LightRenderModes::Automatic() != LightRenderMode::Off) {
    const LightRenderMode automatic = LightRenderModes::Automatic();
    if (automatic == LightRenderMode::Bump)
      LightRenderModes::SetAutomatic(LightRenderMode::Flat);
    else if (automatic == LightRenderMode::Flat)
      LightRenderModes::SetAutomatic(LightRenderMode::Off);
    UpdateShaderKeywords();
    averaged_frame_time_ = 0.0f;
  }

  // The faders only move themselves (and ask to be dropped), so the frame's values are all known
  // before the writes. A block is written again only when those values or the block changed since
  // its last write (a block's revision is new at every change): most frames change neither, and
  // writing every renderer's block each frame cost more than the lighting itself. Written in place.
  const bool lightsMoved = lights_.Advance(deltaTime);
  const bool distortionsMoved = distortions_.Advance(deltaTime);
  if (lightsMoved || distortionsMoved) ++values_version_;
  // Gone renderers leave the list in the same walk (the order of the rest kept): writes touch no
  // registration, so this is what dropping them first would leave, for one look at each handle.
  // Pointers and the version in locals: the calls below could, as far as the compiler knows,
  // change the list and the controller. Nothing moves until the first gone entry (most frames
  // have none).
  const std::uint64_t version = values_version_;
  Registered* const first = renderers_.data();
  Registered* const end = first + renderers_.size();
  Registered* entry = first;
  for (; entry != end && entry->Alive(); ++entry) Refresh(*entry, version);
  if (entry == end) return;
  Registered* kept = entry;
  for (++entry; entry != end; ++entry) {
    if (!entry->Alive()) continue;
    *kept = std::move(*entry);
    Refresh(*kept++, version);
  }
  renderers_.erase(renderers_.begin() + (kept - first), renderers_.end());
}

}  // namespace quillmoor::terrain
