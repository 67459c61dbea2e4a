#pragma once
// The game's term table: terms × languages with an enabled flag per language and the current
// language, which is kept in the preferences. Right-to-left fixing is not needed by any of the
// game's languages and is left out.
//
// File form (content/localization/terms.json):
//   { "languages": [ { "name": "English", "code": "en", "enabled": true }, ... ],
//     "terms": { "UI/Some_Term": { "English": "Text", "German": "Text" }, ... } }
// Main thread only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillmoor::foundation {

class LocalizationTable {
 public:
  struct Language {
    std::string name;
    std::string code;
    bool enabled = true;
  };

  // The preferences key of the chosen language.
  static constexpr std::string_view kCurrentLanguageKey = "localization_current_language";

  // The table the game uses.
  static LocalizationTable& Instance();

  bool IsInitialized() const noexcept { return initialized_; }
  // Loads <content root>/localization/terms.json. Throws std::runtime_error when the file is
  // missing or malformed.
  void Initialize();
  // Replaces the table with `table` (same form as the file); `source` names it in errors.
  void Load(const nlohmann::json& table, std::string_view source = "localization table");
  void LoadFile(const std::filesystem::path& file);
  void Clear();

  const std::vector<Language>& GetAllLanguages() const noexcept { return languages_; }
  std::vector<std::string> GetEnabledLanguageNames() const;
  bool IsLanguageEnabled(std::string_view name) const;

  // The saved language when it is enabled, else the first enabled language ("" for none).
  const std::string& GetCurrentLanguage() const noexcept { return current_language_; }
  // Sets and saves the current language (no check against the list; callers validate).
  void SetCurrentLanguage(std::string_view name);

  // The term's text in `language`, or nothing when the term or its text there is missing.
  std::optional<std::string> TryGetTranslation(std::string_view term, std::string_view language) const;

 private:
  std::vector<Language> languages_;
  // term → language name → text
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> terms_;
  std::string current_language_;
  bool initialized_ = false;
};

}  // namespace quillmoor::foundation
