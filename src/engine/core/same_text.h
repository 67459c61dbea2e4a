#pragma once
// Equality of short texts compared a word at a time, for names asked again every frame (bones,
// haptic ids): they are a few bytes long, and a call to memcmp for each costs more than the compare.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillmoor::engine {

namespace same_text_detail {
template <class W>
inline W Word(const char* bytes) noexcept {
  W word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}
}  // namespace same_text_detail

[[gnu::always_inline]] inline bool SameText(std::string_view a, std::string_view b) noexcept {
  using same_text_detail::Word;
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n > 16) return std::memcmp(x, y, n) == 0;
  // Two words, overlapping when shorter than both, cover every byte.
  if (n >= 8)
    return Word<std::uint64_t>(x) == Word<std::uint64_t>(y) &&
           Word<std::uint64_t>(x + n - 8) == Word<std::uint64_t>(y + n - 8);
  if (n >= 4)
    return Word<std::uint32_t>(x) == Word<std::uint32_t>(y) &&
           Word<std::uint32_t>(x + n - 4) == Word<std::uint32_t>(y + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

}  // namespace quillmoor::engine
