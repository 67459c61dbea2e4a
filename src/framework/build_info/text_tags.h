/*
 * Constant strings for marking up texts, held as views of literals, so using them allocates
 * nothing and they stay valid for the whole run.
 */
#pragma once
// Text tag tables: colour tags ("^C" + RRGGBBAA) and the placeholders of localized texts.

#include <string_view>

namespace quillmoor::framework::Constants {

// The last two digits are alpha: LIGHT_GRAY_SECOND_VERSION has the same 666666 as GRAY but AA (170
// of 255) instead of FF, and LIGHT_BLUE_SECOND_VERSION differs from BLUE in the same way.
struct TextColorTags {
  static constexpr std::string_view GRAY = "^C666666FF";
  static constexpr std::string_view GREEN = "^C64B804FF";
  static constexpr std::string_view BLUE = "^C0EB0EAFF";
  static constexpr std::string_view YELLOW = "^CFFFF00FF";
  static constexpr std::string_view LIGHT_GRAY = "^CBBBBBBFF";
  static constexpr std::string_view LIGHT_GREEN = "^C439A04AA";
  static constexpr std::string_view LIGHT_GRAY_SECOND_VERSION = "^C666666AA";
  static constexpr std::string_view LIGHT_BLUE_SECOND_VERSION = "^C0EB0EAAA";
  static constexpr std::string_view PERKS_DESK_GRAY = "^C5778A6FF";
  static constexpr std::string_view WHITE = "^CFFFFFFFF";
};

// A placeholder includes both percent signs, so replacing the whole constant leaves no stray sign
// in the text.
struct LocalizationTags {
  static constexpr std::string_view LINE = "%tag_line%";
  static constexpr std::string_view COMMA = "%tag_comma%";
  static constexpr std::string_view USER = "%tag_user%";
  static constexpr std::string_view TARGET = "%tag_target%";
  static constexpr std::string_view TYPE = "%tag_type%";
  static constexpr std::string_view KEY = "%tag_key%";
  static constexpr std::string_view NUMBER = "%tag_number%";
  static constexpr std::string_view START_COLOR = "%tag_start_color%";
  static constexpr std::string_view END_COLOR = "%tag_end_color%";
};

}  // namespace quillmoor::framework::Constants
