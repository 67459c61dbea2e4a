#pragma once
// Stand-in for the network reachability service: the desktop reports Wi-Fi until told
// otherwise. SetStatus raises NetworkReachabilityStatusChanged on the calling thread, only when
// the status differs from the last one (as the native callback does).

#include <atomic>

#include "framework/events/multicast_event.h"

namespace quillmoor::framework {

enum class NetworkReachability { NotReachable = 0, ReachableViaWwan = 1, ReachableViaWiFi = 2 };

class ReachabilityHandler {
 public:
  static ReachabilityHandler& Instance() {
    static ReachabilityHandler instance;
    return instance;
  }
  framework::MulticastEvent<NetworkReachability> NetworkReachabilityStatusChanged;

  NetworkReachability Status() const noexcept { return status_.load(); }
  void SetStatus(NetworkReachability status) {
    if (status_.exchange(status) != status) NetworkReachabilityStatusChanged.Invoke(status);
  }

 private:
  std::atomic<NetworkReachability> status_{NetworkReachability::ReachableViaWiFi};
};

}  // namespace quillmoor::framework
