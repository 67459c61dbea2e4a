// The settings popup's switches land in the saved settings and on the sound manager; the terms and
// privacy link opens only a plain https address, handed to the browser as it is, and shows the
// error message for anything else, a failed request or a browser that did not open; offline it
// shows the no-internet popup without asking the privacy manager.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contracts/device/game_service_interfaces.h"
#include "contracts/device/services.h"
#include "contracts/ui/ui_manager.h"
#include "engine/storage/preferences_store.h"
#include "flow/game_flow/gui_helpers.h"
#include "flow/game_flow/menu_states.h"
#include "flow/game_flow/settings_helper.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/services/cached_services.h"
#include "framework/module_services/reachability_handler.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/common/common_prefs.h"
#include "contracts/settings/player_prefs_service.h"
#include "support/log_capture.h"
#include "ui/popups/common_popup.h"
#include "ui/popups/game_mode_selection_screen.h"
#include "ui/popups/main_settings_popup.h"

namespace quillmoor::flow {
namespace {

// Shows nothing and calls none of the callbacks; it only keeps what the tests read back. `active`
// holds the aliases that are up, `settings` the last settings handed over per alias. Hide takes an
// alias out of `active` but leaves its settings, so a popup can still be examined after it closes,
// and a test that wants a fresh look must clear `settings` itself.
class RecordingUi final : public ui::IUiManager {
 public:
  std::shared_ptr<engine::Camera> UiCamera() const override { return nullptr; }
  void Hide(std::string_view alias, ui::UiCallback, ui::UiCallback) override { active.erase(std::string(alias)); }
  void HideLast(ui::UiCallback, ui::UiCallback) override {}
  bool HasActiveItem(std::string_view alias) const override { return active.contains(std::string(alias)); }
  // Showing an alias twice leaves one entry in `active` and replaces its settings. The null result
  // means that no caller gets a live item to work with.
  std::shared_ptr<ui::IUiItem> ShowItem(std::string_view alias, std::shared_ptr<ui::IUiItemSettings> itemSettings,
                                        const ui::UiItemTypeCheck&, ui::UiCallback, ui::UiCallback) override {
    active.insert(std::string(alias));
    settings[std::string(alias)] = std::move(itemSettings);
    return nullptr;
  }
  std::set<std::string> active;
  std::map<std::string, std::shared_ptr<ui::IUiItemSettings>> settings;
};

// Answers inside the call itself, through exactly one of the two callbacks, so the outcome is
// settled as soon as OpenTermsAndPolicy returns and the tests need no waiting. `asked` goes up for
// failures too.
class Privacy final : public device::IPrivacyManager {
 public:
  std::string url;
  bool fails = false;
  int asked = 0;
  void GetTermsAndPolicyUrl(std::function<void(const std::string&)> onSuccess, std::function<void()> onFailure) override {
    ++asked;
    if (fails)
      onFailure();
    else
      onSuccess(url);
  }
};

// Both switches start on, so finding one off proves that the helper reached the sound manager.
// Playback does nothing.
class Sound final : public device::ISoundManager {
 public:
  bool sound = true, music = true;
  bool IsSoundEnabled() const override { return sound; }
  void SetSoundEnabled(bool enabled) override { sound = enabled; }
  bool IsMusicEnabled() const override { return music; }
  void SetMusicEnabled(bool enabled) override { music = enabled; }
  std::shared_ptr<device::IAudioSourceWrapper> Play(const std::shared_ptr<const device::SoundConfig>&,
                                                    FinishPlayCallback, std::string_view) override {
    return nullptr;
  }
  bool Stop(const std::shared_ptr<device::IAudioSourceWrapper>&) override { return false; }
  void StopAll() override {}
  void StopSoundWithFade(const std::shared_ptr<device::IAudioSourceWrapper>&, float, std::function<void()>) override {}
  void SetBlocked(bool, std::string_view) override {}
};

// Gives every slot in the prefs list a null answer, so a derived double overrides just the slots
// it needs. A slot added to that list is covered here without an edit.
class NoPrefs : public settings::IPlayerPrefsService {
 public:
#define QM_NO_PREFS(Name, Type) \
  std::shared_ptr<Type> Name() const override { return nullptr; }
  QM_PLAYER_PREFS_SLOTS(QM_NO_PREFS)
#undef QM_NO_PREFS
};
// Only the common prefs are there.
class Prefs final : public NoPrefs {
 public:
  std::shared_ptr<settings::ICommonPrefs> Common() const override { return common; }
  // Built along with the fixture's members, which is before SetUp installs the store. Each call of
  // Common() hands out this same object, so a test reads exactly what the helper wrote.
  std::shared_ptr<settings::CommonPrefs> common = std::make_shared<settings::CommonPrefs>(nullptr);
};

// Replaces three services; requests for others fall through to the base container. The members
// keep their concrete types so that tests can reach the recorded state directly.
class Services final : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<ui::IUiManager> UiManager() override { return ui; }
  std::shared_ptr<device::ISoundManager> SoundManager() override { return sound; }
  std::shared_ptr<settings::IPlayerPrefsService> PlayerPrefs() override { return prefs; }
  std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
  std::shared_ptr<Sound> sound = std::make_shared<Sound>();
  std::shared_ptr<Prefs> prefs = std::make_shared<Prefs>();
};

class SettingsHelperTest : public ::testing::Test {
 protected:
  // Everything installed here is held statically and outlives a single test, so each setting has
  // its counterpart in TearDown.
  void SetUp() override {
    framework::CustomPlayerPrefs::SetStore(&store_);
    foundation::CachedServices::OverrideServicesContainer(services_);
    SettingsHelper::SetPrivacyManager(privacy_);
    // The address is noted before the result is given, so an attempt that fails still appears in
    // `opened_`. The lambda captures the fixture and must be removed before the fixture goes.
    SettingsHelper::SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return browserOpens_;
    });
  }
  // Drops the opener and the store pointer, which would otherwise point into a destroyed fixture.
  // Reachability goes back to WiFi because the offline case leaves it at NotReachable, and the
  // next test would then never get as far as the privacy manager.
  void TearDown() override {
    SettingsHelper::SetUrlOpener(nullptr);
    SettingsHelper::SetPrivacyManager(nullptr);
    framework::ReachabilityHandler::Instance().SetStatus(framework::NetworkReachability::ReachableViaWiFi);
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
    framework::CustomPlayerPrefs::SetStore(nullptr);
  }
  // Looks up with find, so that asking does not add an empty entry to the map. No popup, settings
  // of another type and an empty text all give "", which the tests take as "no error shown".
  std::string Message() const {
    auto found = services_->ui->settings.find("Message_Popup");
    auto popup = found == services_->ui->settings.end()
                     ? nullptr
                     : std::dynamic_pointer_cast<ui::CommonPopupSettings>(found->second);
    return popup ? popup->Message : std::string();
  }

  quillmoor::testing::LogCapture log_;
  engine::PreferencesStore store_;
  std::shared_ptr<Services> services_ = std::make_shared<Services>();
  std::shared_ptr<Privacy> privacy_ = std::make_shared<Privacy>();
  std::vector<std::string> opened_;
  bool browserOpens_ = true;
};

TEST_F(SettingsHelperTest, TheSwitchesAreSavedAndReachTheSoundManager) {
  auto common = services_->prefs->Common();
  ASSERT_NE(common, nullptr);
  // The sound manager has no part in vibration, so this switch is checked in the saved prefs
  // alone.
  SettingsHelper::SwitchVibration(true);
  SettingsHelper::SwitchMusic(false);
  SettingsHelper::SwitchSound(false);
  EXPECT_TRUE(common->IsVibrationEnabled());
  EXPECT_FALSE(common->IsMusicEnabled());
  EXPECT_FALSE(common->IsSoundEnabled());
  EXPECT_FALSE(services_->sound->music);
  EXPECT_FALSE(services_->sound->sound);
  // Music goes back on while sound stays off, which would expose a helper that mixes up the two
  // switches.
  SettingsHelper::SwitchMusic(true);
  EXPECT_TRUE(common->IsMusicEnabled());
  EXPECT_TRUE(services_->sound->music);
  EXPECT_FALSE(common->IsSoundEnabled());
}

TEST_F(SettingsHelperTest, OnlyAPlainHttpsAddressIsOpenedAndAsOneArgument) {
  struct Case {
    std::string url;
    bool opened;
  };
  const std::vector<Case> cases = {
      {"https://example.org/terms", true},
      {"https://example.org", true},
      {"https://example.org/terms?lang=de#privacy", true},
      {"http://example.org/terms", false},
      {"HTTPS://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///terms", false},
      {"https://user@example.org/", false},
      {"https://example.org/a b", false},
      {"https://example.org/\"; rm -rf ~", false},
      {"https://example.org/x\n--new-window", false},
      {"https://example.org/`id`", false},
      {"", false},
      {" https://example.org", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Both records are emptied for each case, or an accepted address would still be there when the
    // next, refused one is checked.
    opened_.clear();
    services_->ui->settings.clear();
    privacy_->url = c.url;
    SettingsHelper::OpenTermsAndPolicy();
    EXPECT_EQ(SettingsHelper::IsSafeWebAddress(c.url), c.opened);
    if (c.opened) {
      // Comparing the whole list shows two things at once: the opener ran exactly once, and the
      // address reached it unchanged.
      EXPECT_EQ(opened_, std::vector<std::string>{c.url});
      EXPECT_EQ(Message(), "");
    } else {
      EXPECT_TRUE(opened_.empty());
      // No translations here: the key itself.
      EXPECT_EQ(Message(), SettingsHelper::kTermsPrivacyErrorKey);
    }
  }
}

TEST_F(SettingsHelperTest, AFailedRequestOrBrowserShowsTheErrorAndOfflineNothingIsAsked) {
  privacy_->fails = true;
  SettingsHelper::OpenTermsAndPolicy();
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(Message(), SettingsHelper::kTermsPrivacyErrorKey);

  services_->ui->settings.clear();
  privacy_->fails = false;
  privacy_->url = "https://example.org/terms";
  // The address is acceptable this time, so the opener does run and `opened_` grows from 0 to 1;
  // its false result alone brings up the error.
  browserOpens_ = false;
  SettingsHelper::OpenTermsAndPolicy();
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_EQ(Message(), SettingsHelper::kTermsPrivacyErrorKey);

  // Two requests have been made by now, one failed and one answered. The count must still be 2
  // after the offline call.
  const int asked = privacy_->asked;
  services_->ui->settings.clear();
  framework::ReachabilityHandler::Instance().SetStatus(framework::NetworkReachability::NotReachable);
  SettingsHelper::OpenTermsAndPolicy();
  EXPECT_EQ(privacy_->asked, asked);
  // The no-internet popup is recognised by its log entry, and the empty message shows that the
  // error popup did not come up as well.
  EXPECT_TRUE(log_.Contains("No internet popup requested"));
  EXPECT_EQ(Message(), "");
}

TEST_F(SettingsHelperTest, TheModePopupsSettingsButtonOpensTheSettingsPopupWhoseActionsAreTheHelpers) {
  auto common = services_->prefs->Common();
  // Music off and vibration on are set before the popup is built, while sound is left untouched
  // and is expected on. The popup must therefore read the saved values when it opens.
  common->SetIsMusicEnabled(false);
  common->SetIsVibrationEnabled(true);
  foundation::FlowSequencer sequencer{"Game Flow"};
  auto state = sequencer.CreateState<GameModeScreenState>("game_mode");
  sequencer.SetState(state);
  // Indexing gives a null pointer when the alias was never shown, which the assertion below
  // catches before the click is attempted.
  auto modePopup = std::dynamic_pointer_cast<ui::GameModeSelectionScreenSettings>(
      services_->ui->settings[GameModeScreenState::kPopupAlias]);
  ASSERT_TRUE(modePopup && modePopup->OnSettingsClicked);
  modePopup->OnSettingsClicked();
  auto popup = std::dynamic_pointer_cast<ui::MainSettingsPopupSettings>(services_->ui->settings[GuiHelper::kMainSettingsPopup]);
  ASSERT_TRUE(popup);
  // The saved switches as they stand; the terms link while a privacy manager answers.
  EXPECT_FALSE(popup->IsMusicEnabled);
  EXPECT_TRUE(popup->IsVibrationEnabled);
  EXPECT_TRUE(popup->IsSoundEnabled);
  EXPECT_TRUE(popup->IsPrivacyButtonAvailable);
  // A second press while it is up shows no second popup.
  services_->ui->settings.erase(GuiHelper::kMainSettingsPopup);
  // The alias is still in `active`, and only the recorded settings were erased, so their return
  // would mean a second ShowItem call. The first popup's settings live on through `popup`.
  modePopup->OnSettingsClicked();
  EXPECT_FALSE(services_->ui->settings.contains(GuiHelper::kMainSettingsPopup));

  popup->OnMusicSwitched(true);
  popup->OnSoundSwitched(false);
  popup->OnVibrationSwitched(false);
  EXPECT_TRUE(common->IsMusicEnabled());
  EXPECT_TRUE(services_->sound->music);
  EXPECT_FALSE(common->IsSoundEnabled());
  EXPECT_FALSE(services_->sound->sound);
  EXPECT_FALSE(common->IsVibrationEnabled());
  privacy_->url = "https://example.org/terms";
  popup->OnPrivacyClicked();
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.org/terms"});
  // Closing takes the alias out of `active`. Without that, the ShowMainSettingsPopup call further
  // down would be ignored like the second press above.
  popup->OnCloseRequested();
  EXPECT_FALSE(services_->ui->HasActiveItem(GuiHelper::kMainSettingsPopup));

  // Availability of the terms link is decided when the popup is built, so the popup has to be
  // shown again to see the change.
  SettingsHelper::SetPrivacyManager(nullptr);
  GuiHelper::ShowMainSettingsPopup();
  popup = std::dynamic_pointer_cast<ui::MainSettingsPopupSettings>(services_->ui->settings[GuiHelper::kMainSettingsPopup]);
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->IsPrivacyButtonAvailable);
}

}  // namespace
}  // namespace quillmoor::flow
