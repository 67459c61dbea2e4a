#pragma once
// 128-bit identifiers in the 8-4-4-4-12 hexadecimal text form.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmoor::engine {

class Guid {
 public:
  // The empty id (all zero).
  constexpr Guid() noexcept = default;
  constexpr explicit Guid(const std::array<std::uint8_t, 16>& bytes) noexcept : bytes_(bytes) {}

  static constexpr Guid Empty() noexcept { return Guid(); }
  // A new random (version 4) id from a generator seeded by the system's entropy source.
  // Safe from any thread.
  static Guid NewGuid();

  // Reads "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" or the 32 digits without dashes, optionally
  // in braces, either letter case, surrounding spaces allowed. Throws std::invalid_argument.
  static Guid Parse(std::string_view text);
  static std::optional<Guid> TryParse(std::string_view text);

  const std::array<std::uint8_t, 16>& Bytes() const noexcept { return bytes_; }
  bool IsEmpty() const noexcept { return *this == Guid(); }

  // Lower-case "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
  std::string ToString() const;

  constexpr bool operator==(const Guid&) const noexcept = default;
  constexpr auto operator<=>(const Guid&) const noexcept = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace quillmoor::engine
