/*
 * Writes a colour into a named property of listed renderers, and holds process-wide developer
 * settings together with the listener that feeds their background colour to a ColorChanger. The
 * settings and events are function-local statics, made on first use and handed out by reference,
 * so callers share one object each. Assigning BackgroundColor() raises nothing by itself:
 * listeners already enabled learn of a new colour only when OnBackgroundColorChanged is invoked,
 * while one enabled later reads the stored value.
 */
#include "foundation/effects/color_changer.h"

#include "engine/core/log.h"

namespace quillmoor::engine {
// The record's file form: {"renderer": ref, "propertyToChange": name}.
template <>
struct FieldCodec<foundation::RendererPropertiesChanger> {
  static void Read(const nlohmann::json& json, foundation::RendererPropertiesChanger& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    // An absent "renderer" leaves the handle as it was, and an absent "propertyToChange" becomes
    // an empty name. Neither is reported here; such a record makes Apply throw later.
    if (json.contains("renderer")) FieldCodec<Handle<Renderer>>::Read(json["renderer"], value.renderer, context);
    value.propertyToChange = json.value("propertyToChange", std::string());
  }
  static void Write(nlohmann::json& json, const foundation::RendererPropertiesChanger& value, WriteContext& context) {
    FieldCodec<Handle<Renderer>>::Write(json["renderer"], value.renderer, context);
    json["propertyToChange"] = value.propertyToChange;
  }
  static void Remap(foundation::RendererPropertiesChanger& value, const CloneContext& context) {
    FieldCodec<Handle<Renderer>>::Remap(value.renderer, context);
    // The clone makes its own block on its first Apply. propertyId may stay, since it depends only
    // on the property name, which cloning does not change.
    value.materialPropertyBlock.reset();
  }
};
}  // namespace quillmoor::engine

namespace quillmoor::foundation {

void ColorChanger::Describe(engine::ComponentType<ColorChanger>& type) {
  type.Field("rendererTargets", &ColorChanger::renderer_targets_);
}

void ColorChanger::ApplyColor(engine::Color color) { Apply(color, std::nullopt); }

void ColorChanger::ApplyColorByIndex(engine::Color color, int materialIndex) { Apply(color, materialIndex); }

// Presence of the index picks the path, not its value: index 0 still addresses one material slot,
// while nullopt uses the block of the whole renderer.
void ColorChanger::Apply(engine::Color color, std::optional<int> materialIndex) {
  for (auto& record : renderer_targets_) {
    engine::Renderer* renderer = record.renderer.Get();
    if (renderer == nullptr || record.propertyToChange.empty()) throw RendererPropertiesChangerException();
    if (!record.materialPropertyBlock) record.materialPropertyBlock.emplace();
    // The id is looked up once per record. Code that changes propertyToChange through
    // GetRendererTargets after that must also reset propertyId, or the old property keeps being
    // tinted.
    if (!record.propertyId) record.propertyId = engine::Shader::PropertyToId(record.propertyToChange);
    auto& block = *record.materialPropertyBlock;
    if (materialIndex) {
      // The renderer's current block is read first, so overrides already in it are written back
      // along with the new colour.
      renderer->GetPropertyBlock(block, *materialIndex);
      block.SetColor(*record.propertyId, color);
      renderer->SetPropertyBlock(block, *materialIndex);
    } else {
      renderer->GetPropertyBlock(block);
      block.SetColor(*record.propertyId, color);
      renderer->SetPropertyBlock(block);
    }
  }
}

framework::MulticastEvent<engine::Color>& UaTab::OnBackgroundColorChanged() {
  static framework::MulticastEvent<engine::Color> event;
  return event;
}

std::optional<engine::Color>& OverrideDevContentProperties::BackgroundColor() {
  static std::optional<engine::Color> color;
  return color;
}

std::string& OverrideDevContentProperties::PreAssembledTerrainId() {
  static std::string id;
  return id;
}

bool& OverrideDevContentProperties::IsBattleEmulatorActive() {
  static bool active = false;
  return active;
}

std::string& OverrideDevContentProperties::ColorSchemeId() {
  static std::string id;
  return id;
}

namespace {
// Kept out of the class so that other files can change the flag only through SetEnableBackground,
// which also raises the event.
bool& BackgroundEnabled() {
  static bool enabled = true;
  return enabled;
}
}  // namespace

bool OverrideDevContentProperties::EnableBackground() { return BackgroundEnabled(); }

void OverrideDevContentProperties::SetEnableBackground(bool enabled) {
  // Stored before the event is raised, so handlers that call EnableBackground see the new value.
  // The event is raised even when the value did not change.
  BackgroundEnabled() = enabled;
  OnBackgroundStateChanged().Invoke();
}

framework::MulticastEvent<>& OverrideDevContentProperties::OnBackgroundStateChanged() {
  static framework::MulticastEvent<> event;
  return event;
}

bool& OverrideDevContentProperties::IsInGameDamageAnnouncersDisabled() {
  static bool disabled = false;
  return disabled;
}

std::optional<bool>& OverrideDevContentProperties::IsInGameAimDisabled() {
  static std::optional<bool> disabled;
  return disabled;
}

void SampleColorChangeListener::Describe(engine::ComponentType<SampleColorChangeListener>& type) {
  type.Field("colorChanger", &SampleColorChangeListener::color_changer_);
}

void SampleColorChangeListener::OnEnable() {
  // The static event can outlive this component. A weak pointer keeps the subscription from owning
  // the listener, and a call after its destruction does nothing.
  std::weak_ptr<engine::Object> self = weak_from_this();
  token_ = UaTab::OnBackgroundColorChanged().Add([self](engine::Color color) {
    if (auto listener = std::static_pointer_cast<SampleColorChangeListener>(self.lock())) listener->Apply(color);
  });
  // Catches up with a colour chosen before this listener was enabled, since the event reports only
  // later changes.
  if (const auto& color = OverrideDevContentProperties::BackgroundColor()) Apply(*color);
}

void SampleColorChangeListener::OnDisable() {
  UaTab::OnBackgroundColorChanged().Remove(token_);
  token_ = 0;
}

void SampleColorChangeListener::Apply(engine::Color color) {
  if (auto* changer = color_changer_.Get()) changer->ApplyColor(color);
}

}  // namespace quillmoor::foundation
