#pragma once
// The battle feedback hub: camera shakes, the fatality zoom and announcer sounds that weapons and
// vehicles ask for; the battle camera and the audio announcer listen.

#include <functional>
#include <string>

#include "foundation/flow/callback_list.h"

namespace quillmoor::level {

#define QM_FEEDBACK_EVENTS(X)            \
  X(CameraShakeRequested, float)         \
  X(VerticalCameraShakeRequested, float) \
  X(CameraFatalityZoomRequested)         \
  X(AudioAnnounceRequested, const std::string&)

class IReadOnlyFeedbackEvents {
 public:
  virtual ~IReadOnlyFeedbackEvents() = default;
#define QM_DECLARE_SUBSCRIBE(name, ...)                                         \
  virtual int SubscribeOn##name(std::function<void(__VA_ARGS__)> callback) = 0; \
  virtual void UnsubscribeOn##name(int token) = 0;
  QM_FEEDBACK_EVENTS(QM_DECLARE_SUBSCRIBE)
#undef QM_DECLARE_SUBSCRIBE
};

class IFeedbackEvents : public IReadOnlyFeedbackEvents {
 public:
  virtual void RequestCameraShake(float strengthMultiplier) = 0;
  virtual void RequestVerticalCameraShake(float strengthMultiplier) = 0;
  virtual void RequestCameraFatalityZoom() = 0;
  virtual void RequestAudioAnnounce(const std::string& soundId) = 0;
};

class FeedbackEvents final : public IFeedbackEvents {
 public:
  FeedbackEvents() = default;
  FeedbackEvents(const FeedbackEvents&) = delete;
  FeedbackEvents& operator=(const FeedbackEvents&) = delete;

#define QM_DEFINE_SUBSCRIBE(name, ...)                                              \
  int SubscribeOn##name(std::function<void(__VA_ARGS__)> callback) override {       \
    return on_##name##_.Subscribe(std::move(callback));                             \
  }                                                                                 \
  void UnsubscribeOn##name(int token) override { on_##name##_.Unsubscribe(token); } \
  std::size_t On##name##Count() const { return on_##name##_.Count(); }
  QM_FEEDBACK_EVENTS(QM_DEFINE_SUBSCRIBE)
#undef QM_DEFINE_SUBSCRIBE

  void RequestCameraShake(float strengthMultiplier) override { on_CameraShakeRequested_.Raise(strengthMultiplier); }
  void RequestVerticalCameraShake(float strengthMultiplier) override {
    on_VerticalCameraShakeRequested_.Raise(strengthMultiplier);
  }
  void RequestCameraFatalityZoom() override { on_CameraFatalityZoomRequested_.Raise(); }
  void RequestAudioAnnounce(const std::string& soundId) override { on_AudioAnnounceRequested_.Raise(soundId); }

 private:
#define QM_DEFINE_LIST(name, ...) foundation::CallbackList<__VA_ARGS__> on_##name##_;
  QM_FEEDBACK_EVENTS(QM_DEFINE_LIST)
#undef QM_DEFINE_LIST
};

}  // namespace quillmoor::level

#undef QM_FEEDBACK_EVENTS
