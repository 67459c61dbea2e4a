#pragma once
// The first scene's loader: turns the start-up into one progress value (a start share, a share
// for the services of the start-up queue bent by a curve, and a completion share) and hands it to
// its view. The view is the first component on the manager's object or below it that implements
// ILoaderScreenView; without one the value is still kept and raised (OnProgressChanged) and a
// hide completes at once. Once hidden, the manager destroys its own object. Main thread.

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/vector.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::framework {
class InitializationQueue;
}

namespace quillmoor::flow {

// What the loader screen view offers its manager.
class ILoaderScreenView {
 public:
  virtual ~ILoaderScreenView() = default;
  virtual void Show() = 0;
  // Fades out, then raises OnLoaderHide.
  virtual void Hide() = 0;
  virtual void SetProgressValue(float value) = 0;
  virtual framework::MulticastEvent<>& OnLoaderHide() = 0;
};

class LoaderScreenManager : public engine::Component {
 public:
  static void Describe(engine::ComponentType<LoaderScreenManager>& type);
  static void Register();

  void StartLoad();
  void CompleteLoad();
  // Passes a value straight to the view.
  void SetProgressValue(float value);
  void Hide();
  // Follows the queue's finished services, one step each.
  void SubscribeOnInitQueue(framework::InitializationQueue& queue);
  void UnsubscribeFromInitQueue(framework::InitializationQueue& queue);

  int InitQueueSize() const noexcept { return init_queue_size_; }
  void SetInitQueueSize(int size);
  int InitQueueProgress() const noexcept { return init_queue_progress_; }
  float LoadStartProgress() const noexcept { return load_started_ ? start_progress_weight_ : 0.0f; }
  float LoadCompleteProgress() const noexcept { return load_complete_ ? complete_progress_weight_ : 0.0f; }
  float TotalWeight() const noexcept {
    return start_progress_weight_ + init_queue_progress_weight_ + complete_progress_weight_;
  }
  // The last value handed to the view, 0 … 1.
  float Progress() const noexcept { return progress_; }

  // Curve keys (time, value) in ascending time; none means the identity.
  void SetInitQueueCurve(std::vector<engine::Vector2> keys) { init_queue_curve_ = std::move(keys); }
  void SetWeights(float start, float initQueue, float complete);
  void SetView(std::shared_ptr<ILoaderScreenView> view);

  framework::MulticastEvent<LoaderScreenManager&> OnHidden;
  framework::MulticastEvent<float> OnProgressChanged;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  float EvaluateCurve(float t) const;
  void UpdateProgress();
  void HandleLoaderHidden();
  void DetachView();

  float start_progress_weight_ = 1.0f;
  float init_queue_progress_weight_ = 1.0f;
  std::vector<engine::Vector2> init_queue_curve_;
  float complete_progress_weight_ = 1.0f;

  bool load_started_ = false;
  bool load_complete_ = false;
  int init_queue_progress_ = 0;
  int init_queue_size_ = 0;
  float progress_ = 0.0f;
  bool hidden_ = false;

  std::shared_ptr<ILoaderScreenView> view_;
  int view_hide_handler_ = 0;
  framework::InitializationQueue* followed_queue_ = nullptr;
  int queue_handler_ = 0;
};

}  // namespace quillmoor::flow
