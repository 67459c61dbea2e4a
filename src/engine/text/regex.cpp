/*
 * Compiles patterns with PCRE2 and copies the first match out into strings of its own. The
 * constructor compiles once into a shared Code, which Match only reads; each Match call allocates
 * fresh match data, and IsMatch goes through Match. A pattern that fails to compile throws, while
 * a failure during matching reads as no match.
 */
#include "engine/text/regex.h"

// Must come before pcre2.h, which uses it to map the plain pcre2_ names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

#include "engine/core/format.h"

namespace quillmoor::engine {

struct Regex::Code {
  pcre2_code* code = nullptr;
  // Also runs with a null code after a failed compile, which pcre2_code_free accepts.
  ~Code() { pcre2_code_free(code); }
};

namespace {

std::string ErrorText(int errorCode) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(errorCode, buffer, sizeof(buffer));
  if (length < 0) return "unknown error";
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

bool Has(RegexOptions options, RegexOptions flag) {
  return (static_cast<unsigned>(options) & static_cast<unsigned>(flag)) != 0;
}

}  // namespace

std::string RegexMatch::Group(std::size_t index) const {
  if (!HasGroup(index)) return {};
  return *groups_[index];
}

Regex::Regex(std::string_view pattern, RegexOptions options) : pattern_(pattern) {
  // The subject's UTF-8 is checked on every match; bad text is an error code, read as no match.
  std::uint32_t flags = PCRE2_UTF | PCRE2_UCP;
  if (Has(options, RegexOptions::IgnoreCase)) flags |= PCRE2_CASELESS;
  if (Has(options, RegexOptions::Multiline)) flags |= PCRE2_MULTILINE;
  if (Has(options, RegexOptions::DollarEndOnly)) flags |= PCRE2_DOLLAR_ENDONLY;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  auto code = std::make_shared<Code>();
  code->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), flags, &errorCode,
                             &errorOffset, nullptr);
  if (!code->code) {
    throw RegexError(Format("Invalid pattern '{0}' at offset {1}: {2}", pattern_, static_cast<long long>(errorOffset),
                            ErrorText(errorCode)));
  }
  code_ = std::move(code);
}

bool Regex::IsMatch(std::string_view text) const { return Match(text).has_value(); }

std::optional<RegexMatch> Regex::Match(std::string_view text) const {
  // Sized from the pattern, so the offsets have room for each capture group.
  MatchData data(pcre2_match_data_create_from_pattern(code_->code, nullptr));
  if (!data) throw std::bad_alloc();
  static const char kEmpty[] = "";
  // A default string_view has a null data pointer; an empty subject can still match, for example
  // with 'a*'.
  const char* subject = text.data() ? text.data() : kEmpty;
  const int result =
      pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject), text.size(), 0, 0, data.get(), nullptr);
  if (result <= 0) return std::nullopt;  // no match, bad UTF-8 or a resource limit
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data.get());
  std::uint32_t captures = 0;
  pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  RegexMatch match;
  match.position_ = offsets[0];
  // Sized by the pattern, since the result only reaches the highest group that took part:
  // '(a)|(b)' on "a" returns 2, yet there are 3 entries and group 2 stays absent.
  match.groups_.resize(static_cast<std::size_t>(captures) + 1);
  for (std::size_t i = 0; i < match.groups_.size() && i < static_cast<std::size_t>(result); ++i) {
    const PCRE2_SIZE start = offsets[2 * i];
    const PCRE2_SIZE end = offsets[2 * i + 1];
    // A group below the highest can be unset too: '(a)|(b)' on "b" returns 3 with group 1 unset.
    if (start == PCRE2_UNSET) continue;
    match.groups_[i] = std::string(text.substr(start, end - start));
  }
  return match;
}

}  // namespace quillmoor::engine
