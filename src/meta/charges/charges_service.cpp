/*
 * Spends and recharges battle charges, with a timed infinite mode that takes precedence over the
 * finite count while it lasts. ChargesService builds both controllers in Start() over the same
 * saved prefs, and Active() picks one by the clock on each call. The finite controller derives
 * recharges from the saved time of the last change, once on construction for time spent away and
 * then on each tick. Count changes travel from the prefs through the finite controller to the
 * service's own subscribers. Charges cannot be taken before Start() has run.
 */
#include "meta/charges/charges_service.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/scene/serialization.h"
#include "meta/content_json.h"
#include "settings/saved/currency/currency_prefs.h"

namespace quillmoor::meta {
namespace {

constexpr const char* kEventSource = "controller";
constexpr int kCompleteInSeconds = 5;

// Widened before multiplying, so the tick count is not computed in int.
engine::TimeSpan Seconds(int seconds) { return engine::TimeSpan(static_cast<std::int64_t>(seconds) * engine::kTicksPerSecond); }

}  // namespace

// --- FiniteChargesController ---

FiniteChargesController::FiniteChargesController(settings::ChargesPrefs& prefs, int maxChargesCount,
                                                 int rechargeCooldownSeconds)
    : prefs_(prefs), max_(maxChargesCount), cooldown_seconds_(std::max(1, rechargeCooldownSeconds)) {
  last_change_ = prefs_.LastTimeChargesChanged();
  // MinValue marks a saved state that has never held charges: it is filled to the maximum and
  // stamped, so this happens once.
  if (last_change_ == engine::DateTime::MinValue()) {
    AddCharges(max_);
    SetLastChange(engine::DateTime::Now());
  }
  CatchUp();
  // Subscribed last, so the first fill and the catch-up are not passed on as changes.
  prefs_handler_ = prefs_.OnCurrencyCountChanged().Add([this] { on_changed_.Invoke(); });
}

// The handler captures this, and the prefs can outlive the controller.
FiniteChargesController::~FiniteChargesController() { prefs_.OnCurrencyCountChanged().Remove(prefs_handler_); }

// At least one second, because CatchUp divides by the cooldown.
void FiniteChargesController::SetRechargeCooldownSeconds(int seconds) { cooldown_seconds_ = std::max(1, seconds); }

void FiniteChargesController::SetLastChange(engine::DateTime value) {
  last_change_ = value;
  prefs_.SetLastTimeChargesChanged(value);
}

int FiniteChargesController::ChargesCount() const { return prefs_.CurrencyCount(); }

void FiniteChargesController::CatchUp() {
  if (ChargesCount() >= max_) return;
  const double elapsed = (engine::DateTime::Now() - last_change_).TotalSeconds();
  // A clock set back gives a negative elapsed time and so no charges; the upper bound also keeps
  // the cast to int in range.
  const double cooldowns = std::clamp(elapsed / cooldown_seconds_, 0.0, static_cast<double>(max_));
  // Nearest whole number, halves to the even neighbour; the last change may end up ahead of now.
  const int k = static_cast<int>(std::nearbyint(cooldowns));
  // With a 600 s cooldown, 1500 s away is 2.5 cooldowns and grants 2, leaving 300 s towards the
  // next. 1000 s is 1.67 and also grants 2, putting the last change 200 s ahead of now, so the
  // next charge is due in 800 s.
  for (int i = 0; i < k; ++i) {
    SetLastChange(last_change_ + Cooldown());
    AddCharges(1);
  }
}

void FiniteChargesController::CustomUpdate(float) {
  if (prefs_.CurrencyCount() >= max_) return;
  const auto now = engine::DateTime::Now();
  // At most one charge is added per tick, and the next cooldown runs from this tick, not from the
  // moment the charge fell due.
  if (last_change_ + Cooldown() > now) return;
  AddCharges(1);
  SetLastChange(now);
}

void FiniteChargesController::AddCharges(int count) {
  // With 4 of 5 charges, adding 3 adds 1. A saved count above the maximum leaves no room but is
  // not cut down.
  const int room = std::max(0, max_ - ChargesCount());
  const int added = std::clamp(count, 0, room);
  if (added > 0) prefs_.AddCurrency(added, kEventSource, true, false);
}

void FiniteChargesController::TakeCharge() {
  const int count = ChargesCount();
  if (count <= 0) throw ChargeException("Not enough charges");
  // The recharge starts with the first charge spent from a full count.
  if (count >= max_) SetLastChange(engine::DateTime::Now());
  prefs_.TakeCurrency(1);
}

// Empty means full. The value can reach zero or below between the moment a charge falls due and
// the tick that adds it.
std::optional<engine::TimeSpan> FiniteChargesController::RemainingTime() const {
  if (HasMaxCharges()) return std::nullopt;
  return last_change_ + Cooldown() - engine::DateTime::Now();
}

std::optional<engine::TimeSpan> FiniteChargesController::RemainingTimeForMaxLives() const {
  const int count = ChargesCount();
  if (count >= max_) return std::nullopt;
  // With a 600 s cooldown and 3 of 5 charges, full is 1200 s after the last change; 100 s into the
  // cooldown, 1100 s remain.
  const auto full = last_change_ + Seconds(cooldown_seconds_ * (max_ - count));
  return full - engine::DateTime::Now();
}

// --- InfiniteChargesController ---

InfiniteChargesController::InfiniteChargesController(settings::ChargesPrefs& prefs, int durationSeconds)
    : prefs_(prefs), duration_seconds_(durationSeconds), end_(prefs.InfiniteChargesExpirationDate()) {}

bool InfiniteChargesController::IsExpired() const { return end_ < engine::DateTime::Now(); }

std::optional<engine::TimeSpan> InfiniteChargesController::RemainingTime() const {
  // One clock reading serves both the test and the subtraction, so the result is never negative.
  const auto now = engine::DateTime::Now();
  if (end_ < now) return std::nullopt;
  return end_ - now;
}

// Spends nothing; it only refuses once the mode has run out.
void InfiniteChargesController::TakeCharge() {
  if (IsExpired()) throw ChargeException("Infinite charges is expired");
}

void InfiniteChargesController::Activate() {
  // Counted from now, not added to time left: activating a 3600 s mode with 1800 s remaining gives
  // 3600 s. The saved end date lets the mode carry on after a restart.
  end_ = engine::DateTime::Now() + Seconds(duration_seconds_);
  prefs_.SetInfiniteChargesExpirationDate(end_);
}

void InfiniteChargesController::Complete() {
  // The mode ends shortly after the call, not at once, and still counts as active until then.
  end_ = engine::DateTime::Now() + Seconds(kCompleteInSeconds);
  prefs_.SetInfiniteChargesExpirationDate(end_);
}

// --- ChargesValues ---

ChargesValues ChargesValues::FromJson(const nlohmann::json& json, const std::string& source) {
  if (!json.is_object()) throw engine::ContentError(source, "the charges values must be an object");
  ChargesValues values;
  values.maxChargesCount = ReadWhole(json, "maxChargesCount", source, values.maxChargesCount, engine::Between(1, 1000));
  values.rechargeCooldownSeconds =
      ReadWhole(json, "rechargeCooldownSeconds", source, values.rechargeCooldownSeconds, engine::Between(1, 604800));
  values.infiniteModeDurationSeconds =
      ReadWhole(json, "infiniteModeDurationSeconds", source, values.infiniteModeDurationSeconds,
                engine::Between(1, 604800));
  if (json.contains("fullChargesPrice")) {
    values.fullChargesPrice = CurrencyPrice::FromJson(json.at("fullChargesPrice"), source + ": fullChargesPrice");
  }
  return values;
}

ChargesValues ChargesValues::FromContent() {
  return FromJson(ReadMetaContent(kContentName), "meta/" + std::string(kContentName));
}

// --- ChargesService ---

ChargesService::ChargesService() : engine::Object("ChargesService") {
  try {
    values_ = ChargesValues::FromContent();
  } catch (const std::exception& error) {
    // InitializeService throws this text, so a faulty file fails the start rather than the
    // construction.
    content_error_ = error.what();
  }
}

ChargesService::ChargesService(ChargesValues values) : engine::Object("ChargesService"), values_(std::move(values)) {}

ChargesService::~ChargesService() {
  // The handler captures this service, so it must go in case something else still holds the shared
  // controller. finite_ is null if the service was never started.
  if (finite_) finite_->OnChargesCountChanged().Remove(finite_handler_);
}

void ChargesService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) {
  if (!content_error_.empty()) throw ChargeException(content_error_);
  Start();
  // The per-frame recharge; without the updater (tests) the tick is the caller's. The updater
  // holds the controller weakly, so nothing needs undoing when the service goes.
  std::shared_ptr<foundation::IUpdaterService> keep;
  if (auto* updater = links_.Updater(keep)) updater->Register(finite_);
  onComplete();
}

void ChargesService::Start() {
  auto& prefs = links_.Prefs(&settings::IPlayerPrefsService::ChargesPrefs, "charges");
  std::shared_ptr<const void> part = links_.Require(&MetaLinks::prefs, "saved state").ChargesPrefs();
  // The earlier controllers go first, while the part they borrowed is still held.
  finite_ = std::make_shared<FiniteChargesController>(prefs, values_.maxChargesCount, values_.rechargeCooldownSeconds);
  infinite_ = std::make_unique<InfiniteChargesController>(prefs, values_.infiniteModeDurationSeconds);
  prefs_part_ = std::move(part);
  // Subscribers attach to the service's on_changed_, not to the controller, so they stay attached
  // when Start() replaces it.
  finite_handler_ = finite_->OnChargesCountChanged().Add([this] { on_changed_.Invoke(); });
}

FiniteChargesController& ChargesService::Finite() const {
  if (!finite_) throw ChargeException("Charges service is not started");
  return *finite_;
}

const IChargesController& ChargesService::Active() const {
  // Start() sets finite_ before infinite_, so this one check covers both pointers.
  if (!infinite_) throw ChargeException("Charges service is not started");
  if (!infinite_->IsExpired()) return *infinite_;
  return *finite_;
}

IChargesController& ChargesService::Active() {
  // Reuses the const choice; the cast is valid because this overload runs on a non-const service.
  return const_cast<IChargesController&>(static_cast<const ChargesService&>(*this).Active());
}

int ChargesService::AddOnInfiniteModeStarted(std::function<void()> handler) {
  return on_infinite_started_.Add(std::move(handler));
}
void ChargesService::RemoveOnInfiniteModeStarted(int id) { on_infinite_started_.Remove(id); }
int ChargesService::AddOnChargesCountChanged(std::function<void()> handler) { return on_changed_.Add(std::move(handler)); }
void ChargesService::RemoveOnChargesCountChanged(int id) { on_changed_.Remove(id); }

bool ChargesService::IsInfiniteModeActive() const { return infinite_ && !infinite_->IsExpired(); }

// Empty in two cases, infinite mode or a full count; before Start() it throws, whereas
// IsInfiniteModeActive() just returns false.
std::optional<engine::TimeSpan> ChargesService::RemainingTimeForMaxLives() const {
  if (IsInfiniteModeActive()) return std::nullopt;
  return Finite().RemainingTimeForMaxLives();
}

void ChargesService::ActivateInfiniteMode() {
  if (!infinite_) throw ChargeException("Charges service is not started");
  infinite_->Activate();
  // Raised after activation, so handlers already see the mode as active.
  on_infinite_started_.Invoke();
}

void ChargesService::TakeCharge() { Active().TakeCharge(); }

void ChargesService::SetRechargeCooldownSeconds(int seconds) {
  values_.rechargeCooldownSeconds = seconds;
  // The last change stays put, so the running cooldown is measured anew: 100 s into a 600 s wait,
  // switching to 60 s makes the charge due on the next tick. values_ keeps the number for a later
  // Start().
  if (finite_) finite_->SetRechargeCooldownSeconds(seconds);
}

void ChargesService::SetInfiniteModeDurationSeconds(int seconds) {
  values_.infiniteModeDurationSeconds = seconds;
  if (infinite_) infinite_->SetDurationSeconds(seconds);
}

void ChargesService::CompleteInfiniteMode() {
  // Does nothing before Start(), unlike ActivateInfiniteMode(), which throws.
  if (infinite_) infinite_->Complete();
}

}  // namespace quillmoor::meta
