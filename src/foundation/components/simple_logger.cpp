/*
 * Holds the one shared logger, built on the first call.
 */
#include "foundation/components/simple_logger.h"

namespace quillmoor::foundation {

SimpleLogger& SimpleLogger::GlobalLogger() {
  static SimpleLogger global("Global");
  return global;
}

}  // namespace quillmoor::foundation
