/*
 * Senders call a Request method on IFeedbackEvents, and FeedbackEvents raises the matching event
 * with the arguments unchanged. Code that only listens can be given IReadOnlyFeedbackEvents, which
 * has the subscriptions but no Request methods. One macro list of events feeds the declarations,
 * the definitions and the listener lists, and is undefined again at the end.
 */
#pragma once
// The battle feedback hub: camera shakes, the fatality zoom and announcer sounds that weapons and
// vehicles ask for; the battle camera and the audio announcer listen.

#include <functional>
#include <string>

#include "foundation/flow/event_hub.h"

namespace quillmoor::level {

// A new event needs an entry here plus a Request method in IFeedbackEvents and its override in
// FeedbackEvents; the name given here also forms the on_..._ member that the override raises.
#define QM_FEEDBACK_EVENTS(X)            \
  X(CameraShakeRequested, float)         \
  X(VerticalCameraShakeRequested, float) \
  X(CameraFatalityZoomRequested)         \
  X(AudioAnnounceRequested, const std::string&)

class IReadOnlyFeedbackEvents {
 public:
  virtual ~IReadOnlyFeedbackEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_FEEDBACK_EVENTS)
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

  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_FEEDBACK_EVENTS)

  void RequestCameraShake(float strengthMultiplier) override { on_CameraShakeRequested_.Raise(strengthMultiplier); }
  void RequestVerticalCameraShake(float strengthMultiplier) override {
    on_VerticalCameraShakeRequested_.Raise(strengthMultiplier);
  }
  void RequestCameraFatalityZoom() override { on_CameraFatalityZoomRequested_.Raise(); }
  // Listeners get a reference to the sender's string and must copy it to use it later.
  void RequestAudioAnnounce(const std::string& soundId) override { on_AudioAnnounceRequested_.Raise(soundId); }

 private:
  QM_HUB_DEFINE_LISTS(QM_FEEDBACK_EVENTS)
};

}  // namespace quillmoor::level

#undef QM_FEEDBACK_EVENTS
