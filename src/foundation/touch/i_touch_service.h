#pragma once
// Finger tracks of the touch canvas: each finger that is down has the positions it passed, with
// the game time of each, and began / moved / ended events carry that track.

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_id.h"

namespace quillmoor::foundation {

struct FingerPositionInfo {
  engine::Vector2 position;  // screen pixels
  float time = 0;            // game time in seconds when the position arrived
};

struct TouchInfo {
  std::vector<FingerPositionInfo> fingerPositionsInfo;  // in the order received
};

class ITouchService {
 public:
  using TouchHandler = std::function<void(int fingerId, const TouchInfo& touch)>;
  using LockHandler = std::function<void()>;

  virtual ~ITouchService() = default;

  // Each Add returns a token for the matching Remove.
  virtual int AddOnTouchBegan(TouchHandler handler) = 0;
  virtual void RemoveOnTouchBegan(int token) = 0;
  virtual int AddOnTouchEnded(TouchHandler handler) = 0;
  virtual void RemoveOnTouchEnded(int token) = 0;
  virtual int AddOnTouchMove(TouchHandler handler) = 0;
  virtual void RemoveOnTouchMove(int token) = 0;
  virtual int AddOnTouchesLocked(LockHandler handler) = 0;
  virtual void RemoveOnTouchesLocked(int token) = 0;
  virtual int AddOnTouchesUnlocked(LockHandler handler) = 0;
  virtual void RemoveOnTouchesUnlocked(int token) = 0;

  virtual int TouchesCount() const = 0;
  // A snapshot of the tracks of the fingers down; its order holds while no finger goes down or up.
  virtual std::vector<TouchInfo> TouchInfos() const = 0;
  virtual bool IsTouchesLocked() const = 0;

  virtual void TouchBegan(int fingerId, engine::Vector2 screenPosition) = 0;
  virtual void TouchMoved(int fingerId, engine::Vector2 screenPosition) = 0;
  virtual void TouchEnded(int fingerId) = 0;

  virtual void LockTouches() = 0;
  virtual void UnlockTouches() = 0;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::ITouchService, "Quillmoor.Foundation", "ITouchService");
