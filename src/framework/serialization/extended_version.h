#pragma once
// A dotted version number ("1.10.2") ordered part by part as numbers, so 1.10 > 1.9. Parts
// keep their texts as written: 1.02 and 1.2 are different versions (1.02 is the smaller:
// equal numbers are then ordered by their texts), and 1.2 < 1.2.0.

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::framework {

class ExtendedVersion {
 public:
  static constexpr char VersionSeparator = '.';

  // std::invalid_argument "At least one version number must be specified!" for none;
  // std::out_of_range "Negative version numbers like {n} are not allowed!" for a negative one.
  ExtendedVersion(std::initializer_list<std::int32_t> versionNumbers);
  explicit ExtendedVersion(const std::vector<std::int32_t>& versionNumbers);
  // Split at every "."; each part a 32-bit integer (surrounding spaces and a sign allowed,
  // read in the C locale). std::invalid_argument "Empty version string is not allowed!" or
  // "Can't parse version <part>!"; std::out_of_range for a negative part.
  explicit ExtendedVersion(std::string_view version);

  const std::string& StringRepresentation() const;
  std::string ToString() const { return StringRepresentation(); }
  const std::vector<std::string>& GetParts() const noexcept { return splitStringRepresentation; }
  const std::vector<std::int32_t>& GetNumbers() const noexcept { return intRepresentation; }

  // An equal copy: the same part texts (leading zeros kept).
  ExtendedVersion Clone() const;

  // Negative, zero or positive.
  int CompareTo(const ExtendedVersion& other) const;
  // Null compares below every version.
  int CompareTo(const ExtendedVersion* other) const { return other == nullptr ? 1 : CompareTo(*other); }

  // The same number of parts with equal texts.
  bool Equals(const ExtendedVersion& other) const;
  friend bool operator==(const ExtendedVersion& a, const ExtendedVersion& b) { return a.Equals(b); }
  friend std::strong_ordering operator<=>(const ExtendedVersion& a, const ExtendedVersion& b) {
    const int order = a.CompareTo(b);
    return order < 0 ? std::strong_ordering::less
                     : (order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
  }
  std::size_t GetHashCode() const;

 private:
  void FromNumbers(const std::vector<std::int32_t>& numbers);

  std::vector<std::string> splitStringRepresentation;
  std::vector<std::int32_t> intRepresentation;
  mutable std::optional<std::string> stringRepresentation;
};

}  // namespace quillmoor::framework

template <>
struct std::hash<quillmoor::framework::ExtendedVersion> {
  std::size_t operator()(const quillmoor::framework::ExtendedVersion& version) const { return version.GetHashCode(); }
};
