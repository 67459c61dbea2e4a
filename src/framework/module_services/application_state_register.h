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
};

}  // namespace quillmoor::framework
