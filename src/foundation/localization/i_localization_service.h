#pragma once
// The player-visible texts by localization key, in the current language.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/type_id.h"

namespace quillmoor::foundation {

class LocalizationException : public std::runtime_error {
 public:
  explicit LocalizationException(const std::string& message) : std::runtime_error(message) {}
};

class ILocalizationService {
 public:
  virtual ~ILocalizationService() = default;

  // Raised after the current language changed to a different one. Returns a token for removal.
  virtual int AddOnLanguageChanged(std::function<void()> handler) = 0;
  virtual void RemoveOnLanguageChanged(int token) = 0;

  // The enabled languages, by name, in table order.
  virtual std::vector<std::string> AvailableLanguages() const = 0;
  virtual std::string CurrentLanguage() const = 0;

  // The translation in the current language; LocalizationException when there is none.
  virtual std::string GetTextForKey(std::string_view key) const = 0;
  // The translation used as a composite format: "{0}", "{1}" … take the parameters in order.
  virtual std::string GetTextForKey(std::string_view key, const std::vector<std::string>& parameters) const = 0;
  template <class... Args>
  std::string GetTextForKeyFormat(std::string_view key, const Args&... args) const {
    return GetTextForKey(key, std::vector<std::string>{engine::ToText(args)...});
  }

  // LocalizationException when the language is not available; the current one stays then.
  virtual void ChangeLanguage(std::string_view language) = 0;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::ILocalizationService, "Quillmoor.Foundation", "ILocalizationService");
