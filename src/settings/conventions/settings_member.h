#pragma once
// Settings members: every JSON member is held as an optional field and checked only when its
// public getter reads it, so a text that leaves a member out loads and fails at first use.
//
//   std::optional<int> CardsCountJson;                         // JSON "CardsCount"
//   int CardsCount() const { return RequireMember(CardsCountJson, "CardsCountJson", "CommanderUpgradeConfig"); }
//
// Records with an id (weapon and vehicle records) derive from IdSettingsRecord and read their
// required members through RequireParameter, which names the id in the message.

#include <optional>
#include <string>
#include <string_view>

#include "settings/conventions/settings_exception.h"

namespace quillmoor::settings {

// Throws "Member '<member>' was not set for <className>" when the field is unset.
[[noreturn]] void ThrowMemberNotSet(std::string_view member, std::string_view className);

template <class T>
const T& RequireMember(const std::optional<T>& field, std::string_view member, std::string_view className) {
  if (!field) ThrowMemberNotSet(member, className);
  return *field;
}

class IIdEvaluator {
 public:
  virtual ~IIdEvaluator() = default;
  // The id; throws ExternalSettingsException "Invalid id" when it was never set.
  virtual const std::string& Id() const = 0;
  // True when Id is not empty (reads Id, so an unset id throws).
  virtual bool IsIdValid() const = 0;
  // Throws ExternalSettingsException "Invalid id" when IsIdValid is false.
  virtual void ValidateId() const = 0;
};

class IIdSetterEvaluator {
 public:
  virtual ~IIdSetterEvaluator() = default;
  virtual void SetId(std::string id) = 0;
};

// Base of the records that sit as values of a map keyed by their ids. The id is not part of the
// JSON; the settings service stores the map key on every lookup.
class IdSettingsRecord : public IIdEvaluator, public IIdSetterEvaluator {
 public:
  const std::string& Id() const override;
  bool IsIdValid() const override;
  void ValidateId() const override;
  void SetId(std::string id) override { id_ = std::move(id); }

  // The raw id field: unset after reading.
  const std::optional<std::string>& IdField() const { return id_; }

 protected:
  // Reads Id first (an unset id throws "Invalid id"), then throws
  // "Parameter '<parameterName>' not set to '<id>'" when the field is unset.
  template <class T>
  const T& RequireParameter(const std::optional<T>& field, std::string_view parameterName) const {
    if (!field) throw ExternalSettingsException(Id(), parameterName);
    return *field;
  }

 private:
  std::optional<std::string> id_;
};

}  // namespace quillmoor::settings
