#pragma once
// Stand-in for the platform's activity visibility callback: true when the application went to
// the background, false when it came back. The application's focus and pause handlers raise it
// on the main thread (RaiseEnteredBackground); tests raise it directly.

#include "framework/events/multicast_event.h"

namespace quillmoor::framework {

class RyApplicationStateRegister {
 public:
  static framework::MulticastEvent<bool>& OnApplicationEnteredBackground() {
    static framework::MulticastEvent<bool> event;
    return event;
  }
  static void RaiseEnteredBackground(bool isInBackground) { OnApplicationEnteredBackground().Invoke(isInBackground); }
  // Raised by the entry component when the application gains or loses focus, before it flushes
  // the saved state on a loss: what a handler writes then reaches the device with that flush.
  static framework::MulticastEvent<bool>& OnApplicationFocusChanged() {
    static framework::MulticastEvent<bool> event;
    return event;
  }
  static void RaiseFocusChanged(bool focused) { OnApplicationFocusChanged().Invoke(focused); }
};

}  // namespace quillmoor::framework
