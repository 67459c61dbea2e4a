/*
 * Writes log lines to standard error and hands the same message to the registered sinks. Both
 * exception functions build a text and pass it to Log, which does all the output. The sinks, the
 * id counter and the mute flag sit in one state behind one mutex. Markup is rendered only for
 * standard error.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/log_markup.h"

namespace quillmoor::engine {
namespace {

struct LogState {
  // Recursive, because Log holds it while sinks run: a sink that calls back into the log on the
  // same thread would otherwise block on itself.
  std::recursive_mutex mutex;
  std::vector<std::pair<int, LogSink>> sinks;
  int next_id = 1;
  bool to_stderr = true;
};

// Built on first use, so code that logs while other statics start up finds a finished state.
LogState& State() {
  static LogState state;
  return state;
}

// "#RRGGBB", "#RRGGBBAA" or a colour name as 24-bit red, green, blue.
std::optional<std::array<int, 3>> ParseMarkupColor(std::string_view value) {
  // Strips quotes only as a matching pair; a lone quote stays and makes the colour unreadable.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (!value.empty() && value.front() == '#') {
    value.remove_prefix(1);
    // The eight-digit form is accepted for its first three pairs; the alpha pair is not read.
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    std::array<int, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
      int channel = 0;
      for (int j = 0; j < 2; ++j) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(value[i * 2 + j])));
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // The digit was lowered above, so two cases are enough: "a5" gives 10, then 10 * 16 + 5 =
        // 165.
        channel = channel * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
      }
      rgb[i] = channel;
    }
    return rgb;
  }
  static constexpr std::pair<std::string_view, std::array<int, 3>> kNames[] = {
      {"black", {0, 0, 0}},       {"white", {255, 255, 255}},  {"red", {255, 0, 0}},     {"green", {0, 128, 0}},
      {"blue", {0, 0, 255}},      {"yellow", {255, 255, 0}},   {"cyan", {0, 255, 255}},  {"magenta", {255, 0, 255}},
      {"grey", {128, 128, 128}},  {"gray", {128, 128, 128}},   {"orange", {255, 165, 0}}, {"lime", {0, 255, 0}},
      {"purple", {128, 0, 128}},  {"brown", {165, 42, 42}},
  };
  std::string lower;
  for (char c : value) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (const auto& [name, rgb] : kNames)
    if (name == lower) return rgb;
  return std::nullopt;
}

// Asked again for each line written, so the answer follows standard error if it is redirected
// during the run.
bool StandardErrorIsTerminal() { return ::isatty(::fileno(stderr)) == 1; }

}  // namespace

// Copies plain text through and looks at one '<' to '>' stretch at a time. Tag names are matched
// exactly, so <B> is unknown and stays in the text.
std::string RenderLogMarkup(std::string_view message, bool ansi) {
  std::string out;
  out.reserve(message.size());
  size_t i = 0;
  while (i < message.size()) {
    const size_t open = message.find('<', i);
    if (open == std::string_view::npos) {
      out.append(message.substr(i));
      break;
    }
    out.append(message.substr(i, open - i));
    const size_t close = message.find('>', open + 1);
    // Without a '>' in the rest no further tag can close, so the rest is copied as it is.
    if (close == std::string_view::npos) {
      out.append(message.substr(open));
      break;
    }
    const std::string_view tag = message.substr(open + 1, close - open - 1);
    std::string replacement;
    bool known = true;
    if (tag == "b") {
      replacement = "\x1b[1m";
    } else if (tag == "/b") {
      replacement = "\x1b[22m";
    } else if (tag == "i") {
      replacement = "\x1b[3m";
    } else if (tag == "/i") {
      replacement = "\x1b[23m";
    } else if (tag == "/color") {
      // Goes back to the terminal's default text colour, not to that of an enclosing colour tag.
      replacement = "\x1b[39m";
    } else if (tag.starts_with("color=")) {
      const auto rgb = ParseMarkupColor(tag.substr(6));
      // A colour that cannot be read makes the whole tag unknown, so it stays visible in the line.
      known = rgb.has_value();
      if (known)
        replacement = "\x1b[38;2;" + std::to_string((*rgb)[0]) + ";" + std::to_string((*rgb)[1]) + ";" +
                      std::to_string((*rgb)[2]) + "m";
    } else if (tag == "/size" || tag.starts_with("size=")) {
      // Sizes have no terminal form.
    } else {
      known = false;
    }
    if (!known) {
      // Emits just the '<' and scans on right behind it, because the stretch may hold a real tag.
      // In "a < b <b>x" the first stretch is " b <b", which is unknown; the next search then finds
      // <b>.
      out.push_back('<');
      i = open + 1;
      continue;
    }
    if (ansi) out.append(replacement);
    i = close + 1;
  }
  return out;
}

const char* LogLevelName(LogLevel level) noexcept {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  // Reached only by a value cast from outside the enum.
  return "?";
}

void Log(LogLevel level, std::string_view message) {
  auto& state = State();
  // Held over the write and the sinks, so lines of several threads do not mix and sinks see them
  // in the order they are printed.
  std::lock_guard lock(state.mutex);
  if (state.to_stderr) {
    const bool terminal = StandardErrorIsTerminal();
    std::string text = RenderLogMarkup(message, terminal);
    // Colour never runs on past the line.
    if (terminal && text.size() != message.size()) text.append("\x1b[0m");
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
  }
  // Sinks run even while standard error is muted and get the message with its tags. The loop walks
  // the live list, so a sink must not add or remove sinks.
  for (auto& [id, sink] : state.sinks) {
    try {
      sink(level, message);
    } catch (...) {
      // A faulty sink must not take logging down with it.
    }
  }
}

void LogException(const std::exception& error, std::string_view context) {
  std::string text;
  if (!context.empty()) {
    text.append(context);
    text.append(": ");
  }
  text.append(error.what());
  Log(LogLevel::Exception, text);
}

void LogCurrentException(std::string_view context) {
  try {
    // Throws the exception being handled once more to learn its type. Call this only from inside a
    // catch block: with no exception in flight, a bare throw ends the program.
    throw;
  } catch (const std::exception& error) {
    LogException(error, context);
  } catch (...) {
    std::string text(context);
    text.append(context.empty() ? "unknown exception" : ": unknown exception");
    Log(LogLevel::Exception, text);
  }
}

int AddLogSink(LogSink sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // Ids only count up, so the id of a removed sink is not handed to the next one.
  int id = state.next_id++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void RemoveLogSink(int id) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // An id that is not registered removes nothing.
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void SetLogToStandardError(bool enabled) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.to_stderr = enabled;
}

}  // namespace quillmoor::engine
