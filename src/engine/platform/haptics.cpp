/*
 * Appends each request to one process-wide list, stamped with the game clock; GetRecorded hands
 * out that live list, so later calls change what the caller sees.
 */
#include "engine/platform/haptics.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace quillmoor::engine {

namespace {
std::vector<HapticRecord>& Records() {
  static std::vector<HapticRecord> records;
  return records;
}
bool g_logging = false;
// Only the latest are kept: a long drive asks for thousands.
constexpr std::size_t kMaxRecords = 4096;
}  // namespace

void Haptics::Vibrate(std::string_view id, std::string_view pattern) {
  auto& records = Records();
  // At 4096 records the oldest 2048 go at once, so the costly shift happens once per 2048 calls.
  if (records.size() >= kMaxRecords) records.erase(records.begin(), records.begin() + kMaxRecords / 2);
  records.push_back({std::string(id), std::string(pattern), Time::GetTime()});
  if (g_logging) LogInfo("Haptic " + std::string(id) + " (" + std::string(pattern) + ")");
}

const std::vector<HapticRecord>& Haptics::GetRecorded() noexcept { return Records(); }
void Haptics::ClearRecorded() noexcept { Records().clear(); }
void Haptics::SetLogging(bool enabled) noexcept { g_logging = enabled; }

bool MinimumIntervalGate::TryPass(double now) noexcept {
  // With interval 0.5 and last pass 2.0, 2.5 is refused and 2.6 passes; a refusal leaves
  // last_pass_ unchanged.
  if (!(now - last_pass_ > interval_)) return false;
  last_pass_ = now;
  return true;
}

bool MinimumIntervalGate::TryPass() noexcept { return TryPass(Time::GetTime()); }

}  // namespace quillmoor::engine
