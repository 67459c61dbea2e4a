/*
 * Makes random ids and turns ids into text and back. Text digits and bytes run in the same order,
 * so the first two digits are byte 0, and a parsed id prints as the same digits in lower case.
 * Parse is TryParse with an exception in place of the empty result.
 */
#include "engine/core/guid.h"

#include <mutex>
#include <random>
#include <stdexcept>

namespace quillmoor::engine {
namespace {

// -1 marks a character that is no hex digit; 'b' gives 11.
int HexValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Trim(std::string_view text) noexcept {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

Guid Guid::NewGuid() {
  // The generator is seeded once, on the first call, but each draw changes its state, so draws
  // need the lock.
  static std::mutex mutex;
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  std::array<std::uint8_t, 16> bytes{};
  {
    std::lock_guard lock(mutex);
    for (int half = 0; half < 2; ++half) {
      std::uint64_t draw = generator();
      for (int i = 0; i < 8; ++i) bytes[half * 8 + i] = static_cast<std::uint8_t>(draw >> (8 * i));
    }
  }
  // Keeps the low four bits and sets the high four to 4: 0xAB becomes 0x4B, so the third text
  // group starts with 4.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
  text = Trim(text);
  // Blanks were trimmed outside the braces only; one inside them makes the text fail.
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
  const bool dashed = text.size() == 36;
  if (!dashed && text.size() != 32) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  int digit = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A dash is required at these four places; anywhere else HexValue rejects it.
    if (dashed && (i == 8 || i == 13 || i == 18 || i == 23)) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    const int value = HexValue(text[i]);
    if (value < 0) return std::nullopt;
    // `digit` counts hex digits without the dashes. The even one fills the high half of a byte,
    // the odd one the low half: "4f" gives 0x40, then 0x4F.
    bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] | (digit % 2 == 0 ? value << 4 : value));
    ++digit;
  }
  return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
  if (auto guid = TryParse(text)) return *guid;
  throw std::invalid_argument("Unrecognized Guid format: \"" + std::string(text) + "\"");
}

std::string Guid::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[bytes_[i] >> 4];
    text += kDigits[bytes_[i] & 0x0F];
  }
  return text;
}

}  // namespace quillmoor::engine
