#pragma once
// Floating "+N" texts of soft currency gained on the battlefield (resource boxes, animals). Each
// Announce shows the text at a world point under the announce container, at the UnderUi anchor's
// depth when a battle's anchors are active (else at the container's), lets it rise and fade, then
// destroys it. Main thread only.
//
// Template type "RewardAnnouncersManager", fields: "font", "fontSize", "size", "color",
// "sortingOrder", "rise" (world units), "duration" (seconds), "fadeDelay" (seconds).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {
class GameObject;
class TextRenderer;
class Transform;
}  // namespace quillmoor::engine

namespace quillmoor::level {

class RewardAnnouncersManager : public engine::Component {
 public:
  std::string font = "DejaVuSans-Bold";
  int fontSize = 48;
  float size = 0.7f;
  engine::Color color{0.55f, 1.0f, 0.45f, 1.0f};
  int sortingOrder = 60;
  float rise = 2.0f;
  float duration = 1.2f;
  float fadeDelay = 0.6f;

  RewardAnnouncersManager();
  ~RewardAnnouncersManager() override;

  // Texts are made under `announceContainer` (borrowed; null: under the manager's own object).
  void Initialize(engine::Transform* announceContainer);
  void Deinitialize();
  // "+" and the amount.
  static std::string FormatValue(int amount);
  void Announce(int amount, engine::Vector2 position);

  std::vector<const engine::TextRenderer*> ShownTexts() const;

  static void Describe(engine::ComponentType<RewardAnnouncersManager>& type);

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  struct Announcer {
    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<engine::TextRenderer> text;
  };
  engine::Transform& Container() const;
  void DestroyAnnouncer(const engine::GameObject* object);

  engine::Transform* container_ = nullptr;
  std::vector<Announcer> shown_;
};

}  // namespace quillmoor::level
