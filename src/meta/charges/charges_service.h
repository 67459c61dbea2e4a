#pragma once
// Battle charges: a finite count that recharges one charge per cooldown on the device's local
// wall clock (catching up at start for the time the game was closed), and an infinite mode that
// is active while its saved end lies in the future. Values come from content/meta/charges.json.
// Main thread only; the per-frame tick reads memory only.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "contracts/meta/service_interfaces.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "foundation/updater/updatable.h"
#include "framework/events/multicast_event.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "meta/economy/currency_price.h"
#include "meta/meta_links.h"

namespace quillmoor::settings {
class ChargesPrefs;
}  // namespace quillmoor::settings

namespace quillmoor::meta {

class ChargeException : public std::runtime_error {
 public:
  ChargeException() : std::runtime_error("Charge exception") {}
  explicit ChargeException(const std::string& message) : std::runtime_error(message) {}
};

class IChargesController {
 public:
  virtual ~IChargesController() = default;
  virtual bool HasCharges() const = 0;
  virtual bool HasMaxCharges() const = 0;
  virtual int ChargesCount() const = 0;
  virtual std::optional<engine::TimeSpan> RemainingTime() const = 0;
  virtual void TakeCharge() = 0;
};

class FiniteChargesController final : public IChargesController, public foundation::IUpdatable {
 public:
  // Fills the count on the first run, then catches up the time spent away.
  FiniteChargesController(settings::ChargesPrefs& prefs, int maxChargesCount, int rechargeCooldownSeconds);
  ~FiniteChargesController() override;

  int MaxChargesCount() const noexcept { return max_; }
  int RechargeCooldownSeconds() const noexcept { return cooldown_seconds_; }
  void SetRechargeCooldownSeconds(int seconds);
  framework::MulticastEvent<>& OnChargesCountChanged() { return on_changed_; }

  bool HasCharges() const override { return ChargesCount() > 0; }
  bool HasMaxCharges() const override { return ChargesCount() >= max_; }
  int ChargesCount() const override;
  std::optional<engine::TimeSpan> RemainingTime() const override;
  // Throws ChargeException "Not enough charges".
  void TakeCharge() override;
  std::optional<engine::TimeSpan> RemainingTimeForMaxLives() const;
  engine::DateTime LastChange() const noexcept { return last_change_; }

  // n clamped to 0..(max - count).
  void AddCharges(int count);
  void AddMaxCharges() { AddCharges(max_); }

  // The per-frame rule: one charge once a cooldown has passed since the last change.
  void CustomUpdate(float deltaTime) override;
  // The same catch-up as at start, for a return from the background (see the .cpp).
  void CatchUp();

 private:
  engine::TimeSpan Cooldown() const { return engine::TimeSpan(cooldown_seconds_ * engine::kTicksPerSecond); }
  void SetLastChange(engine::DateTime value);

  settings::ChargesPrefs& prefs_;
  int max_;
  int cooldown_seconds_;
  // The saved last change, kept in memory so the tick reads no text.
  engine::DateTime last_change_;
  framework::MulticastEvent<> on_changed_;
  int prefs_handler_ = 0;
};

class InfiniteChargesController final : public IChargesController {
 public:
  static constexpr int kChargesCount = 2147483647;
  InfiniteChargesController(settings::ChargesPrefs& prefs, int durationSeconds);

  int DurationSeconds() const noexcept { return duration_seconds_; }
  void SetDurationSeconds(int seconds) { duration_seconds_ = seconds; }
  bool IsExpired() const;

  bool HasCharges() const override { return !IsExpired(); }
  bool HasMaxCharges() const override { return true; }
  int ChargesCount() const override { return kChargesCount; }
  std::optional<engine::TimeSpan> RemainingTime() const override;
  // Throws ChargeException "Infinite charges is expired"; otherwise spends nothing.
  void TakeCharge() override;
  // The end becomes now plus the duration: a running mode is replaced, not extended.
  void Activate();
  // The end becomes now plus 5 seconds.
  void Complete();

 private:
  settings::ChargesPrefs& prefs_;
  int duration_seconds_;
  engine::DateTime end_;
};

// The charges values of the content: {"maxChargesCount", "rechargeCooldownSeconds",
// "infiniteModeDurationSeconds", "fullChargesPrice": {currencyType, currencyCount}}.
struct ChargesValues {
  static constexpr const char* kContentName = "charges";
  int maxChargesCount = 5;
  int rechargeCooldownSeconds = 15;
  int infiniteModeDurationSeconds = 300;
  CurrencyPrice fullChargesPrice;
  // Throws engine::ContentError naming the file and field.
  static ChargesValues FromJson(const nlohmann::json& json, const std::string& source);
  static ChargesValues FromContent();
};

class ChargesService final : public engine::Object,
                             public IChargesService,
                             public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(5000, IChargesService);

  // Reads content/meta/charges.json; a faulty file fails the start, naming it.
  ChargesService();
  explicit ChargesService(ChargesValues values);
  ~ChargesService() override;

  MetaLinks& Links() noexcept { return links_; }
  const ChargesValues& Values() const noexcept { return values_; }
  void InitializeService(framework::IServiceContainer& container, CompleteCallback onComplete,
                         ErrorCallback onError) override;
  // The start without the queue (tests).
  void Start();

  int AddOnInfiniteModeStarted(std::function<void()> handler) override;
  void RemoveOnInfiniteModeStarted(int id) override;
  int AddOnChargesCountChanged(std::function<void()> handler) override;
  void RemoveOnChargesCountChanged(int id) override;
  bool IsInfiniteModeActive() const override;
  bool HasCharges() const override { return Active().HasCharges(); }
  bool HasMaxCharges() const override { return Active().HasMaxCharges(); }
  int ChargesCount() const override { return Active().ChargesCount(); }
  std::optional<engine::TimeSpan> RemainingTime() const override { return Active().RemainingTime(); }
  std::optional<engine::TimeSpan> RemainingTimeForMaxLives() const override;
  const CurrencyPrice& FullChargesPrice() const override { return values_.fullChargesPrice; }
  void ActivateInfiniteMode() override;
  void TakeCharge() override;
  void AddCharge() override { Finite().AddCharges(1); }
  void AddCharges(int count) override { Finite().AddCharges(count); }
  void AddMaxCharges() override { Finite().AddMaxCharges(); }

  // Developer tools: the running cooldown and infinite duration.
  void SetRechargeCooldownSeconds(int seconds);
  void SetInfiniteModeDurationSeconds(int seconds);
  void CompleteInfiniteMode();

  // The finite controller, which the updater ticks each frame.
  const std::shared_ptr<FiniteChargesController>& FiniteController() const noexcept { return finite_; }

 private:
  FiniteChargesController& Finite() const;
  const IChargesController& Active() const;
  IChargesController& Active();

  MetaLinks links_;
  ChargesValues values_;
  std::string content_error_;
  // The saved state's charges part the controllers borrow, held until they are gone: a second start
  // in one process rebuilds the saved state's parts before this service starts again.
  std::shared_ptr<const void> prefs_part_;
  std::shared_ptr<FiniteChargesController> finite_;
  std::unique_ptr<InfiniteChargesController> infinite_;
  framework::MulticastEvent<> on_infinite_started_;
  framework::MulticastEvent<> on_changed_;
  int finite_handler_ = 0;
};

}  // namespace quillmoor::meta

QM_REGISTER_TYPE(quillmoor::meta::ChargesService, "Quillmoor.Meta", "ChargesService");
