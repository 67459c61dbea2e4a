#pragma once
// A price in cards and coins. The commander and tank upgrade records are this one record under
// their own names (a missing member names the record it was read as).

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

// A record name usable as a template argument.
template <std::size_t N>
struct RecordName {
  constexpr RecordName(const char (&text)[N]) { std::copy_n(text, N, chars); }
  constexpr std::string_view View() const { return {chars, N - 1}; }
  char chars[N];
};

template <RecordName Name>
class CardsAndCoinsPrice {
 public:
  std::optional<int> CardsCountJson;  // "CardsCount"
  std::optional<int> CoinsCountJson;  // "CoinsCount"

  int CardsCount() const { return RequireMember(CardsCountJson, "CardsCountJson", Name.View()); }
  int CoinsCount() const { return RequireMember(CoinsCountJson, "CoinsCountJson", Name.View()); }

  void ReadJson(const SettingsReader& reader) {
    reader.Member("CardsCount", CardsCountJson);
    reader.Member("CoinsCount", CoinsCountJson);
  }
};

}  // namespace quillmoor::settings
