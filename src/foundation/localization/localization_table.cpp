/*
 * Loads the term table from JSON, picks the current language and answers lookups from memory. Load
 * does all the parsing for both the game's file and tables passed in directly. The language choice
 * is shared with the preferences: Load reads it and SetCurrentLanguage writes it.
 */
#include "foundation/localization/localization_table.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/content.h"
#include "engine/scene/serialization.h"
#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::foundation {

LocalizationTable& LocalizationTable::Instance() {
  static LocalizationTable table;
  return table;
}

void LocalizationTable::Initialize() { LoadFile(engine::GetContentRoot() / "localization" / "terms.json"); }

void LocalizationTable::LoadFile(const std::filesystem::path& file) {
  Load(engine::ReadContentJson(file), file.string());
}

void LocalizationTable::Load(const nlohmann::json& table, std::string_view source) {
  const auto fail = [source](const std::string& message) {
    throw std::runtime_error(std::string(source) + ": " + message);
  };
  if (!table.is_object()) fail("expected an object");
  // Parsing fills locals, so a malformed table throws before the members are touched and the
  // previous table stays in use.
  std::vector<Language> languages;
  decltype(terms_) terms;
  try {
    // Named copies keep the JSON alive during the loops; calling items() on a temporary inside the
    // range-for could leave it dangling.
    const nlohmann::json language_list = table.value("languages", nlohmann::json::array());
    const nlohmann::json term_rows = table.value("terms", nlohmann::json::object());
    for (const auto& entry : language_list) {
      Language language;
      language.name = entry.at("name").get<std::string>();
      language.code = entry.value("code", std::string());
      language.enabled = entry.value("enabled", true);
      if (language.name.empty()) fail("a language without a name");
      languages.push_back(std::move(language));
    }
    for (const auto& [term, texts] : term_rows.items()) {
      auto& row = terms[term];
      for (const auto& [language, text] : texts.items()) {
        // A null text is left out, so a lookup reports it as missing, whereas an empty string
        // counts as a translation.
        if (!text.is_null()) row[language] = text.get<std::string>();
      }
    }
  } catch (const nlohmann::json::exception& error) {
    // JSON errors are rethrown as std::runtime_error with the source in front. The errors raised
    // by fail inside the try are not JSON exceptions and pass through unchanged.
    fail(error.what());
  }
  languages_ = std::move(languages);
  terms_ = std::move(terms);
  initialized_ = true;

  const std::string saved = framework::CustomPlayerPrefs::GetString(kCurrentLanguageKey, "");
  // Has to follow the move into languages_, which this check reads. With nothing saved the name is
  // "", which cannot match because nameless languages are rejected above.
  if (IsLanguageEnabled(saved)) {
    current_language_ = saved;
  } else {
    const auto enabled = GetEnabledLanguageNames();
    // The fallback is not saved: if "German" is saved but disabled, "English" may be used now, and
    // German returns on a later load that enables it.
    current_language_ = enabled.empty() ? std::string() : enabled.front();
  }
}

void LocalizationTable::Clear() {
  // The saved preference is left alone, so the next Load can restore the player's choice.
  languages_.clear();
  terms_.clear();
  current_language_.clear();
  initialized_ = false;
}

std::vector<std::string> LocalizationTable::GetEnabledLanguageNames() const {
  std::vector<std::string> names;
  for (const auto& language : languages_)
    if (language.enabled) names.push_back(language.name);
  return names;
}

bool LocalizationTable::IsLanguageEnabled(std::string_view name) const {
  for (const auto& language : languages_)
    if (language.enabled && language.name == name) return true;
  return false;
}

void LocalizationTable::SetCurrentLanguage(std::string_view name) {
  current_language_ = std::string(name);
  framework::CustomPlayerPrefs::SetString(kCurrentLanguageKey, name);
}

std::optional<std::string> LocalizationTable::TryGetTranslation(std::string_view term,
                                                                std::string_view language) const {
  auto row = terms_.find(std::string(term));
  if (row == terms_.end()) return std::nullopt;
  auto text = row->second.find(std::string(language));
  // There is no fallback to another language.
  if (text == row->second.end()) return std::nullopt;
  return text->second;
}

}  // namespace quillmoor::foundation
