/*
 * Holds a version as two parallel lists, one text and one number per part, filled together whether
 * the source is integers or dotted text. Ordering reads the numbers first and the texts second,
 * while equality and hashing read only the texts. The joined string is built on first request and
 * kept, which works because no method changes the parts after construction.
 */
#include "framework/serialization/extended_version.h"

#include <charconv>
#include <functional>
#include <stdexcept>

namespace quillmoor::framework {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A 32-bit integer with optional surrounding white space and sign; the C locale always.
bool ParsePart(std::string_view part, std::int32_t& value) {
  while (!part.empty() && IsSpace(part.front())) part.remove_prefix(1);
  while (!part.empty() && IsSpace(part.back())) part.remove_suffix(1);
  // from_chars accepts a minus but no plus, so a leading plus is dropped here. Space is not
  // trimmed again afterwards: "+5" gives 5, "+ 5" fails.
  if (!part.empty() && part.front() == '+') part.remove_prefix(1);
  if (part.empty()) return false;
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // 2147483648 sets the error as too large, and "1a" stops before the end. Both count as
  // unparsable, so overflow ends in invalid_argument, not out_of_range.
  return error == std::errc() && end == part.data() + part.size();
}

}  // namespace

ExtendedVersion::ExtendedVersion(std::initializer_list<std::int32_t> versionNumbers)
    : ExtendedVersion(std::vector<std::int32_t>(versionNumbers)) {}

ExtendedVersion::ExtendedVersion(const std::vector<std::int32_t>& versionNumbers) { FromNumbers(versionNumbers); }

void ExtendedVersion::FromNumbers(const std::vector<std::int32_t>& numbers) {
  if (numbers.empty()) throw std::invalid_argument("At least one version number must be specified!");
  for (std::int32_t number : numbers)
    if (number < 0)
      throw std::out_of_range("versionNumbers: Negative version numbers like " + std::to_string(number) +
                              " are not allowed!");
  intRepresentation = numbers;
  splitStringRepresentation.clear();
  for (std::int32_t number : numbers) splitStringRepresentation.push_back(std::to_string(number));
}

ExtendedVersion::ExtendedVersion(std::string_view version) {
  bool blank = true;
  for (char c : version) blank = blank && IsSpace(c);
  if (blank) throw std::invalid_argument("Empty version string is not allowed!");
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = version.find(VersionSeparator, start);
    // With "1." the dot is at 1 and start becomes 2, the size of the text; substr still allows
    // that and gives an empty part, which ParsePart rejects.
    const std::string_view part = version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    std::int32_t number = 0;
    if (!ParsePart(part, number)) throw std::invalid_argument("Can't parse version " + std::string(part) + "!");
    if (number < 0)
      throw std::out_of_range("subversion: Negative version numbers like " + std::string(part) + " are not allowed!");
    // Stored untrimmed, so " 1" and "1" have the same number but are not equal.
    splitStringRepresentation.emplace_back(part);
    intRepresentation.push_back(number);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
}

const std::string& ExtendedVersion::StringRepresentation() const {
  if (!stringRepresentation) {
    std::string joined;
    for (std::size_t i = 0; i < splitStringRepresentation.size(); ++i) {
      if (i > 0) joined += VersionSeparator;
      joined += splitStringRepresentation[i];
    }
    stringRepresentation = std::move(joined);
  }
  return *stringRepresentation;
}

ExtendedVersion ExtendedVersion::Clone() const {
  // A copy of the texts, not a rebuild from the numbers, which would turn 1.02 into 1.2.
  ExtendedVersion copy(*this);
  copy.stringRepresentation.reset();
  return copy;
}

// The first differing part decides, even when only its text differs: 1.02.9 is below 1.2.1,
// because 2 equals 2 and then "02" sorts before "2", so 9 and 1 are never compared. Zero therefore
// means equal texts throughout, in agreement with Equals.
int ExtendedVersion::CompareTo(const ExtendedVersion& other) const {
  const std::size_t common = std::min(intRepresentation.size(), other.intRepresentation.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (intRepresentation[i] != other.intRepresentation[i]) return intRepresentation[i] < other.intRepresentation[i] ? -1 : 1;
    const std::string& mine = splitStringRepresentation[i];
    const std::string& theirs = other.splitStringRepresentation[i];
    if (mine == theirs) continue;
    const std::size_t length = std::min(mine.size(), theirs.size());
    for (std::size_t c = 0; c < length; ++c)
      if (mine[c] != theirs[c]) return static_cast<unsigned char>(mine[c]) < static_cast<unsigned char>(theirs[c]) ? -1 : 1;
    return mine.size() < theirs.size() ? -1 : 1;
  }
  if (intRepresentation.size() == other.intRepresentation.size()) return 0;
  return intRepresentation.size() < other.intRepresentation.size() ? -1 : 1;
}

bool ExtendedVersion::Equals(const ExtendedVersion& other) const {
  return splitStringRepresentation == other.splitStringRepresentation;
}

// A sum ignores order, so 1.2 and 2.1 collide and Equals has to tell them apart.
std::size_t ExtendedVersion::GetHashCode() const {
  std::size_t sum = 0;
  for (const auto& part : splitStringRepresentation) sum += std::hash<std::string>{}(part);
  return sum;
}

}  // namespace quillmoor::framework
