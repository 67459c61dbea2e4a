/*
 * Splits CSV text into rows, fields and a grid, and writes key and value pairs as lines.
 * SplitCsvGrid drives the reading: it takes the rows of SplitCsvGridByRows, cuts each with
 * SplitCsvLine and stores the fields by column. The two save methods write their texts as given,
 * without quoting, so a value with commas has to be encoded beforehand, as
 * GetJsonStringWithCsvFormat does for JSON.
 */
#include "framework/build_info/csv_reader.h"

#include <algorithm>
#include <fstream>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::framework {

namespace {

// The search goes on behind the inserted text, so replacing a quote by two quotes ends. The text
// to find must not be empty, or the loop would not finish.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

// A line feed at the end yields one more, empty row: "a\nb\n" gives "a", "b" and "". A carriage
// return stays part of its row.
std::vector<std::string> CSVReader::SplitCsvGridByRows(std::string_view text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find('\n', start);
    std::string_view row = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (row.find(COMMENT_KEY) == std::string_view::npos) rows.emplace_back(row);
    if (at == std::string_view::npos) return rows;
    start = at + 1;
  }
}

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
  std::string text(line);
  // Doubled quotes shrink before the split, so the test for a quote before a comma already sees
  // the final characters.
  ReplaceAll(text, "\"\"", "\"");
  std::vector<std::string> fields;
  auto add = [&](std::size_t from, std::size_t to) {
    std::string field = text.substr(from, to - from);
    // Undoes the encoding of a comma inside a field: 1","2 becomes 1,2.
    ReplaceAll(field, "\",\"", ",");
    fields.push_back(std::move(field));
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i + 1 == text.size()) {
      add(start, i + 1);  // the last character ends the last field, a comma included
      break;
    }
    if (text[i] == ',' && (i == 0 || text[i - 1] != '"')) {
      add(start, i);
      start = i + 1;
    }
  }
  // An empty line never enters the loop and has no fields at all.
  return fields;
}

std::vector<std::vector<std::string>> CSVReader::SplitCsvGrid(std::string_view text) {
  const std::vector<std::string> rows = SplitCsvGridByRows(text);
  std::vector<std::vector<std::string>> lines;
  std::size_t width = 0;
  for (const auto& row : rows) {
    lines.push_back(SplitCsvLine(row));
    width = std::max(width, lines.back().size());
  }
  // The longest row sets the width, and cells that shorter rows lack stay empty. "a,b\nc" gives 3
  // columns of 3 cells, with "c" in grid[0][1].
  std::vector<std::vector<std::string>> grid(width + 1, std::vector<std::string>(rows.size() + 1));
  for (std::size_t y = 0; y < lines.size(); ++y)
    for (std::size_t x = 0; x < lines[y].size(); ++x) grid[x][y] = lines[y][x];
  return grid;
}

std::string CSVReader::GetJsonStringWithCsvFormat(std::string_view json) {
  std::string text(json);
  // Quotes must be doubled before the commas are wrapped, or the quotes added around the commas
  // would be doubled as well. [1,2] becomes [1","2], whose comma follows a quote and therefore
  // does not split the field.
  ReplaceAll(text, "\"", "\"\"");
  ReplaceAll(text, ",", "\",\"");
  return text;
}

bool CSVReader::SaveCSV(const std::map<std::string, std::string>& map, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    engine::LogError("CSV file cannot be written: " + path.generic_string());
    return false;
  }
  for (const auto& [key, value] : map) out << key << ',' << value << '\n';
  // A failed write leaves the stream in a failed state, so one test after the loop covers the
  // lines before it.
  return static_cast<bool>(out);
}

bool CSVReader::SaveLineToCSV(std::string_view key, std::string_view value, std::string_view fileName,
                              const std::filesystem::path& folder) {
  // The name is checked before it is joined to the folder, so a refused name opens no file.
  if (!engine::IsContentName(fileName)) {
    engine::LogError("CSV file name refused: \"" + std::string(fileName) + "\"");
    return false;
  }
  const std::filesystem::path file = folder / (std::string(fileName) + ".csv");
  // Append mode keeps the lines already there and creates a missing file, but not a missing
  // folder.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) {
    engine::LogError("CSV file cannot be written: " + file.generic_string());
    return false;
  }
  out << key << ',' << value << '\n';
  return static_cast<bool>(out);
}

void CSVReader::DebugOutputGrid(const std::vector<std::vector<std::string>>& grid) {
  // The first column gives the height for all, so the columns must be equally long, as
  // SplitCsvGrid makes them.
  const std::size_t height = grid.empty() ? 0 : grid.front().size();
  for (std::size_t y = 0; y < height; ++y) {
    std::string row;
    for (std::size_t x = 0; x < grid.size(); ++x) row += grid[x][y] + "|";
    CustomDebug::Log(row);
  }
}

}  // namespace quillmoor::framework
