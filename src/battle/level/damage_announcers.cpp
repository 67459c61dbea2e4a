/*
 * Each damage number is a text object driven by three tweens and reused through a pool. Announce
 * takes an object from the pool or creates one, resets its look, starts the move, tilt and colour
 * tweens and puts it in shown_. The completion callbacks count down, and the last one has Recycle
 * move the object to pooled_. Between calls last_angle_ keeps the previous direction, from which
 * the next one is drawn. Deinitialize ends the tweens before freeing what they point at;
 * Initialize and OnDestroy both go through it.
 */
#include "battle/level/damage_announcers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/level/anchors.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "foundation/effects/color_changer.h"

namespace quillmoor::level {

// The float is widened without loss, so a tie is seen as exactly 0.5. Working from the floor also
// covers negative values: -2.5 has floor -3 and rest 0.5, -3 is odd, so the result is -2.
long long RoundHalfToEven(float value) {
  const double v = static_cast<double>(value);
  const double floor = std::floor(v);
  const double rest = v - floor;
  if (rest > 0.5) return static_cast<long long>(floor) + 1;
  if (rest < 0.5) return static_cast<long long>(floor);
  const auto low = static_cast<long long>(floor);
  return low % 2 == 0 ? low : low + 1;
}

DamageAnnouncersManager::DamageAnnouncersManager() = default;
DamageAnnouncersManager::~DamageAnnouncersManager() = default;

// Clearing first matters because a pooled object stays under the container it was created in; kept
// across a change of container, it would show up under the old one.
void DamageAnnouncersManager::Initialize(engine::Transform* announceContainer) {
  Deinitialize();
  container_ = announceContainer;
}

engine::Transform& DamageAnnouncersManager::Container() const {
  return container_ != nullptr ? *container_ : GetTransform();
}

std::string DamageAnnouncersManager::FormatValue(float damage) const {
  return engine::Format(textFormat, RoundHalfToEven(damage));
}

float DamageAnnouncersManager::GetRandomMoveAngle(std::optional<float> lastAngle, float baseAngle, float randomRange) {
  const float half = randomRange / 2.0f;
  if (!lastAngle) return baseAngle + engine::Random::Range(-half, half);
  // Example with base 90 and range 90: a last angle of 120 gives offset 30, a draw of 0.5 adds 45,
  // and 75 is past the half range of 45, so 90 comes off and the result is 75. One subtraction is
  // enough, since an offset of at most half the range grows by no more than 0.8 of it.
  float offset = (*lastAngle - baseAngle) + engine::Random::Range(0.2f, 0.8f) * randomRange;
  if (offset > half) offset -= 2.0f * half;
  return baseAngle + offset;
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

void DamageAnnouncersManager::Announce(float damage, engine::Vector2 position) {
  if (foundation::OverrideDevContentProperties::IsInGameDamageAnnouncersDisabled()) return;
  auto announcer = TakeAnnouncer();
  engine::TextRenderer& text = *announcer->text;
  // A reused object still carries the end colour and upright rotation of its last run, so the
  // whole look is set again, which also picks up fields changed since.
  text.SetText(FormatValue(damage));
  text.SetFont(font);
  text.SetFontSize(fontSize);
  text.SetSize(size);
  text.SetColor(colorStartValue);
  text.SetSortingOrder(sortingOrder);
  const AnchorsContainer* anchors = AnchorsContainer::Instance();
  const float z = anchors != nullptr && anchors->Contains(AnchorType::UnderUi)
                      ? anchors->GetPositionZ(AnchorType::UnderUi)
                      : Container().GetPosition().z;
  const engine::Vector3 start{position.x, position.y, z};
  const float tilt =
      rotationStartBaseAngle + engine::Random::Range(-rotationStartRandomRange / 2.0f, rotationStartRandomRange / 2.0f);
  engine::Transform& transform = announcer->object->GetTransform();
  transform.SetPositionAndRotation(start, tilt);
  announcer->object->SetActive(true);

  const float angle = GetRandomMoveAngle(last_angle_, moveAngleStartBaseAngle, moveAngleStartRandomRange);
  last_angle_ = angle;
  // Degrees count from the x axis: 90 with a distance of 25 travels (0, 25), 45 travels about
  // (17.7, 17.7).
  const float radians = angle * std::numbers::pi_v<float> / 180.0f;
  const engine::Vector2 travel{moveDistance * std::cos(radians), moveDistance * std::sin(radians)};

  // Three tweens keyed to the manager; the last to end hides the number. The weak handle guards a
  // manager destroyed while they run.
  Announcer* shown = announcer.get();
  // Must equal the number of tweens below that end in finished: with a higher count the number
  // would never be recycled, with a lower one it would be hidden while a tween still runs on it.
  shown->running = 3;
  const std::weak_ptr<engine::Object> self = weak_from_this();
  auto finished = [this, shown, self] {
    if (self.expired()) return;
    if (--shown->running == 0) Recycle(shown);
  };
  engine::Tweens::Float(0.0f, 1.0f, moveTweenSettings.Duration(),
                        [shown, self, start, travel](float t) {
                          if (self.expired()) return;
                          shown->object->GetTransform().SetPosition(
                              {start.x + travel.x * t, start.y + travel.y * t, start.z});
                        })
      .SetAs(moveTweenSettings.Parameters())
      .SetId(this)
      .OnComplete(finished);
  engine::Tweens::Float(tilt, 0.0f, rotationTweenSettings.Duration(),
                        [shown, self](float degrees) {
                          if (!self.expired()) shown->object->GetTransform().SetRotation(degrees);
                        })
      .SetAs(rotationTweenSettings.Parameters())
      .SetId(this)
      .OnComplete(finished);
  const engine::Color from = colorStartValue, to = colorEndValue;
  engine::Tweens::Float(0.0f, 1.0f, colorTweenSettings.Duration(),
                        [shown, self, from, to](float t) {
                          if (self.expired()) return;
                          shown->text->SetColor({from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                                                 from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t});
                        })
      .SetAs(colorTweenSettings.Parameters())
      .SetId(this)
      .OnComplete(finished);
  // Moving the unique_ptr leaves the Announcer itself in place, so the raw pointer held by the
  // callbacks stays valid, here and on the later move to the pool.
  shown_.push_back(std::move(announcer));
}

void DamageAnnouncersManager::Recycle(Announcer* announcer) {
  auto found =
      std::find_if(shown_.begin(), shown_.end(), [announcer](const auto& each) { return each.get() == announcer; });
  if (found == shown_.end()) return;
  announcer->running = 0;
  announcer->object->SetActive(false);
  pooled_.push_back(std::move(*found));
  // Erasing in place keeps shown_ in order of announcement, which ShownTexts relies on.
  shown_.erase(found);
}

void DamageAnnouncersManager::Deinitialize() {
  // The tweens go first: their callbacks hold raw Announcer pointers that clear() below would
  // leave dangling, and the weak handle does not help while the manager itself is alive.
  engine::Tweens::Kill(this);
  for (auto* list : {&shown_, &pooled_}) {
    for (const auto& announcer : *list)
      if (announcer->object && !announcer->object->IsDestroyed()) engine::Destroy(*announcer->object);
    list->clear();
  }
  container_ = nullptr;
  last_angle_.reset();
}

void DamageAnnouncersManager::OnDestroy() { Deinitialize(); }

std::vector<const engine::TextRenderer*> DamageAnnouncersManager::ShownTexts() const {
  std::vector<const engine::TextRenderer*> texts;
  for (const auto& announcer : shown_) texts.push_back(announcer->text.get());
  return texts;
}

// The strings are the field names that templates use, so a member can be renamed freely but a
// string cannot.
void DamageAnnouncersManager::Describe(engine::ComponentType<DamageAnnouncersManager>& type) {
  type.Field("textFormat", &DamageAnnouncersManager::textFormat)
      .Field("font", &DamageAnnouncersManager::font)
      .Field("fontSize", &DamageAnnouncersManager::fontSize)
      .Field("size", &DamageAnnouncersManager::size)
      .Field("sortingOrder", &DamageAnnouncersManager::sortingOrder)
      .Field("colorStartValue", &DamageAnnouncersManager::colorStartValue)
      .Field("colorEndValue", &DamageAnnouncersManager::colorEndValue)
      .Field("colorTweenSettings", &DamageAnnouncersManager::colorTweenSettings)
      .Field("rotationStartRandomRange", &DamageAnnouncersManager::rotationStartRandomRange)
      .Field("rotationStartBaseAngle", &DamageAnnouncersManager::rotationStartBaseAngle)
      .Field("rotationTweenSettings", &DamageAnnouncersManager::rotationTweenSettings)
      .Field("moveAngleStartRandomRange", &DamageAnnouncersManager::moveAngleStartRandomRange)
      .Field("moveAngleStartBaseAngle", &DamageAnnouncersManager::moveAngleStartBaseAngle)
      .Field("moveDistance", &DamageAnnouncersManager::moveDistance)
      .Field("moveTweenSettings", &DamageAnnouncersManager::moveTweenSettings);
}

}  // namespace quillmoor::level
