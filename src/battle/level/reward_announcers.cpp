/*
 * Shows short-lived reward texts that a tween moves, fades and finally removes. Announce builds
 * the object, starts its tween and stores the shared pointers in shown_; on completion
 * DestroyAnnouncer finds the entry again by object address. The tweens carry the manager as their
 * id, which lets Deinitialize stop them together before it destroys the remaining texts.
 */
#include "battle/level/reward_announcers.h"

#include <algorithm>

#include "battle/level/anchors.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace quillmoor::level {

RewardAnnouncersManager::RewardAnnouncersManager() = default;
RewardAnnouncersManager::~RewardAnnouncersManager() = default;

void RewardAnnouncersManager::Initialize(engine::Transform* announceContainer) {
  Deinitialize();
  // Set after Deinitialize, which resets container_ to null and removes texts left from an earlier
  // set-up.
  container_ = announceContainer;
}

engine::Transform& RewardAnnouncersManager::Container() const {
  return container_ != nullptr ? *container_ : GetTransform();
}

std::string RewardAnnouncersManager::FormatValue(int amount) { return "+" + std::to_string(amount); }

void RewardAnnouncersManager::Announce(int amount, engine::Vector2 position) {
  Announcer announcer;
  announcer.object = engine::GameObject::Create("Reward Announcer", &Container());
  announcer.text = announcer.object->AddComponent<engine::TextRenderer>();
  engine::TextRenderer& text = *announcer.text;
  text.SetText(FormatValue(amount));
  text.SetFont(font);
  text.SetFontSize(fontSize);
  text.SetSize(size);
  text.SetColor(color);
  text.SetSortingOrder(sortingOrder);
  const AnchorsContainer* anchors = AnchorsContainer::Instance();
  const float z = anchors != nullptr && anchors->Contains(AnchorType::UnderUi) ? anchors->GetPositionZ(AnchorType::UnderUi)
                                                                               : Container().GetPosition().z;
  const engine::Vector3 start{position.x, position.y, z};
  announcer.object->GetTransform().SetPosition(start);

  // The tween holds weak pointers, so it keeps neither the manager nor the text object alive.
  const std::weak_ptr<engine::Object> self = weak_from_this();
  const std::weak_ptr<engine::GameObject> object = announcer.object;
  // The duration is raised to at least 0 first, because std::clamp needs its upper bound not to
  // lie below the lower one.
  const float seconds = std::max(duration, 0.0f);
  const float fadeStart = std::clamp(fadeDelay, 0.0f, seconds);
  // Rise and colour are copied, so a later change to the fields affects only later texts and a
  // tween step never reads the manager.
  const float lift = rise;
  const engine::Color look = color;
  // Stays valid when the announcer is moved into shown_: the move passes on ownership and leaves
  // the renderer where it is.
  engine::TextRenderer* shown = announcer.text.get();
  engine::Tweens::Float(0.0f, 1.0f, seconds,
                        [object, shown, start, seconds, fadeStart, lift, look](float t) {
                          auto alive = object.lock();
                          if (!alive || alive->IsDestroyed()) return;
                          // The tween itself is linear, so t is the share of time passed and the
                          // easing applies to the height alone. With a rise of 2, t = 0.5 eases to
                          // 0.75 and lifts the text by 1.5.
                          const float y = start.y + lift * engine::EvaluateEase(engine::Ease::OutQuad, t);
                          alive->GetTransform().SetPosition({start.x, y, start.z});
                          const float elapsed = t * seconds;
                          // Negative during the delay, which the clamp below turns into full
                          // opacity. For 1.2 seconds with a delay of 0.6, t = 0.75 is 0.9 seconds
                          // and gives 0.3 / 0.6 = 0.5, half the colour's own alpha. With no time
                          // left for fading it is 1, which avoids a division by zero.
                          const float fade =
                              seconds > fadeStart ? (elapsed - fadeStart) / (seconds - fadeStart) : 1.0f;
                          engine::Color faded = look;
                          faded.a = look.a * (1.0f - std::clamp(fade, 0.0f, 1.0f));
                          shown->SetColor(faded);
                        })
      .SetEase(engine::Ease::Linear)
      .SetId(this)
      .OnComplete([this, self, object] {
        // Tested before DestroyAnnouncer, since the captured this may be used only while the
        // manager exists.
        if (self.expired()) return;
        if (auto alive = object.lock()) DestroyAnnouncer(alive.get());
      });
  shown_.push_back(std::move(announcer));
}

void RewardAnnouncersManager::DestroyAnnouncer(const engine::GameObject* object) {
  auto found = std::find_if(shown_.begin(), shown_.end(),
                            [object](const Announcer& each) { return each.object.get() == object; });
  if (found == shown_.end()) return;
  // The object may already have been destroyed elsewhere; its entry is still erased.
  if (!found->object->IsDestroyed()) engine::Destroy(*found->object);
  shown_.erase(found);
}

void RewardAnnouncersManager::Deinitialize() {
  engine::Tweens::Kill(this);
  for (const auto& announcer : shown_)
    if (announcer.object && !announcer.object->IsDestroyed()) engine::Destroy(*announcer.object);
  shown_.clear();
  container_ = nullptr;
}

// In order of announcement. The pointers are borrowed from shown_, so do not keep them beyond the
// life of their text.
std::vector<const engine::TextRenderer*> RewardAnnouncersManager::ShownTexts() const {
  std::vector<const engine::TextRenderer*> texts;
  for (const auto& announcer : shown_) texts.push_back(announcer.text.get());
  return texts;
}

void RewardAnnouncersManager::Describe(engine::ComponentType<RewardAnnouncersManager>& type) {
  type.Field("font", &RewardAnnouncersManager::font)
      .Field("fontSize", &RewardAnnouncersManager::fontSize)
      .Field("size", &RewardAnnouncersManager::size)
      .Field("color", &RewardAnnouncersManager::color)
      .Field("sortingOrder", &RewardAnnouncersManager::sortingOrder)
      .Field("rise", &RewardAnnouncersManager::rise)
      .Field("duration", &RewardAnnouncersManager::duration)
      .Field("fadeDelay", &RewardAnnouncersManager::fadeDelay);
}

}  // namespace quillmoor::level
