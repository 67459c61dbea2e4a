/*
 * Serves localized texts and language changes on top of the shared LocalizationTable, which holds
 * the terms and the current language. The service itself keeps only the change event and the reset
 * settings, so Initialize must have loaded the table before texts are asked for. The switcher at
 * the end goes through the service interface, so its changes are validated and announced like
 * others made there.
 */
#include "foundation/localization/localization_service.h"

#include <algorithm>

#include "engine/core/format.h"
#include "foundation/localization/localization_table.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::foundation {

void LocalizationService::Describe(engine::ComponentType<LocalizationService>& type) {
  type.Field("resetLanguageAfterExitingPlayMode", &LocalizationService::resetLanguageAfterExitingPlayMode)
      .Field("targetLanguageAfterExitingPlayMode", &LocalizationService::targetLanguageAfterExitingPlayMode);
}

void LocalizationService::Register() {
  engine::ComponentRegistry::Register<LocalizationService>("LocalizationService");
}

int LocalizationService::AddOnLanguageChanged(std::function<void()> handler) {
  return on_language_changed_.Add(std::move(handler));
}

void LocalizationService::RemoveOnLanguageChanged(int token) { on_language_changed_.Remove(token); }

std::vector<std::string> LocalizationService::AvailableLanguages() const {
  return LocalizationTable::Instance().GetEnabledLanguageNames();
}

std::string LocalizationService::CurrentLanguage() const { return LocalizationTable::Instance().GetCurrentLanguage(); }

std::string LocalizationService::GetTextForKey(std::string_view key) const {
  auto& table = LocalizationTable::Instance();
  auto text = table.TryGetTranslation(key, table.GetCurrentLanguage());
  if (!text) throw LocalizationException("Localization key " + std::string(key) + " doesn't exist");
  // Dereferencing the optional gives an lvalue, so without the explicit move the string would be
  // copied.
  return std::move(*text);
}

std::string LocalizationService::GetTextForKey(std::string_view key, const std::vector<std::string>& parameters) const {
  // The single-argument overload does the lookup, so a missing key throws before any formatting.
  return engine::FormatComposite(GetTextForKey(key), parameters);
}

void LocalizationService::ChangeLanguage(std::string_view language) {
  auto& table = LocalizationTable::Instance();
  if (!table.IsLanguageEnabled(language)) {
    throw LocalizationException("Language " + std::string(language) +
                                " doesn't exist or is disabled in the localization settings");
  }
  // This must be a copy: GetCurrentLanguage returns a reference to the string that
  // SetCurrentLanguage overwrites, and a reference would compare equal to the new language, so the
  // event would not fire.
  const std::string previous = table.GetCurrentLanguage();
  table.SetCurrentLanguage(language);
  // Raised after the table has changed, so handlers read texts in the new language. Choosing the
  // current language again saves it but raises nothing.
  if (previous != language) on_language_changed_.Invoke();
}

void LocalizationService::Initialize() {
  auto& table = LocalizationTable::Instance();
  // A table that is already loaded is kept, along with its current language.
  if (!table.IsInitialized()) table.Initialize();
}

void LocalizationService::InitializeService(framework::IServiceContainer&, CompleteCallback onCompleteCallback,
                                            ErrorCallback) {
  // Loading is synchronous, and an exception from it skips the completion callback.
  Initialize();
  if (onCompleteCallback) onCompleteCallback();
}

void LocalizationService::ResetLanguageOnExit() {
  if (!resetLanguageAfterExitingPlayMode) return;
  if (targetLanguageAfterExitingPlayMode.empty())
    throw LocalizationException("Please set target language to reset to in Localization Service");
  // Writes straight to the table, so the change event is not raised.
  LocalizationTable::Instance().SetCurrentLanguage(targetLanguageAfterExitingPlayMode);
}

void LocalizationLanguageSwitcher::Describe(engine::ComponentType<LocalizationLanguageSwitcher>& type) {
  type.Operation("SwitchLanguage", &LocalizationLanguageSwitcher::SwitchLanguage);
}

void LocalizationLanguageSwitcher::Register() {
  engine::ComponentRegistry::Register<LocalizationLanguageSwitcher>("LocalizationLanguageSwitcher");
}

void LocalizationLanguageSwitcher::SwitchLanguage() {
  if (!is_initialized_) {
    // The service, the language list and the position are looked up on the first call only; later
    // calls step from the remembered index.
    is_initialized_ = true;
    localization_service_ = CachedServices::Localization();
    if (localization_service_) {
      available_languages_ = localization_service_->AvailableLanguages();
      const std::string current = localization_service_->CurrentLanguage();
      auto found = std::find(available_languages_.begin(), available_languages_.end(), current);
      current_index_ =
          found == available_languages_.end() ? -1 : static_cast<int>(found - available_languages_.begin());
    }
  }
  // Also covers a missing service and an empty list, since both leave the index at -1. Past this
  // point the service is set and the modulo below cannot divide by zero.
  if (current_index_ == -1) {
    throw LocalizationException(
        "Current language is not among the available languages; enable it in the localization settings");
  }
  // Wraps at the end: with three languages, index 2 gives (2 + 1) % 3 = 0, the first one.
  current_index_ = (current_index_ + 1) % static_cast<int>(available_languages_.size());
  localization_service_->ChangeLanguage(available_languages_[current_index_]);
}

}  // namespace quillmoor::foundation
