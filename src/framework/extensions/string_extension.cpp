#include "framework/extensions/string_extension.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace quillmoor::framework {
namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

std::string_view TrimWhiteSpace(std::string_view text) noexcept {
  const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Drops a leading '+', which from_chars does not take; "+-1" stays invalid.
std::string_view DropPlus(std::string_view text) noexcept {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return {};
  }
  return text;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  text = DropPlus(TrimWhiteSpace(text));
  if (text.empty()) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void ShortenRun(std::string_view digits, std::string& out) {
  const std::size_t count = digits.size();
  if (count <= 3) {
    out += digits;
    return;
  }
  const std::size_t dropped = count <= 6 ? 3 : 6;
  const char suffix = count <= 6 ? 'k' : 'M';
  const std::size_t kept = count - dropped;
  out += digits.substr(0, kept);
  if (kept <= 2 && digits[kept] != '0') {
    out += '.';
    out += digits[kept];
  }
  out += suffix;
}

}  // namespace

std::string StringExtension::GetShortNumberForm(std::string_view text) {
  // Runs are independent, so one forward pass gives the same text as a scan from the end.
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    ShortenRun(text.substr(i, end - i), out);
    i = end;
  }
  return out;
}

std::string StringExtension::RemoveChars(std::string_view text, char removed) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != removed) out += c;
  return out;
}

std::string StringExtension::RemoveCharsControl(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32 || c == NEWLINE_SYMBOL) out += c;
  return out;
}

std::string StringExtension::PascalToSnakeCase(std::string_view text) {
  std::string out;
  out.reserve(text.size() + STANDARD_VARIABLE_NAME_MAX_WORDS_COUNT);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      if (i != 0) out += UNDERSCORE_SYMBOL;
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
  return out;
}

std::string StringExtension::ReplaceLastOccurrence(std::string_view source, std::string_view find,
                                                   std::string_view replace) {
  const std::size_t place = find.empty() ? std::string_view::npos : source.rfind(find);
  if (place == std::string_view::npos) return std::string(source);
  std::string out(source.substr(0, place));
  out += replace;
  out += source.substr(place + find.size());
  return out;
}

float StringExtension::ParseFloat(std::string_view text, float defaultValue) {
  text = DropPlus(TrimWhiteSpace(text));
  if (text.empty()) return defaultValue;
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

int StringExtension::ParseInt(std::string_view text, int defaultValue) {
  return ParseWhole<int>(text).value_or(defaultValue);
}

std::uint16_t StringExtension::ParseUShort(std::string_view text, std::uint16_t defaultValue) {
  // "-0" is a valid unsigned zero, as the platform reads it.
  const auto value = ParseWhole<int>(text);
  if (!value || *value < 0 || *value > std::numeric_limits<std::uint16_t>::max()) return defaultValue;
  return static_cast<std::uint16_t>(*value);
}

int StringExtension::IndexOf(std::string_view text, const std::function<bool(char)>& predicate) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (predicate(text[i])) return static_cast<int>(i);
  return -1;
}

int StringExtension::LastIndexOf(std::string_view text, const std::function<bool(char)>& predicate) {
  for (std::size_t i = text.size(); i-- > 0;)
    if (predicate(text[i])) return static_cast<int>(i);
  return -1;
}

std::string StringExtension::FormatDigits(std::int64_t value, int minimumDigits) {
  char buffer[24];
  const auto magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  (void)error;
  std::string digits(buffer, end);
  std::string out = value < 0 ? "-" : "";
  if (static_cast<int>(digits.size()) < minimumDigits) out.append(minimumDigits - digits.size(), '0');
  return out + digits;
}

}  // namespace quillmoor::framework
