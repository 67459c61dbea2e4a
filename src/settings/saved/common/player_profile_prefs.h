#pragma once
// The player's name and GUID. A name may hold ASCII letters and digits, punctuation and
// symbols only, and at most MaxUsernameLength characters; the GUID is made once on request.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/guid.h"
#include "engine/core/type_id.h"

namespace quillmoor::settings {

class IPlayerProfilePrefs {
 public:
  virtual ~IPlayerProfilePrefs() = default;
  virtual std::string Username() const = 0;
  // The name in force afterwards: `username` when accepted, the saved one otherwise.
  virtual std::string SetUsername(std::string_view username) = 0;
  virtual void SetUsernameForced(std::string_view username) = 0;
  virtual engine::Guid UserGuid() = 0;
  virtual void TryAssignGuid() = 0;
};

class PlayerProfilePrefs : public IPlayerProfilePrefs {
 public:
  static constexpr std::string_view UsernamePattern = "^[a-zA-Z0-9\\p{P}\\p{S}]*$";
  // In characters (code points).
  static constexpr std::size_t MaxUsernameLength = 32;

  PlayerProfilePrefs();

  std::string Username() const override;
  std::string SetUsername(std::string_view username) override;
  void SetUsernameForced(std::string_view username) override;
  engine::Guid UserGuid() override;
  void TryAssignGuid() override;

  static bool IsValidUsername(std::string_view username);

 private:
  std::string username_key_;
  std::string user_guid_key_;
  engine::Guid cached_guid_;
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::IPlayerProfilePrefs, "Quillmoor.Settings", "IPlayerProfilePrefs");
