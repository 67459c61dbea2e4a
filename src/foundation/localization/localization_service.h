#pragma once
// The localization service: a thin layer over the game's term table that adds the missing-key
// failure, composite formatting, validated language changes and a change event. Created from
// its template by the start-up queue. Main thread only.

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/type_id.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/localization/i_localization_service.h"
#include "foundation/utils/constants_container.h"
#include "framework/events/multicast_event.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::foundation {

class LocalizationService final : public engine::Component,
                                  public ILocalizationService,
                                  public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(1, ILocalizationService);

  static void Describe(engine::ComponentType<LocalizationService>& type);
  // Registers the component under "LocalizationService".
  static void Register();

  int AddOnLanguageChanged(std::function<void()> handler) override;
  void RemoveOnLanguageChanged(int token) override;

  std::vector<std::string> AvailableLanguages() const override;
  std::string CurrentLanguage() const override;
  std::string GetTextForKey(std::string_view key) const override;
  std::string GetTextForKey(std::string_view key, const std::vector<std::string>& parameters) const override;
  void ChangeLanguage(std::string_view language) override;

  // Loads the term table when it is not loaded yet.
  void Initialize();
  void InitializeService(framework::IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;

  // The editor's play-mode exit reset: puts the target language back when asked to. Not wired
  // to the application's quit in game runs, where the player's choice must stay.
  void ResetLanguageOnExit();

  bool resetLanguageAfterExitingPlayMode = true;
  std::string targetLanguageAfterExitingPlayMode;

 private:
  framework::MulticastEvent<> on_language_changed_;
};

// A button's target: steps through the available languages.
class LocalizationLanguageSwitcher final : public engine::Component {
 public:
  static void Describe(engine::ComponentType<LocalizationLanguageSwitcher>& type);
  static void Register();

  void SwitchLanguage();

 private:
  bool is_initialized_ = false;
  std::shared_ptr<ILocalizationService> localization_service_;
  std::vector<std::string> available_languages_;
  int current_index_ = -1;
};

struct LocalizationExtensions {
  // True for an empty key and for "-".
  static bool IsEmptyLocalizationKey(std::string_view key) noexcept { return key.empty() || key == "-"; }
  static bool IsEmptyLocalizationKey(const std::string* key) noexcept {
    return key == nullptr || IsEmptyLocalizationKey(std::string_view(*key));
  }
};

struct StaticLocalizationKeys : ConstantsContainer<StaticLocalizationKeys, std::string_view> {
  // Shown when the address of the terms and privacy page cannot be obtained.
  static constexpr std::string_view MessageUITermsPrivacyError = "UI/Message_Popup/Terms_Privacy_Error";
  static constexpr auto Constants() { return std::tuple{&MessageUITermsPrivacyError}; }
};

// The currency sprites embedded in localized texts.
struct TextSpriteIds : ConstantsContainer<TextSpriteIds, std::string_view> {
  static constexpr std::string_view SoftCurrency = "0";
  static constexpr std::string_view HardCurrency = "1";
  static constexpr std::string_view TicketsCurrency = "3";
  static constexpr auto Constants() { return std::tuple{&SoftCurrency, &HardCurrency, &TicketsCurrency}; }
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::LocalizationService, "Quillmoor.Foundation", "LocalizationService");
QM_REGISTER_TYPE(quillmoor::foundation::LocalizationLanguageSwitcher, "Quillmoor.Foundation",
                 "LocalizationLanguageSwitcher");
