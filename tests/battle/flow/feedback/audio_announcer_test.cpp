// The audio announcer over a recording sound manager: its short queue (and a finished sound that
// takes only its own entry with it), the bell on every hit and "miss" after a turn that hit no
// other vehicle, on two real sides.

#include "battle/flow/feedback/audio_announcer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "battle/level/feedback_events.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/sound/sound_config.h"
#include "engine/core/content.h"
#include "feedback_test_support.h"

namespace quillmoor::level::testing {
namespace {

using Mode = AudioAnnouncer::AnnounceMode;

// Plays nothing: records which config each play started and keeps the queued plays' finish
// callbacks until the test ends them, as the manager's frame step would.
class RecordingSoundManager final : public device::ISoundManager {
 public:
  bool IsSoundEnabled() const override { return true; }
  void SetSoundEnabled(bool) override {}
  bool IsMusicEnabled() const override { return true; }
  void SetMusicEnabled(bool) override {}
  std::shared_ptr<device::IAudioSourceWrapper> Play(const std::shared_ptr<const device::SoundConfig>& config,
                                                    FinishPlayCallback finish, std::string_view) override {
    played.push_back(config->GetAssetName());
    if (finish) pending.push_back(std::move(finish));
    return nullptr;
  }
  bool Stop(const std::shared_ptr<device::IAudioSourceWrapper>&) override { return false; }
  void StopAll() override {}
  void StopSoundWithFade(const std::shared_ptr<device::IAudioSourceWrapper>&, float, std::function<void()>) override {}
  void SetBlocked(bool, std::string_view) override {}

  // The oldest queued sound ends.
  void FinishOldest() {
    ASSERT_FALSE(pending.empty());
    auto finish = std::move(pending.front());
    pending.pop_front();
    finish(nullptr);
  }

  std::vector<std::string> played;
  std::deque<FinishPlayCallback> pending;
};

class AudioAnnouncerTest : public BattleSidesTest {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    engine::SetContentRoot(QM_CONTENT_DIR);
    device::SoundConfig::ClearCache();
    announcer_ = engine::GameObject::Create("Audio Announcer", &level_->GetTransform())->AddComponent<AudioAnnouncer>();
    for (const auto& id : AudioAnnouncer::AllAnnouncerSoundIDs())
      announcer_->sounds.push_back({id, {"announcer_" + id}});
  }
  void TearDown() override {
    announcer_->Deinitialize();
    device::SoundConfig::ClearCache();
    BattleSidesTest::TearDown();
  }
  void Announce() {
    announcer_->Initialize(flow_, feedback_, manager_.AllVehicleEntities(), manager_.ActingVehicleEntity(), sounds_,
                           perfect_events_);
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> ids;
    for (const auto& name : sounds_.played) ids.push_back(name.substr(std::string("announcer_").size()));
    return ids;
  }

  RecordingSoundManager sounds_;
  std::shared_ptr<AudioAnnouncer> announcer_;
};

TEST_F(AudioAnnouncerTest, TheQueueHoldsThreeAndAFinishedSoundTakesOnlyItsOwnEntry) {
  Start(1, 1);
  Announce();
  const Mode queued = Mode::UseQueue;
  announcer_->Announce("hit", queued);
  announcer_->Announce("critical_hit", queued);
  announcer_->Announce("perfect_shot", queued);
  EXPECT_EQ(announcer_->QueuedIds(), (std::vector<std::string>{"hit", "critical_hit", "perfect_shot"}));
  EXPECT_EQ(Played(), (std::vector<std::string>{"hit"})) << "one at a time";

  // A fourth drops the front entry; the sound playing still ends by itself.
  announcer_->Announce("tough_nut", queued);
  EXPECT_EQ(announcer_->QueuedIds(), (std::vector<std::string>{"critical_hit", "perfect_shot", "tough_nut"}));
  EXPECT_EQ(Played().size(), 1u) << "nothing talks over the playing sound";

  // Its end removes nothing newer: every pending call is still heard, in order.
  sounds_.FinishOldest();
  EXPECT_EQ(announcer_->QueuedIds(), (std::vector<std::string>{"critical_hit", "perfect_shot", "tough_nut"}));
  sounds_.FinishOldest();
  sounds_.FinishOldest();
  sounds_.FinishOldest();
  EXPECT_EQ(Played(), (std::vector<std::string>{"hit", "critical_hit", "perfect_shot", "tough_nut"}));
  EXPECT_TRUE(announcer_->QueuedIds().empty());

  // The same id twice in a row while it is last in the queue plays once.
  announcer_->Announce("miss", Mode::UseQueue | Mode::IgnoreIfAlreadyAdded);
  announcer_->Announce("miss", Mode::UseQueue | Mode::IgnoreIfAlreadyAdded);
  EXPECT_EQ(announcer_->QueuedIds(), (std::vector<std::string>{"miss"}));
  // Clearing keeps the one playing.
  announcer_->Announce("hit", queued);
  announcer_->Announce("no_fuel", Mode::UseQueue | Mode::CleanAllExceptCurrent);
  EXPECT_EQ(announcer_->QueuedIds(), (std::vector<std::string>{"miss", "no_fuel"}));

  // Immediate sounds bypass the queue; an empty id is refused.
  announcer_->Announce("damage_bell", Mode::None);
  EXPECT_EQ(Played().back(), "damage_bell");
  EXPECT_EQ(announcer_->QueuedIds().size(), 2u);
  EXPECT_THROW(announcer_->Announce("", queued), AudioAnnouncerException);
}

TEST_F(AudioAnnouncerTest, AnIdWithoutSoundsMovesTheQueueOnAndARepeatedIdIsRefused) {
  Start(1, 1);
  announcer_->sounds.push_back({"silent", {}});
  Announce();
  announcer_->Announce("unknown", Mode::UseQueue);
  announcer_->Announce("silent", Mode::UseQueue);
  announcer_->Announce("hit", Mode::UseQueue);
  EXPECT_EQ(Played(), (std::vector<std::string>{"hit"}));
  EXPECT_EQ(announcer_->QueuedIds(), (std::vector<std::string>{"hit"}));

  announcer_->Deinitialize();
  announcer_->sounds.push_back({"hit", {"announcer_hit"}});
  EXPECT_THROW(Announce(), AudioAnnouncerException);
}

TEST_F(AudioAnnouncerTest, TheBellRingsOnEveryHitAndAMissFollowsOnlyTheAnnouncingActorsEmptyTurns) {
  vehicles::VehiclePresentationSettings quiet;
  quiet.IsAudioAnnouncersEnabled = false;
  SetPresentation({}, quiet);
  Start(2, 2);
  Announce();

  // The player's turn: hitting only a teammate still counts as damage to another vehicle.
  BeginTurn();
  PlainHit(Tank(TeamType::Left, 0), 5);
  flow_.CompleteShot();
  EXPECT_EQ(Played(), (std::vector<std::string>{"damage_bell"}));

  // A shot that hits nobody: "miss".
  BeginTurn();
  flow_.CompleteShot();
  EXPECT_EQ(Played().back(), "miss");
  // Hitting the acting vehicle itself is no damage to another.
  sounds_.FinishOldest();
  BeginTurn();
  PlainHit(*manager_.ActingVehicleEntity()->Controller(), 3);
  flow_.CompleteShot();
  EXPECT_EQ(Played(), (std::vector<std::string>{"damage_bell", "miss", "damage_bell", "miss"}));

  // The computer's turn: bells on its hits, no miss and no ratings for an actor without announcers.
  sounds_.played.clear();
  manager_.SwitchActingTeam();
  BeginTurn();
  PlainHit(Tank(TeamType::Left, 1), 5);
  perfect_events_.CreatePerfect("perfect_shot");
  feedback_.RequestAudioAnnounce("tough_nut");
  flow_.CompleteShot();
  BeginTurn();
  flow_.CompleteShot();
  EXPECT_EQ(Played(), (std::vector<std::string>{"damage_bell"}));

  // Back on the player's turn the ratings and the weapons' requests are queued.
  manager_.SwitchActingTeam();
  BeginTurn();
  perfect_events_.CreatePerfect("perfect_shot");
  feedback_.RequestAudioAnnounce("no_fuel");
  EXPECT_EQ(announcer_->QueuedIds(), (std::vector<std::string>{"miss", "perfect_shot", "no_fuel"}));

  // Teardown clears the queue and every subscription; a late finish changes nothing.
  announcer_->Deinitialize();
  EXPECT_TRUE(announcer_->QueuedIds().empty());
  sounds_.played.clear();
  PlainHit(Tank(TeamType::Right, 0), 5);
  flow_.CompleteShot();
  while (!sounds_.pending.empty()) sounds_.FinishOldest();
  EXPECT_TRUE(sounds_.played.empty());
  EXPECT_EQ(feedback_.OnAudioAnnounceRequestedCount(), 0u);
  EXPECT_EQ(perfect_events_.OnPerfectCreatedCount(), 0u);
}

}  // namespace
}  // namespace quillmoor::level::testing
