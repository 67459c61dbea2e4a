/*
 * Checks that a personal data deletion event, sent through the global EventDispatcher, makes a
 * living PersonalDataHandler cover the screen and pause the game, and fixes the values of the
 * LoaderSettings presets. The handler gets recording fakes in its constructor, listens from then
 * on and stops when it is destroyed. The tests compare the number of recorded calls as well as
 * their arguments.
 */
#include "flow/startup/personal_data_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/contracts/module_events.h"
#include "framework/events/event_dispatcher.h"

namespace quillmoor::flow {
namespace {

class FakePrivacyManager : public device::IPrivacyManager {};

class FakeCrossFade : public ICrossFadeService {
 public:
  // Only forced covers are recorded; a handler that used the ordinary FadeIn would leave this
  // empty and fail the test.
  std::vector<std::optional<LoaderSettings>> forced;
  void FadeInForced(std::optional<LoaderSettings> loaderSettings) override { forced.push_back(loaderSettings); }
  void FadeIn(std::optional<LoaderSettings>, std::function<void()>) override {}
  void FadeOut(std::function<void()>) override {}
  void FadeInOut(std::optional<LoaderSettings>, std::function<void()>, std::function<void()>) override {}
  void FadeOutForced() override {}
};

class FakeGame : public teams::IGameService {
 public:
  std::vector<std::pair<bool, std::string>> pauses;
  // The last request decides: false before any call, true after PauseGame(true), false again after
  // a later PauseGame(false).
  bool IsGamePaused() const override { return !pauses.empty() && pauses.back().first; }
  void PauseGame(bool isPaused, const std::string& reason) override { pauses.emplace_back(isPaused, reason); }
};


void ReportDeletion() { framework::EventDispatcher::Dispatch(framework::PrivacyPersonalDataDeletingDetected{}); }

TEST(PersonalDataHandlerTest, DeletionCoversTheScreenAndPausesTheGameForGood) {
  auto privacy = std::make_shared<FakePrivacyManager>();
  auto fade = std::make_shared<FakeCrossFade>();
  auto game = std::make_shared<FakeGame>();
  PersonalDataHandler handler(privacy, fade, game);
  EXPECT_EQ(handler.PrivacyManager(), privacy);
  EXPECT_EQ(handler.CrossFadeService(), fade);
  EXPECT_EQ(handler.GameService(), game);
  // Creating the handler must not cover anything by itself; only the event does.
  EXPECT_TRUE(fade->forced.empty());

  ReportDeletion();
  ASSERT_EQ(fade->forced.size(), 1u);
  EXPECT_FALSE(fade->forced[0].has_value());  // no loader settings
  ASSERT_EQ(game->pauses.size(), 1u);
  EXPECT_TRUE(game->pauses[0].first);
  EXPECT_EQ(game->pauses[0].second, "Personal data removed (GDPR)");
  EXPECT_TRUE(game->IsGamePaused());
}

TEST(PersonalDataHandlerTest, AbsentServicesAreSkippedAndADroppedHandlerHearsNothing) {
  auto fade = std::make_shared<FakeCrossFade>();
  {
    PersonalDataHandler onlyFade(nullptr, fade, nullptr);
    PersonalDataHandler nothing(nullptr, nullptr, nullptr);
    // Both handlers hear this event. One has no game to pause and the other has no services at
    // all, so the single cover comes from onlyFade.
    ReportDeletion();
    EXPECT_EQ(fade->forced.size(), 1u);
  }
  // Both handlers are gone by now. A subscription that outlived them would raise the count to 2 or
  // call into a destroyed object.
  ReportDeletion();
  EXPECT_EQ(fade->forced.size(), 1u);
}

TEST(LoaderSettingsTest, Presets) {
  const struct {
    LoaderSettings settings;
    bool needed;
    float delay, duration;
  } cases[] = {{LoaderSettings::Default(), false, 0, 0},
               {LoaderSettings::Active(), true, 0, 0},
               {LoaderSettings::Fade(), true, 0.1f, 0.1f}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.settings.IsLoaderNeeded(), c.needed);
    EXPECT_FLOAT_EQ(c.settings.AppearLoaderDelay(), c.delay);
    EXPECT_FLOAT_EQ(c.settings.AppearLoaderDuration(), c.duration);
  }
}

}  // namespace
}  // namespace quillmoor::flow
