#pragma once
// Regular expressions over UTF-8 text (Perl syntax: look-around, lazy quantifiers, Unicode
// properties such as \p{P} and \p{S}). '\d', '\w' and '\s' and the POSIX classes follow Unicode
// properties too, as the platform's regular expressions do.
//
// A compiled Regex is immutable and may be shared between threads; each match uses its own
// state. Text that is not valid UTF-8 never matches.

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::engine {

// A pattern that does not compile; the message names the offset and the reason.
class RegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class RegexOptions : unsigned {
  None = 0,
  IgnoreCase = 1u << 0,
  // '^' and '$' also match at line breaks.
  Multiline = 1u << 1,
  // '$' matches only at the very end (not before a final line break).
  DollarEndOnly = 1u << 2,
};
constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) noexcept {
  return static_cast<RegexOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// The groups of one match; group 0 is the whole match. A group that took no part is absent.
class RegexMatch {
 public:
  std::size_t GroupCount() const noexcept { return groups_.size(); }
  bool HasGroup(std::size_t index) const noexcept { return index < groups_.size() && groups_[index].has_value(); }
  // The group's text, or the empty text for an absent group.
  std::string Group(std::size_t index) const;
  // Byte offset of the whole match in the searched text.
  std::size_t Position() const noexcept { return position_; }

 private:
  friend class Regex;
  std::vector<std::optional<std::string>> groups_;
  std::size_t position_ = 0;
};

class Regex {
 public:
  // Throws RegexError for a pattern that does not compile.
  explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);

  const std::string& Pattern() const noexcept { return pattern_; }
  // Whether the pattern matches anywhere in `text`.
  bool IsMatch(std::string_view text) const;
  // The first match, or nothing.
  std::optional<RegexMatch> Match(std::string_view text) const;

  static bool IsMatch(std::string_view text, std::string_view pattern, RegexOptions options = RegexOptions::None) {
    return Regex(pattern, options).IsMatch(text);
  }

  struct Code;

 private:
  std::string pattern_;
  std::shared_ptr<const Code> code_;
};

}  // namespace quillmoor::engine
