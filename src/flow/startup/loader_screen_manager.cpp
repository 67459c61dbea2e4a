/*
 * Progress is recomputed from the stored flags, counts and weights on each change instead of being
 * added up, so the start, the queue steps and the completion may arrive in any order.
 * UpdateProgress combines them and passes the result through SetProgressValue to the view and the
 * listeners. Hiding takes a detour: Hide asks the view, whose event comes back to
 * HandleLoaderHidden, which raises OnHidden and destroys the object. The followed queue is a raw
 * pointer, so it must outlive the subscription or be unsubscribed first.
 */
#include "flow/startup/loader_screen_manager.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "framework/startup/initialization_queue.h"

namespace quillmoor::flow {

void LoaderScreenManager::Describe(engine::ComponentType<LoaderScreenManager>& type) {
  type.Field("startProgressWeight", &LoaderScreenManager::start_progress_weight_)
      .Field("initQueueProgressWeight", &LoaderScreenManager::init_queue_progress_weight_)
      .Field("initQueueCurve", &LoaderScreenManager::init_queue_curve_)
      .Field("completeProgressWeight", &LoaderScreenManager::complete_progress_weight_);
}

void LoaderScreenManager::Register() {
  engine::ComponentRegistry::Register<LoaderScreenManager>("LoaderScreenManager");
}

void LoaderScreenManager::Awake() {
  // A view set before Awake is kept; the search below the object runs only when there is none.
  if (!view_) SetView(GetComponentInChildren<ILoaderScreenView>(true));
  if (view_) view_->Show();
  UpdateProgress();
}

void LoaderScreenManager::OnDestroy() {
  DetachView();
  if (followed_queue_ != nullptr) UnsubscribeFromInitQueue(*followed_queue_);
}

void LoaderScreenManager::SetView(std::shared_ptr<ILoaderScreenView> view) {
  // The handler captures this, so the old view must lose it before it is replaced; otherwise its
  // hide would still end this manager.
  DetachView();
  view_ = std::move(view);
  if (view_) view_hide_handler_ = view_->OnLoaderHide().Add([this] { HandleLoaderHidden(); });
}

void LoaderScreenManager::DetachView() {
  if (view_ && view_hide_handler_ != 0) view_->OnLoaderHide().Remove(view_hide_handler_);
  view_hide_handler_ = 0;
}

void LoaderScreenManager::SetWeights(float start, float initQueue, float complete) {
  start_progress_weight_ = start;
  init_queue_progress_weight_ = initQueue;
  complete_progress_weight_ = complete;
  UpdateProgress();
}

void LoaderScreenManager::StartLoad() {
  load_started_ = true;
  UpdateProgress();
}

void LoaderScreenManager::CompleteLoad() {
  load_complete_ = true;
  UpdateProgress();
}

void LoaderScreenManager::SetInitQueueSize(int size) {
  // Negative sizes become 0, the one value UpdateProgress tests before it divides.
  init_queue_size_ = std::max(size, 0);
  UpdateProgress();
}

void LoaderScreenManager::SetProgressValue(float value) {
  progress_ = value;
  if (view_) view_->SetProgressValue(value);
  OnProgressChanged.Invoke(value);
}

void LoaderScreenManager::Hide() {
  if (hidden_) return;
  if (view_) {
    view_->Hide();
  } else {
    HandleLoaderHidden();
  }
}

void LoaderScreenManager::SubscribeOnInitQueue(framework::InitializationQueue& queue) {
  if (followed_queue_ != nullptr) UnsubscribeFromInitQueue(*followed_queue_);
  followed_queue_ = &queue;
  queue_handler_ = queue.AddOnServicePostInit([this] {
    ++init_queue_progress_;
    UpdateProgress();
  });
}

void LoaderScreenManager::UnsubscribeFromInitQueue(framework::InitializationQueue& queue) {
  // A queue that is not the followed one is ignored, because queue_handler_ belongs to the
  // followed queue alone.
  if (followed_queue_ != &queue) return;
  queue.RemoveOnServicePostInit(queue_handler_);
  followed_queue_ = nullptr;
  queue_handler_ = 0;
}

// Linear interpolation between neighbouring keys, flat outside the first and last. With keys (0,
// 0), (0.5, 0.8), (1, 1) and t = 0.75 the second segment applies: 0.8 + 0.2 * 0.25 / 0.5 = 0.9.
float LoaderScreenManager::EvaluateCurve(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  const auto& keys = init_queue_curve_;
  if (keys.empty()) return t;
  if (t <= keys.front().x) return keys.front().y;
  if (t >= keys.back().x) return keys.back().y;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].x) continue;
    const float span = keys[i].x - keys[i - 1].x;
    if (span <= 0.0f) return keys[i].y;
    return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * (t - keys[i - 1].x) / span;
  }
  return keys.back().y;
}

// With all weights 1, no curve, a queue of 4 with 2 services done and the load started but not
// complete, the value is (0.5 + 1 + 0) / 3 = 0.5.
void LoaderScreenManager::UpdateProgress() {
  // An empty queue adds nothing rather than dividing by zero.
  const float queueShare =
      init_queue_size_ == 0
          ? 0.0f
          : EvaluateCurve(static_cast<float>(init_queue_progress_) / static_cast<float>(init_queue_size_)) *
                init_queue_progress_weight_;
  const float total = TotalWeight();
  const float value = total > 0.0f ? (queueShare + LoadStartProgress() + LoadCompleteProgress()) / total : 0.0f;
  SetProgressValue(value);
}

void LoaderScreenManager::HandleLoaderHidden() {
  // A repeated hide event must not raise OnHidden or destroy the object a second time.
  if (hidden_) return;
  hidden_ = true;
  OnHidden.Invoke(*this);
  // Comes last, so the OnHidden listeners are still handed an object that has not been destroyed.
  if (auto* object = TryGetGameObject()) engine::Destroy(*object);
}

}  // namespace quillmoor::flow
