/*
 * Turns dotted version text into a Version and back. Parse takes the pieces left to right and
 * throws at the first bad one. Numbers are kept rather than text, so "1.02" comes back as "1.2".
 */
#include "framework/extensions/base_extension.h"

#include <charconv>
#include <stdexcept>

namespace quillmoor::framework {

Version Version::Parse(std::string_view text) {
  int parts[4] = {-1, -1, -1, -1};
  int count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string_view piece = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
    // A fifth piece fails here, before it could be written past the array. The digit test is
    // needed because from_chars accepts a leading minus. A trailing dot, as in "1.2.", leaves an
    // empty piece.
    if (count == 4 || piece.empty() || piece.front() < '0' || piece.front() > '9')
      throw std::invalid_argument("Version string portion was not in a correct format: \"" + std::string(text) + "\"");
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size())
      throw std::invalid_argument("Version string portion was not in a correct format: \"" + std::string(text) + "\"");
    parts[count++] = value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (count < 2)
    throw std::invalid_argument("Version string was not in a correct format: \"" + std::string(text) + "\"");
  return Version{parts[0], parts[1], parts[2], parts[3]};
}

std::string Version::ToString() const {
  std::string text = std::to_string(Major) + "." + std::to_string(Minor);
  // Revision is nested under Build because, written alone, it would be read back as Build.
  if (Build >= 0) {
    text += "." + std::to_string(Build);
    if (Revision >= 0) text += "." + std::to_string(Revision);
  }
  return text;
}

}  // namespace quillmoor::framework
