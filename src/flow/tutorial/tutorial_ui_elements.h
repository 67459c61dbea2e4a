#pragma once
// The pieces of UI the introduction tutorial reaches by alias, and the three highlight objects it
// draws over one of them.
//
// A tutorial UI element registers with the tutorial service under its alias when it awakes and
// unregisters when it is destroyed (active or not in between); Show and Hide only change what is
// seen. A lockable element raises a canvas above the lock wall while its element is highlighted
// with a lock: with the service's order S the wall sorts at S and the element's canvas at S + 2.
//
// Scene types: "SimpleTutorialUiElement" ("uiElementAlias", "target" object),
// "CanvasGroupTutorialUiElement" ("uiElementAlias", "target" canvas group),
// "TriggerTutorialUiElement" (also "trigger": a component taking pointer events),
// "UiTutorialUiElement" ("uiElementAlias"); all take "highlightEffects" (particle systems) and
// "lockableElement". "TutorialLockableElementWithAutoCanvas" ("canvas"),
// "TutorialLockableElementWithMutableCanvas"; "TutorialLockWall" ("canvas"), "TutorialHand"
// ("skeletonGraphic": the hand's skeleton drawn in its canvas), "TutorialText" ("textContainer", "text", "height").

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_id.h"
#include "engine/scene/component.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::engine {
class Canvas;
class CanvasGroup;
class ParticleSystem;
class SkeletonGraphic;
class Text;
class Transform;
class RectTransform;
class GraphicRaycaster;
class Behaviour;
template <class T>
class ComponentType;
}  // namespace quillmoor::engine

namespace quillmoor::flow {

class ITutorialService;
class TutorialUiElementBase;

// Raised by the service when an element registers or unregisters.
class TutorialGameEvents {
 public:
  foundation::CallbackList<const std::string&, TutorialUiElementBase&> OnUiElementRegistered;
  foundation::CallbackList<const std::string&, TutorialUiElementBase&> OnUiElementUnregistered;
};

class ICanvasMutable {
 public:
  virtual ~ICanvasMutable() = default;
  virtual void SetCanvas(const std::shared_ptr<engine::Canvas>& canvas) = 0;
};

class AbstractTutorialLockableElement : public engine::Component {
 public:
  virtual engine::Canvas* TargetCanvas() const = 0;
  // The target canvas sorts on its own at that order.
  void Lock(int sortingOrder);
  void Unlock();
};

class TutorialLockableElementWithAutoCanvas final : public AbstractTutorialLockableElement {
 public:
  static void Describe(engine::ComponentType<TutorialLockableElementWithAutoCanvas>& type);
  // The set canvas, else the canvas of its own object.
  engine::Canvas* TargetCanvas() const override;

 private:
  engine::Handle<engine::Canvas> canvas_;
};

class TutorialLockableElementWithMutableCanvas final : public AbstractTutorialLockableElement, public ICanvasMutable {
 public:
  static void Describe(engine::ComponentType<TutorialLockableElementWithMutableCanvas>&) {}
  engine::Canvas* TargetCanvas() const override;
  void SetCanvas(const std::shared_ptr<engine::Canvas>& canvas) override;

 private:
  engine::Handle<engine::Canvas> canvas_;
};

class TutorialUiElementBase : public engine::Component {
 public:
  virtual std::string UiElementAlias() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Initialize() {}
  virtual void Deinitialize() {}

  // Activates the element's object and plays its effects; with `shouldLock` and a lockable element
  // the lockable canvas sorts at `sortingOrder` + 1 and the answer is true.
  bool Highlight(bool shouldLock, int sortingOrder);
  void ResetHighlight();
  AbstractTutorialLockableElement* LockableElement() const;
  void SetLockableElement(const std::shared_ptr<AbstractTutorialLockableElement>& element);

  // The service elements register with (null: the services'); tests set their own.
  static void UseTutorialService(std::shared_ptr<ITutorialService> service);

 protected:
  template <class T>
  static void DescribeBase(engine::ComponentType<T>& type);
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static std::shared_ptr<ITutorialService> Service();
  void StopEffects();

  std::vector<engine::Handle<engine::ParticleSystem>> highlight_effects_;
  engine::Handle<AbstractTutorialLockableElement> lockable_element_;
  std::string registered_alias_;
  bool registered_ = false;
};

class SimpleTutorialUiElement final : public TutorialUiElementBase {
 public:
  static void Describe(engine::ComponentType<SimpleTutorialUiElement>& type);
  std::string UiElementAlias() const override { return ui_element_alias_; }
  void Show() override;
  void Hide() override;
  void Setup(std::string alias, const std::shared_ptr<engine::GameObject>& target);

 private:
  std::string ui_element_alias_;
  engine::Handle<engine::GameObject> target_;
};

class CanvasGroupTutorialUiElement : public TutorialUiElementBase {
 public:
  static void Describe(engine::ComponentType<CanvasGroupTutorialUiElement>& type);
  std::string UiElementAlias() const override { return ui_element_alias_; }
  // Alpha 1, interactable, blocks input.
  void Show() override;
  // Alpha 0, not interactable, lets input through.
  void Hide() override;
  void Setup(std::string alias, const std::shared_ptr<engine::CanvasGroup>& target);

 protected:
  template <class T>
  static void DescribeCanvasGroup(engine::ComponentType<T>& type);

 private:
  std::string ui_element_alias_;
  engine::Handle<engine::CanvasGroup> target_;
};

// A held control (a joystick, the fire button): hiding it releases it first.
class TriggerTutorialUiElement final : public CanvasGroupTutorialUiElement {
 public:
  static void Describe(engine::ComponentType<TriggerTutorialUiElement>& type);
  void Show() override;
  // A pointer-up without event data to the trigger, the trigger disabled, then the canvas-group hide.
  void Hide() override;
  void SetTrigger(const std::shared_ptr<engine::Component>& trigger);

 private:
  engine::Handle<engine::Component> trigger_;
};

// Placed inside an instantiated menu tutorial template: its parent is what it shows, hides and
// raises, given a canvas of its own for the time it is registered when it has none.
class UiTutorialUiElement final : public TutorialUiElementBase {
 public:
  static void Describe(engine::ComponentType<UiTutorialUiElement>& type);
  static const std::vector<std::string>& AllElementAliases();
  std::string UiElementAlias() const override { return ui_element_alias_; }
  void Show() override;
  void Hide() override;
  void Initialize() override;
  void Deinitialize() override;
  engine::GameObject* Target() const { return target_.Get(); }

 private:
  std::string ui_element_alias_;
  engine::Handle<engine::GameObject> target_;
  engine::Handle<engine::Canvas> canvas_;
  engine::Handle<engine::Component> graphic_raycaster_;
  bool should_remove_canvas_on_hide_ = false;
};

class TutorialLockWall final : public engine::Component {
 public:
  static void Describe(engine::ComponentType<TutorialLockWall>& type);
  // Active, stretched over `parent`, its canvas sorting on its own at the order.
  void Show(int sortingOrder, engine::Transform* parent);
  void Hide();
  engine::Canvas* GetCanvas() const;

 private:
  engine::Handle<engine::Canvas> canvas_;
};

class TutorialHand final : public engine::Component {
 public:
  static void Describe(engine::ComponentType<TutorialHand>& type);
  // Active under `parent` at the corrections; the X scale's size kept, its sign negative when
  // reversed; then the animation on track 0, looping.
  void Show(engine::Transform& parent, engine::Vector2 positionCorrection, float angleCorrection,
            engine::Vector2 scaleCorrection, const std::string& animationName, bool isReversed);
  void Hide();
  const std::string& PlayingAnimation() const noexcept { return playing_; }
  // The set graphic, else its object's; null without one.
  engine::SkeletonGraphic* Graphic() const;

 private:
  engine::Handle<engine::SkeletonGraphic> skeleton_;
  std::string playing_;
};

class TutorialText final : public engine::Component {
 public:
  static void Describe(engine::ComponentType<TutorialText>& type);
  // The height stays the template's ("height"; its first placement as a root canvas resized its rect).
  void Show(engine::Transform& parent, engine::Vector2 position, const std::string& tutorialText, float width);
  void Hide();

 private:
  float template_height_ = 0.0f;
  engine::Handle<engine::RectTransform> text_container_;
  engine::Handle<engine::Text> text_;
};

void RegisterTutorialUiComponents();

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::TutorialUiElementBase, "Quillmoor.Flow", "TutorialUiElementBase");
QM_REGISTER_TYPE(quillmoor::flow::AbstractTutorialLockableElement, "Quillmoor.Flow", "AbstractTutorialLockableElement");
QM_REGISTER_TYPE(quillmoor::flow::TutorialLockableElementWithAutoCanvas, "Quillmoor.Flow",
                 "TutorialLockableElementWithAutoCanvas");
QM_REGISTER_TYPE(quillmoor::flow::TutorialLockableElementWithMutableCanvas, "Quillmoor.Flow",
                 "TutorialLockableElementWithMutableCanvas");
QM_REGISTER_TYPE(quillmoor::flow::SimpleTutorialUiElement, "Quillmoor.Flow", "SimpleTutorialUiElement");
QM_REGISTER_TYPE(quillmoor::flow::CanvasGroupTutorialUiElement, "Quillmoor.Flow", "CanvasGroupTutorialUiElement");
QM_REGISTER_TYPE(quillmoor::flow::TriggerTutorialUiElement, "Quillmoor.Flow", "TriggerTutorialUiElement");
QM_REGISTER_TYPE(quillmoor::flow::UiTutorialUiElement, "Quillmoor.Flow", "UiTutorialUiElement");
QM_REGISTER_TYPE(quillmoor::flow::TutorialLockWall, "Quillmoor.Flow", "TutorialLockWall");
QM_REGISTER_TYPE(quillmoor::flow::TutorialHand, "Quillmoor.Flow", "TutorialHand");
QM_REGISTER_TYPE(quillmoor::flow::TutorialText, "Quillmoor.Flow", "TutorialText");
