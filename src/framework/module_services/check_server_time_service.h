#pragma once
// Keeps the difference between the device's UTC clock and a time service's answer, so callers
// get a real UTC time that survives a changed device clock, and a checked date that never goes
// back behind the last real time saved.
//
// The time service address is a setting (content/resources/ServerTimeSettings.json,
// "serverUrl"; empty: no request is ever made). An answer further ahead of the device clock
// than "maxAheadOfDeviceDays" is refused, so one bad answer cannot push the checked date
// forward for ever. Requests are polled on the main thread from the frame loop; a check asked
// for on another thread (reachability callback) starts on the next frame.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/singletons/scriptable_singleton.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::engine {
class HttpRequest;
}

namespace quillmoor::framework {

struct ServerTimeOptions {
  // The time service up to and including its "build=" query key; empty: off.
  std::string serverUrl;
  // Its tail (after the second dot) is sent with the version.
  std::string applicationIdentifier;
  std::string applicationVersion;
  double maxAheadOfDeviceDays = 365.0;
  double requestTimeoutSeconds = 15.0;
};

class ServerTimeSettings : public ScriptableSingleton<ServerTimeSettings> {
 public:
  ServerTimeOptions options;
  void FromJson(const nlohmann::json& data) override;
};

class IServerTimeChecker {
 public:
  virtual ~IServerTimeChecker() = default;
  virtual engine::DateTime CheckedDate() const = 0;
  virtual engine::DateTime RealUtcTime() const = 0;
};

class CheckServerTimeService : public engine::Object, public IServerTimeChecker, public IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(-10000, IServerTimeChecker);

  static constexpr std::string_view TimeFormat = "yyyy-MM-ddTHH:mm:ss.fffZ";
  static constexpr std::string_view LastRealUtcTimeKey = "last_real_utc_time";
  static constexpr double PollIntervalSeconds = 0.25;

  // The settings are read from ServerTimeSettings unless given.
  CheckServerTimeService();
  explicit CheckServerTimeService(ServerTimeOptions options);
  ~CheckServerTimeService() override;

  void InitializeService(IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;

  engine::DateTime CheckedDate() const override;
  engine::DateTime RealUtcTime() const override;
  engine::DateTime LastRealUtcTime() const;
  void SetLastRealUtcTime(engine::DateTime value);
  engine::TimeSpan CheatedTime() const noexcept { return cheatedTime; }

  // Starts a check now (main thread); nothing when the address is off.
  void TryCheckServerTime();
  // Asks for a check from any thread; it starts on the next frame.
  void RequestCheck() noexcept { check_requested_ = true; }
  // The frame loop's call: starts a requested check and polls running ones every 0.25 s of
  // unscaled time.
  void Poll(double unscaledDeltaSeconds);
  std::size_t PendingChecks() const noexcept { return pending_.size(); }

  // "{0}{1}{2}" of the address, the identifier's tail and the version.
  static std::string BuildRequestUrl(std::string_view serverUrl, std::string_view applicationIdentifier,
                                     std::string_view applicationVersion);
  // Everything after the identifier's second dot; empty with fewer than two dots.
  static std::string IdentifierTail(std::string_view applicationIdentifier);
  // Reads a reply: a JSON string in TimeFormat. Throws for text that is not one.
  static engine::DateTime ParseReply(std::string_view body);

 private:
  void HandleDone(engine::HttpRequest& request);

  ServerTimeOptions settings_;
  engine::TimeSpan cheatedTime;
  std::string webRequestUrl;
  struct Pending {
    std::unique_ptr<engine::HttpRequest> request;
    double untilPoll = 0.0;
  };
  std::vector<Pending> pending_;
  std::atomic<bool> check_requested_{false};
  int frame_hook_ = 0;
  int background_handler_ = 0;
  int reachability_handler_ = 0;
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::ServerTimeSettings, "Quillmoor.Framework", "ServerTimeSettings");
QM_REGISTER_TYPE(quillmoor::framework::IServerTimeChecker, "Quillmoor.Framework", "IServerTimeChecker");
QM_REGISTER_TYPE(quillmoor::framework::CheckServerTimeService, "Quillmoor.Framework", "CheckServerTimeService");
