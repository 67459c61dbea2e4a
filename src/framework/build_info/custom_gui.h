#pragma once
// The debug GUI switch: five quick clicks in a corner of the screen (or four fingers on a
// device, or the right mouse button on a desktop) flip the debug GUI, which then raises
// OnDebugGUI each GUI pass. Builds without debug tools (every build of the game) keep only
// the singleton registration: the component disables and destroys itself at once, so the
// switch never runs and OnDebugGUI is never raised. Main thread only.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_id.h"
#include "framework/build_info/build_info.h"
#include "framework/events/multicast_event.h"
#include "framework/singletons/singleton_behaviour.h"

namespace quillmoor::framework {

class CustomGUI : public SingletonBehaviour<CustomGUI> {
 public:
  static inline MulticastEvent<> OnDebugGUI;
  static inline bool needShowDebugGui = false;
  static inline bool needShowDebugSwitch = false;

  static bool IsDevicePlatform();
  static bool IsSimultaneousTouchesSwitchAvailable();
  static bool IsRightMouseButtonSwitchAvailable();
  // Every slot of clickTimes within the last secondsForClicks of real time.
  bool IsMultipleClicksSwitchAvailable() const;

  // One frame of the switch (Update calls it while the component lives).
  void Tick();
  // The immediate-mode GUI pass: raises OnDebugGUI while the debug GUI is shown.
  void DrawGui() const;

  bool shouldStopTouches = false;
  std::int32_t clicksCount = 5;
  float secondsForClicks = 2.0f;
  engine::Vector2 clicksRectMinRelativePosition{0.0f, 0.9f};
  engine::Vector2 clicksRectMaxRelativePosition{0.1f, 1.0f};

  // Debug tools are built in (tests switch it on to exercise the switch).
  static inline bool debugToolsBuilt = BuildInfo::IsDebugBuild;

 protected:
  void Awake() override;
  void Update() override { Tick(); }

 private:
  void ResetClicks();

  std::vector<float> clickTimes;
  std::int32_t clickTimesIndex = 0;
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::CustomGUI, "Quillmoor.Framework", "CustomGUI");
