#pragma once
// Floating damage numbers, one manager on every vehicle. Each Announce shows the damage rounded to
// the nearest integer (halves to even: 12.5 shows "12", 13.5 "14") at a world point under the
// announce container, at the UnderUi anchor's depth while a battle's anchors are active (else at
// the container's). The number starts tilted by a random angle about the view axis, flies off
// `moveDistance` along a random direction, turns upright and fades; once all three tweens end its
// object is hidden and kept for the next number. Consecutive numbers fly off in clearly different
// directions: the next offset from the base angle lies 20 % to 80 % of the range further on,
// wrapped into the range. Nothing shows while the developer switch
// IsInGameDamageAnnouncersDisabled is set. Headless the texts are simply never rasterized.
//
// Template type "DamageAnnouncersManager", fields: "textFormat" ("{0}", {0} the rounded value),
// "font", "fontSize", "size" (world line height), "sortingOrder", "colorStartValue",
// "colorEndValue", "colorTweenSettings", "rotationStartRandomRange" (180), "rotationStartBaseAngle"
// (90), "rotationTweenSettings", "moveAngleStartRandomRange" (90), "moveAngleStartBaseAngle" (90 =
// straight up), "moveDistance" (world units), "moveTweenSettings"; a tween settings value is
// {"delay", "duration", "ease"}. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/components/tween_settings.h"

namespace quillmoor::engine {
class GameObject;
class TextRenderer;
class Transform;
}  // namespace quillmoor::engine

namespace quillmoor::level {

class DamageAnnouncersManager : public engine::Component {
 public:
  std::string textFormat = "{0}";
  std::string font = "DejaVuSans-Bold";
  int fontSize = 48;
  float size = 0.6f;
  int sortingOrder = 60;
  engine::Color colorStartValue{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color colorEndValue{1.0f, 1.0f, 1.0f, 0.0f};
  foundation::TweenSettings colorTweenSettings{0.35f, 0.55f, engine::Ease::Linear};
  float rotationStartRandomRange = 180.0f;
  float rotationStartBaseAngle = 90.0f;
  foundation::TweenSettings rotationTweenSettings{0.0f, 0.45f, engine::Ease::OutQuad};
  float moveAngleStartRandomRange = 90.0f;
  float moveAngleStartBaseAngle = 90.0f;
  float moveDistance = 25.0f;
  foundation::TweenSettings moveTweenSettings{0.0f, 0.9f, engine::Ease::OutQuad};

  DamageAnnouncersManager();
  ~DamageAnnouncersManager() override;

  // Numbers are made under `announceContainer` (borrowed; null: under the manager's own object).
  void Initialize(engine::Transform* announceContainer);
  // Shows `damage` at the world point (x, y).
  void Announce(float damage, engine::Vector2 position);
  // Stops every number and destroys their objects.
  void Deinitialize();

  // The text of a damage: rounded half to even, through textFormat.
  std::string FormatValue(float damage) const;
  // The next move angle in degrees: without a last angle, base ± half the range; with one, the
  // offset from the base moves on by 20 % to 80 % of the range, wrapped into ± half the range.
  static float GetRandomMoveAngle(std::optional<float> lastAngle, float baseAngle, float randomRange);
  std::optional<float> LastAngle() const noexcept { return last_angle_; }

  // The numbers on show, oldest first, and how many hidden ones wait for reuse.
  std::vector<const engine::TextRenderer*> ShownTexts() const;
  int PooledCount() const noexcept { return static_cast<int>(pooled_.size()); }

  static void Describe(engine::ComponentType<DamageAnnouncersManager>& type);

 protected:
  void OnDestroy() override;

 private:
  struct Announcer {
    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<engine::TextRenderer> text;
    int running = 0;  // tweens still to end
  };

  engine::Transform& Container() const;
  std::unique_ptr<Announcer> TakeAnnouncer();
  void Recycle(Announcer* announcer);

  engine::Transform* container_ = nullptr;
  std::optional<float> last_angle_;
  std::vector<std::unique_ptr<Announcer>> shown_;
  std::vector<std::unique_ptr<Announcer>> pooled_;
};

// Rounds to the nearest integer, halves to the even neighbour.
long long RoundHalfToEven(float value);

}  // namespace quillmoor::level
