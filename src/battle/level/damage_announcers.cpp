#include "battle/level/damage_announcers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"

namespace quillmoor::level {

DamageAnnouncersManager::DamageAnnouncersManager() = default;
DamageAnnouncersManager::~DamageAnnouncersManager() = default;

void DamageAnnouncersManager::Initialize(engine::Transform* announceContainer) {
  Deinitialize();
  container_ = announceContainer;
}

engine::Transform& DamageAnnouncersManager::Container() const {
  return container_ != nullptr ? *container_ : GetTransform();
}

std::unique_ptr<DamageAnnouncersManager::Announcer> DamageAnnouncersManager::TakeAnnouncer() {
  if (!pooled_.empty()) {
    auto announcer = std::move(pooled_.back());
    pooled_.pop_back();
    return announcer;
  }
  auto announcer = std::make_unique<Announcer>();
  announcer->object = engine::GameObject::Create("Damage Announcer", &Container());
  announcer->text = announcer->object->AddComponent<engine::TextRenderer>();
  return announcer;
}

void DamageAnnouncersManager::Announce(float value, engine::Vector2 position) {
  auto announcer = TakeAnnouncer();
  engine::TextRenderer& text = *announcer->text;
  text.SetText(engine::Format(textFormat, static_cast<long long>(std::llround(value))));
  text.SetFont(font);
  text.SetFontSize(fontSize);
  text.SetSize(size);
  text.SetColor(color);
  text.SetSortingOrder(sortingOrder);
  const engine::Vector3 start{position.x, position.y, Container().GetPosition().z};
  engine::Transform& transform = announcer->object->GetTransform();
  transform.SetPosition(start);
  announcer->object->SetActive(true);

  // Rises with an easing out and fades after its delay; the handle guards a manager that is gone.
  Announcer* shown = announcer.get();
  const std::weak_ptr<engine::Object> self = weak_from_this();
  const float seconds = std::max(duration, 0.0f);
  const float fadeStart = std::clamp(fadeDelay, 0.0f, seconds);
  const float lift = rise;
  const engine::Color look = color;
  shown->tween = engine::Tweens::Float(
                     0.0f, 1.0f, seconds,
                     [shown, self, start, seconds, fadeStart, lift, look](float t) {
                       if (self.expired()) return;
                       const float y = start.y + lift * engine::EvaluateEase(engine::Ease::OutQuad, t);
                       shown->object->GetTransform().SetPosition({start.x, y, start.z});
                       const float elapsed = t * seconds;
                       const float fade = seconds > fadeStart ? (elapsed - fadeStart) / (seconds - fadeStart) : 1.0f;
                       engine::Color faded = look;
                       faded.a = look.a * (1.0f - std::clamp(fade, 0.0f, 1.0f));
                       shown->text->SetColor(faded);
                     })
                     .SetEase(engine::Ease::Linear)
                     .SetId(this)
                     .OnComplete([this, shown, self] {
                       if (!self.expired()) Recycle(shown);
                     });
  shown_.push_back(std::move(announcer));
}

void DamageAnnouncersManager::Recycle(Announcer* announcer) {
  auto found =
      std::find_if(shown_.begin(), shown_.end(), [announcer](const auto& each) { return each.get() == announcer; });
  if (found == shown_.end()) return;
  announcer->tween = {};
  announcer->object->SetActive(false);
  pooled_.push_back(std::move(*found));
  shown_.erase(found);
}

void DamageAnnouncersManager::Deinitialize() {
  engine::Tweens::Kill(this);
  for (auto* list : {&shown_, &pooled_}) {
    for (const auto& announcer : *list)
      if (announcer->object && !announcer->object->IsDestroyed()) engine::Destroy(*announcer->object);
    list->clear();
  }
  container_ = nullptr;
}

void DamageAnnouncersManager::OnDestroy() { Deinitialize(); }

std::vector<const engine::TextRenderer*> DamageAnnouncersManager::ShownTexts() const {
  std::vector<const engine::TextRenderer*> texts;
  for (const auto& announcer : shown_) texts.push_back(announcer->text.get());
  return texts;
}

void DamageAnnouncersManager::Describe(engine::ComponentType<DamageAnnouncersManager>& type) {
  type.Field("textFormat", &DamageAnnouncersManager::textFormat)
      .Field("font", &DamageAnnouncersManager::font)
      .Field("fontSize", &DamageAnnouncersManager::fontSize)
      .Field("size", &DamageAnnouncersManager::size)
      .Field("color", &DamageAnnouncersManager::color)
      .Field("sortingOrder", &DamageAnnouncersManager::sortingOrder)
      .Field("rise", &DamageAnnouncersManager::rise)
      .Field("duration", &DamageAnnouncersManager::duration)
      .Field("fadeDelay", &DamageAnnouncersManager::fadeDelay);
}

}  // namespace quillmoor::level
