/*
 * Builds the message text of start-up errors and writes the start-up log. LauncherState combines
 * the parts on a queue error: ServiceDisplayName supplies the name that goes into an
 * InitQueueException along with the status.
 */
#include "flow/startup/flow_exceptions.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/type_enum.h"
#include "engine/core/type_id.h"
#include "flow/startup/startup_log.h"
#include "foundation/components/simple_logger.h"

namespace quillmoor::flow {

InitQueueException::InitQueueException(const std::string& serviceName, framework::InitializationStatus status)
    : std::runtime_error(engine::Format("Service {0} initialization failed with status {1}", serviceName,
                                        engine::EnumToString(status))) {}

// An empty cause fills {2} with nothing, giving the same text as the shorter form; the cause "no
// network" appends ": no network".
InitQueueException::InitQueueException(const std::string& serviceName, framework::InitializationStatus status,
                                       const std::string& cause)
    : std::runtime_error(engine::Format("Service {0} initialization failed with status {1}{2}", serviceName,
                                        engine::EnumToString(status), cause.empty() ? cause : ": " + cause)) {}

// The cast crosses from the service interface to engine::Object, so a null service or one that is
// no engine::Object gives "unknown service".
std::string ServiceDisplayName(const framework::IInitializableService* service) {
  const auto* object = dynamic_cast<const engine::Object*>(service);
  return object != nullptr ? engine::GetTypeDisplayName(object, false) : "unknown service";
}

void StartupLog(std::string_view line) {
  foundation::SimpleLogger::GlobalLogger().AddLog(line);
  engine::LogInfo(line);
}

void FlushStartupLog() { foundation::SimpleLogger::GlobalLogger().FlushLogs(true); }

}  // namespace quillmoor::flow
