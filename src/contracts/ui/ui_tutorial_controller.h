#pragma once
// What a screen receives to take part in a menu tutorial: a controller it reports its triggers
// and its showing to, and that tells whether a tutorial is still pending on it. A screen without
// tutorial settings runs with EmptyUiController: nothing pending, triggers ignored. The menu
// tutorials implement the controller. Main thread only.

#include <memory>
#include <string>

namespace quillmoor::engine {
class GameObject;
class Transform;
}  // namespace quillmoor::engine

namespace quillmoor::ui {

// Where a tutorial part instantiates its template (a hint over a panel, say).
struct TutorialInstantiateSettings {
  engine::Transform* Transform = nullptr;
  std::shared_ptr<engine::GameObject> TutorialTemplate;
};

class IUiTutorialController {
 public:
  virtual ~IUiTutorialController() = default;
  // False while a tutorial part still waits on this screen.
  virtual bool NoTutorialsLeft() const = 0;
  virtual void Trigger(const std::string& uiElementAlias) = 0;
  // The screen has started showing: a pending part starts here.
  virtual void OnShow() = 0;
  virtual void SetInstantiateSettings(const std::string& partId, TutorialInstantiateSettings settings) = 0;
};

class ITutorialSettings {
 public:
  virtual ~ITutorialSettings() = default;
  virtual std::shared_ptr<IUiTutorialController> UiTutorialController() const = 0;
};

class EmptyUiController final : public IUiTutorialController {
 public:
  bool NoTutorialsLeft() const override { return true; }
  void Trigger(const std::string&) override {}
  void OnShow() override {}
  void SetInstantiateSettings(const std::string&, TutorialInstantiateSettings) override {}
};

class UiTutorialControllerInitializer {
 public:
  // The settings' controller, or an empty one: never null.
  static std::shared_ptr<IUiTutorialController> Initialize(const std::shared_ptr<ITutorialSettings>& settings) {
    auto controller = settings ? settings->UiTutorialController() : nullptr;
    return controller ? controller : std::make_shared<EmptyUiController>();
  }
};

}  // namespace quillmoor::ui
