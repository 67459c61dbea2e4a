#pragma once
// The booster hub of one battle: the battle screen asks for a booster by id, the level's booster
// manager answers. A request answers whether any listener used the booster, so the screen spends
// one from stock only when something happened (a protect booster already active or a damage
// booster without a living enemy changes nothing). The turn flow's "boosters" step reports the
// action that counts the active boosters down. Synchronous, in subscription order; nothing
// happens without subscribers. Main thread only.

#include <functional>
#include <string>

#include "foundation/flow/callback_list.h"

namespace quillmoor::vehicles {

class IBoosterEvents {
 public:
  virtual ~IBoosterEvents() = default;
  // True when the booster did something.
  virtual bool RequestHealBooster(const std::string& boosterId) = 0;
  virtual bool RequestProtectBooster(const std::string& boosterId) = 0;
  virtual bool RequestDamageBooster(const std::string& boosterId) = 0;
  virtual void ReportBoostersAction() = 0;
};

class IReadOnlyBoosterEvents {
 public:
  using RequestHandler = std::function<bool(const std::string&)>;
  virtual ~IReadOnlyBoosterEvents() = default;
  virtual int SubscribeOnHealBoosterRequested(RequestHandler handler) = 0;
  virtual void UnsubscribeOnHealBoosterRequested(int token) = 0;
  virtual int SubscribeOnProtectBoosterRequested(RequestHandler handler) = 0;
  virtual void UnsubscribeOnProtectBoosterRequested(int token) = 0;
  virtual int SubscribeOnDamageBoosterRequested(RequestHandler handler) = 0;
  virtual void UnsubscribeOnDamageBoosterRequested(int token) = 0;
  virtual int SubscribeOnBoostersActionReported(std::function<void()> callback) = 0;
  virtual void UnsubscribeOnBoostersActionReported(int token) = 0;
};

class BoosterEvents final : public IBoosterEvents, public IReadOnlyBoosterEvents {
 public:
  BoosterEvents() = default;
  BoosterEvents(const BoosterEvents&) = delete;
  BoosterEvents& operator=(const BoosterEvents&) = delete;

  bool RequestHealBooster(const std::string& boosterId) override { return Raise(heal_, boosterId); }
  bool RequestProtectBooster(const std::string& boosterId) override { return Raise(protect_, boosterId); }
  bool RequestDamageBooster(const std::string& boosterId) override { return Raise(damage_, boosterId); }
  void ReportBoostersAction() override { action_.Raise(); }

  int SubscribeOnHealBoosterRequested(RequestHandler handler) override { return Subscribe(heal_, std::move(handler)); }
  void UnsubscribeOnHealBoosterRequested(int token) override { heal_.Unsubscribe(token); }
  int SubscribeOnProtectBoosterRequested(RequestHandler handler) override {
    return Subscribe(protect_, std::move(handler));
  }
  void UnsubscribeOnProtectBoosterRequested(int token) override { protect_.Unsubscribe(token); }
  int SubscribeOnDamageBoosterRequested(RequestHandler handler) override {
    return Subscribe(damage_, std::move(handler));
  }
  void UnsubscribeOnDamageBoosterRequested(int token) override { damage_.Unsubscribe(token); }
  int SubscribeOnBoostersActionReported(std::function<void()> callback) override {
    return action_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnBoostersActionReported(int token) override { action_.Unsubscribe(token); }

 private:
  // A request passes a result slot that each handler may set.
  struct Request {
    const std::string& boosterId;
    bool& used;
  };
  using Event = foundation::CallbackList<const Request&>;

  static int Subscribe(Event& event, RequestHandler handler) {
    return event.Subscribe([handler = std::move(handler)](const Request& request) {
      if (handler && handler(request.boosterId)) request.used = true;
    });
  }
  static bool Raise(Event& event, const std::string& boosterId) {
    bool used = false;
    event.Raise(Request{boosterId, used});
    return used;
  }

  Event heal_;
  Event protect_;
  Event damage_;
  foundation::CallbackList<> action_;
};

}  // namespace quillmoor::vehicles
