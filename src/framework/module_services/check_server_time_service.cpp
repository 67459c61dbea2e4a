/*
 * Asks a time server for the current time and keeps the device clock's lead over it as an offset,
 * which is subtracted from the device clock on reading. Initialization sends the first check and
 * registers a frame hook plus handlers for returning to the foreground and for regained network.
 * Those handlers set an atomic flag, and Poll turns it into a request on the frame loop. Poll also
 * watches running requests and passes finished ones to HandleDone, which updates the offset and
 * saves the real time that CheckedDate uses as its lower limit.
 */
#include "framework/module_services/check_server_time_service.h"

#include <nlohmann/json.hpp>

#include "framework/module_services/application_state_register.h"
#include "framework/module_services/reachability_handler.h"
#include "engine/core/format.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/http_request.h"
#include "engine/text/regex.h"
#include "framework/logging/custom_debug.h"
#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::framework {

// A missing key takes the default given here, so a missing serverUrl turns checks off. A key with
// the wrong JSON type throws.
void ServerTimeSettings::FromJson(const nlohmann::json& data) {
  options.serverUrl = data.value("serverUrl", std::string());
  options.applicationIdentifier = data.value("applicationIdentifier", std::string());
  options.applicationVersion = data.value("applicationVersion", std::string());
  options.maxAheadOfDeviceDays = data.value("maxAheadOfDeviceDays", 365.0);
  options.requestTimeoutSeconds = data.value("requestTimeoutSeconds", 15.0);
}

CheckServerTimeService::CheckServerTimeService() : CheckServerTimeService(ServerTimeSettings::Instance()->options) {}

CheckServerTimeService::CheckServerTimeService(ServerTimeOptions options) : settings_(std::move(options)) {}

// An id of 0 marks a hook or handler that was not added, as when InitializeService never ran.
CheckServerTimeService::~CheckServerTimeService() {
  // The handlers point at this service; drop them with it.
  if (frame_hook_ != 0) engine::FrameLoop::RemoveHook(frame_hook_);
  if (background_handler_ != 0)
    framework::RyApplicationStateRegister::OnApplicationEnteredBackground().Remove(background_handler_);
  if (reachability_handler_ != 0)
    framework::ReachabilityHandler::Instance().NetworkReachabilityStatusChanged.Remove(reachability_handler_);
}

// Reports completion at once without waiting for the server's answer, so until one arrives the
// offset keeps its initial value. The zero checks on the ids stop a second call from registering
// anything twice, though it does send another check.
void CheckServerTimeService::InitializeService(IServiceContainer& container, CompleteCallback onCompleteCallback,
                                               ErrorCallback onErrorCallback) {
  (void)container;
  (void)onErrorCallback;
  TryCheckServerTime();
  if (frame_hook_ == 0) {
    frame_hook_ = engine::FrameLoop::AddHook(engine::FramePhase::Update, 0,
                                             [this] { Poll(engine::Time::GetUnscaledDeltaTime()); });
  }
  if (background_handler_ == 0) {
    background_handler_ =
        framework::RyApplicationStateRegister::OnApplicationEnteredBackground().Add([this](bool isInBackground) {
          if (!isInBackground) RequestCheck();
        });
  }
  if (reachability_handler_ == 0) {
    // Raised on the native callback's thread: the check starts on the next frame.
    reachability_handler_ = framework::ReachabilityHandler::Instance().NetworkReachabilityStatusChanged.Add(
        [this](framework::NetworkReachability status) {
          if (status != framework::NetworkReachability::NotReachable) RequestCheck();
        });
  }
  if (onCompleteCallback) onCompleteCallback();
}

engine::DateTime CheckServerTimeService::RealUtcTime() const { return engine::DateTime::UtcNow() - cheatedTime; }

engine::DateTime CheckServerTimeService::LastRealUtcTime() const {
  return CustomPlayerPrefs::GetDateTime(LastRealUtcTimeKey, engine::DateTime::MinValue());
}

void CheckServerTimeService::SetLastRealUtcTime(engine::DateTime value) {
  CustomPlayerPrefs::SetDateTime(LastRealUtcTimeKey, value);
}

// MinValue stands for nothing saved yet. With 12:00 saved and a computed real time of 11:30 the
// result is 12:00; once the real time passes 12:00 it is returned instead.
engine::DateTime CheckServerTimeService::CheckedDate() const {
  const engine::DateTime last = LastRealUtcTime();
  const engine::DateTime real = RealUtcTime();
  if (last != engine::DateTime::MinValue() && real < last) return last;
  return real;
}

std::string CheckServerTimeService::IdentifierTail(std::string_view applicationIdentifier) {
  // Both lazy parts stop at the earliest dot they can, so later dots stay in the tail:
  // "com.example.game.demo" gives "game.demo", and "com.example" does not match. The expression is
  // static, so it is built once.
  static const engine::Regex tail("^.+?\\..+?\\.(.*)$");
  const auto match = tail.Match(applicationIdentifier);
  return match ? match->Group(1) : std::string();
}

std::string CheckServerTimeService::BuildRequestUrl(std::string_view serverUrl, std::string_view applicationIdentifier,
                                                    std::string_view applicationVersion) {
  return engine::Format("{0}{1}{2}", serverUrl, IdentifierTail(applicationIdentifier), applicationVersion);
}

engine::DateTime CheckServerTimeService::ParseReply(std::string_view body) {
  const nlohmann::json reply = nlohmann::json::parse(body);
  const std::string text = reply.get<std::string>();
  return engine::DateTime::ParseExact(text, TimeFormat);
}

void CheckServerTimeService::TryCheckServerTime() {
  // Cleared first, so a direct call also covers a request still waiting for the next frame.
  check_requested_ = false;
  if (settings_.serverUrl.empty()) return;
  // The address is built on the first check and reused for later ones.
  if (webRequestUrl.empty()) {
    webRequestUrl = BuildRequestUrl(settings_.serverUrl, settings_.applicationIdentifier, settings_.applicationVersion);
  }
  engine::HttpRequestOptions options;
  options.timeoutSeconds = settings_.requestTimeoutSeconds;
  options.maxBodyBytes = 4096;  // the answer is one short JSON string
  // Checks may overlap. Each has its own countdown, starting with a full interval, and the last
  // accepted answer to be handled sets the offset.
  pending_.push_back({engine::HttpRequest::Get(webRequestUrl, options), PollIntervalSeconds});
}

void CheckServerTimeService::Poll(double unscaledDeltaSeconds) {
  // Reads and clears the flag in one atomic step, so a request from another thread is not lost
  // between the two. Several requests before one frame start a single check.
  if (check_requested_.exchange(false)) TryCheckServerTime();
  for (std::size_t i = 0; i < pending_.size();) {
    Pending& pending = pending_[i];
    pending.untilPoll -= unscaledDeltaSeconds;
    if (pending.untilPoll > 0.0) {
      ++i;
      continue;
    }
    // Restarts from the full interval without carrying over the overshoot. At 0.016 s a frame, a
    // request is looked at on every 16th frame.
    pending.untilPoll = PollIntervalSeconds;
    if (!pending.request->IsDone()) {
      ++i;
      continue;
    }
    // The request is taken out of the list before it is handled, so an exception cannot leave a
    // finished entry behind. The erase invalidates the pending reference, and i stays put because
    // the next entry moves into this slot.
    std::unique_ptr<engine::HttpRequest> request = std::move(pending.request);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    try {
      HandleDone(*request);
    } catch (...) {
      // A malformed answer ends this check with nothing saved.
      engine::LogCurrentException("Check time");
    }
  }
}

void CheckServerTimeService::HandleDone(engine::HttpRequest& request) {
  if (request.GetResponseCode() == 200 && !request.IsNetworkError()) {
    const std::string body = request.GetBodyText();
    if (body.empty()) {
      CustomDebug::LogError("Check time: Data cannot be handled");
      return;
    }
    const nlohmann::json reply = nlohmann::json::parse(body);
    // A JSON null ends the check quietly. Any other value that is not a string throws in get, and
    // Poll logs it.
    if (reply.is_null()) return;
    const engine::DateTime serverTime = engine::DateTime::ParseExact(reply.get<std::string>(), TimeFormat);
    const engine::DateTime deviceNow = engine::DateTime::UtcNow();
    const engine::TimeSpan ahead = serverTime - deviceNow;
    // The limit works in one direction: with 365 days, an answer 400 days ahead of the device is
    // dropped, while one behind the device clock is accepted.
    if (ahead > engine::TimeSpan::FromDays(settings_.maxAheadOfDeviceDays)) {
      CustomDebug::LogWarning("Check time: answer too far in the future, ignored");
      return;
    }
    // Positive when the device runs ahead: device 12:00 and server 11:30 give 30 minutes, and the
    // value saved below is 11:30. Both lines use the same deviceNow, so the saved time equals the
    // server's answer.
    cheatedTime = deviceNow - serverTime;
    SetLastRealUtcTime(deviceNow - cheatedTime);
    return;
  }
  // Reached for a network error or a status other than 200; a plain 500 ends here without a
  // message and leaves the offset as it was.
  if (request.IsNetworkError()) CustomDebug::LogError("Check time: network problem!");
}

}  // namespace quillmoor::framework
