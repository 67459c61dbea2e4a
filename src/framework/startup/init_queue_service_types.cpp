/*
 * Keeps one process-wide table of service classes, filled as classes register and searched by a
 * linear scan. Add and Find take the same mutex; ReadAttribute goes through Find and calls the
 * stored attribute function after that lock is released, so the function itself runs unlocked.
 */
#include "framework/startup/init_queue_service_types.h"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>

namespace quillmoor::framework {
namespace {

// Registration runs during static initialisation of several files, hence the function-local
// table; a deque keeps the handed-out references valid.
struct Table {
  std::mutex mutex;
  std::deque<InitQueueServiceType> kinds;
};

Table& GetTable() {
  static Table table;
  return table;
}

}  // namespace

// The first entry of a class wins: a second Add for the same type returns the stored entry and
// ignores the function pointers it was given.
const InitQueueServiceType& InitQueueServiceTypes::Add(const InitQueueServiceType& kind) {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  for (const auto& existing : table.kinds)
    if (existing.type == kind.type) return existing;
  return table.kinds.emplace_back(kind);
}

const InitQueueServiceType* InitQueueServiceTypes::Find(const engine::TypeId& type) {
  Table& table = GetTable();
  std::lock_guard lock(table.mutex);
  for (const auto& kind : table.kinds)
    if (kind.type == type) return &kind;
  return nullptr;
}

InitQueueServiceAttribute InitQueueServiceTypes::ReadAttribute(const engine::TypeId& type) {
  const InitQueueServiceType* kind = Find(type);
  if (kind == nullptr || kind->attribute == nullptr) {
    throw std::invalid_argument("Type " + (type ? type.Name() : std::string("<unknown>")) +
                                " must implement by InitQueueServiceAttribute attribute!");
  }
  return kind->attribute();
}

}  // namespace quillmoor::framework
