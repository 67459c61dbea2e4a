/*
 * Tests a vehicle's sound player and haptics player on bare game objects, without the controller
 * and flow around them. The sound tests turn silent clips into VehicleSoundData, then compare what
 * the player still holds with what the sound manager still has active. The haptics tests hand the
 * player a recording service and, where timing matters, step frames of 0.125 s, so the recorded
 * ids show when an interval let a play through. Two tests with mixed calls run a twin player
 * beside the first and compare both records after each step.
 */
#include "battle/vehicles/sound/vehicle_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/vehicles/sound/vehicle_taptic.h"
#include "device/sound/sound_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::vehicles {
namespace {

// The clip is silent but has a length, so a play ends by itself once that many seconds have been
// stepped. The tests here leave `loop` off, which is what lets them wait for a sound to end.
std::shared_ptr<const device::SoundConfig> MakeConfig(const char* clip, double length, bool loop = false) {
  auto config = std::make_shared<device::SoundConfig>();
  config->SetClip(engine::AudioClip::CreateSilent(clip, length));
  config->loop = loop;
  return config;
}

// Holds one tank object whose player is not yet initialized: each test calls Initialize itself, so
// it can first change config_ or seed the random draw that FromConfig makes.
class VehicleSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    object_ = engine::GameObject::Create("Tank");
    player_ = object_->AddComponent<VehicleSoundPlayer>();
    config_.explosion = MakeConfig("boom", 1.0);
    // Three differently named clips per list, so a clip drawn anew where it should be kept, or
    // kept where it should be drawn anew, shows in the names.
    config_.damage = {MakeConfig("hit_a", 0.5), MakeConfig("hit_b", 0.5), MakeConfig("hit_c", 0.5)};
    config_.movement = {MakeConfig("engine_a", 1.0), MakeConfig("engine_b", 1.0), MakeConfig("engine_c", 1.0)};
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    // Load hands out a cached config, so clearing the cache keeps one test's loaded config out of
    // the next.
    VehicleSoundConfig::ClearCache();
  }

  // A list and not a set, so that a second play of the same clip shows as a second entry.
  std::vector<std::string> Playing() const {
    std::vector<std::string> clips;
    for (const auto& sound : manager_.GetActiveSounds()) clips.push_back(sound->GetConfig()->GetClipName());
    return clips;
  }

  // Declared first and so destroyed last: Initialize is given this manager's address.
  device::SoundManager manager_;
  VehicleSoundConfig config_;
  std::shared_ptr<engine::GameObject> object_;
  std::shared_ptr<VehicleSoundPlayer> player_;
};

TEST_F(VehicleSoundTest, MovementSoundStartsOnceStopsAndKeepsItsClipForTheBattle) {
  engine::Random::Seed(3);
  // FromConfig reduces the three movement clips to one, which stays in the player's data. The test
  // reads the name from there, so it does not depend on which clip the seed picks.
  player_->Initialize(&manager_, VehicleSoundData::FromConfig(config_));
  EXPECT_EQ(player_->CallerId(), std::to_string(player_->GetInstanceId()));
  const std::string clip = player_->SoundData().Movement->GetClipName();

  player_->StartMoveSound();
  // The second start comes while the first sound still plays and must leave it alone: the list
  // below has one entry, not two.
  player_->StartMoveSound();
  EXPECT_EQ(Playing(), std::vector<std::string>{clip});
  EXPECT_EQ(player_->MoveSound()->GetId().find(player_->CallerId()) != std::string::npos, true);

  // The player lets go of the sound at once, while the manager's list is checked only after a
  // frame has been stepped.
  player_->StopMoveSound();
  EXPECT_EQ(player_->MoveSound(), nullptr);
  engine::FrameLoop::StepFrames(1);
  EXPECT_TRUE(Playing().empty());

  // Every later drive of the same vehicle plays the same clip.
  for (int drive = 0; drive < 5; ++drive) {
    player_->StartMoveSound();
    EXPECT_EQ(Playing(), std::vector<std::string>{clip});
    player_->StopMoveSound();
    engine::FrameLoop::StepFrames(1);
  }
}

TEST_F(VehicleSoundTest, MovementSoundThatEndsByItselfIsForgottenAndCanStartAgain) {
  config_.movement = {MakeConfig("engine", 0.5)};
  player_->Initialize(&manager_, VehicleSoundData::FromConfig(config_));
  player_->StartMoveSound();
  auto first = player_->MoveSound();
  // The 0.5 s clip ends after about ten steps of 0.05 s. The cap of 40 steps, 2 s in all, makes a
  // sound that does not end fail the next check instead of looping forever.
  for (int i = 0; i < 40 && player_->MoveSound(); ++i) engine::FrameLoop::Step(0.05);
  EXPECT_EQ(player_->MoveSound(), nullptr);
  player_->StartMoveSound();
  ASSERT_NE(player_->MoveSound(), nullptr);
  EXPECT_NE(player_->MoveSound(), first);
  // The old play's late end must not clear the new one.
  engine::FrameLoop::StepFrames(1);
  EXPECT_NE(player_->MoveSound(), nullptr);
}

TEST_F(VehicleSoundTest, QuickHitsMakeOneDamageSoundAndLaterHitsDrawAgain) {
  engine::Random::Seed(11);
  player_->Initialize(&manager_, VehicleSoundData::FromConfig(config_));
  player_->StartDamageSound();
  // No time has been stepped since the first hit, so its sound is still held and this hit adds
  // none.
  player_->StartDamageSound();
  ASSERT_EQ(Playing().size(), 1u);

  std::set<std::string> drawn;
  // Unlike the movement clip, the damage clip is drawn at each start. A round waits for the held
  // 0.5 s sound to end, since a start before that would draw nothing, and then starts the next.
  // With even odds, 40 draws miss one of the three clips with a chance of about 3 * (2/3)^40, less
  // than one in a million, and the seed makes the outcome repeatable.
  for (int hit = 0; hit < 40; ++hit) {
    for (int i = 0; i < 40 && player_->DamageSound(); ++i) engine::FrameLoop::Step(0.05);
    ASSERT_EQ(player_->DamageSound(), nullptr);
    player_->StartDamageSound();
    ASSERT_NE(player_->DamageSound(), nullptr);
    drawn.insert(player_->DamageSound()->GetConfig()->GetClipName());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"hit_a", "hit_b", "hit_c"}));
}

TEST_F(VehicleSoundTest, ExplosionKeepsNothingAndTeardownStopsDrivingAndDamage) {
  player_->Initialize(&manager_, VehicleSoundData::FromConfig(config_));
  player_->StartMoveSound();
  player_->StartDamageSound();
  player_->PlayExplosionSound();
  EXPECT_EQ(Playing().size(), 3u);
  // Teardown ends the movement and damage sounds but leaves the explosion, whose 1.0 s clip far
  // outlasts the one frame stepped below. That way an explosion can be heard to its end after its
  // vehicle is torn down.
  player_->Deinitialize();
  EXPECT_EQ(player_->MoveSound(), nullptr);
  EXPECT_EQ(player_->DamageSound(), nullptr);
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(Playing(), std::vector<std::string>{"boom"});
}

TEST_F(VehicleSoundTest, MissingSoundsPlayNothing) {
  // An empty config has no explosion and two empty lists, so FromConfig has nothing to draw from
  // and the three calls below must quietly do nothing.
  player_->Initialize(&manager_, VehicleSoundData::FromConfig(VehicleSoundConfig{}));
  player_->StartMoveSound();
  player_->StartDamageSound();
  player_->PlayExplosionSound();
  EXPECT_TRUE(Playing().empty());
}

TEST_F(VehicleSoundTest, ConfigComesFromContentAndMalformedOnesFail) {
  auto config = VehicleSoundConfig::Load(VehicleSoundConfig::DefaultFileName);
  // Compares the two pointers, not the contents: a second Load of the same name must return the
  // very same object.
  EXPECT_EQ(config, VehicleSoundConfig::Load(VehicleSoundConfig::DefaultFileName));
  ASSERT_NE(config->explosion, nullptr);
  EXPECT_EQ(config->damage.size(), 2u);
  ASSERT_EQ(config->movement.size(), 1u);
  EXPECT_EQ(config->movement[0]->GetClipName(), "tank_move");

  EXPECT_THROW(VehicleSoundConfig::Load("Missing_Config"), device::SoundException);
  // A name with a path in it must fail with the same exception as a name that has no config.
  EXPECT_THROW(VehicleSoundConfig::Load("../configs/tank_move"), device::SoundException);
  // In turn: a list where an object is expected, a plain string where "damage" needs a list, and a
  // movement entry that names no clip.
  for (const char* text : {R"([])", R"({"damage": "tank_damage_1"})", R"({"movement": [{"volume": 1}]})"})
    EXPECT_THROW(VehicleSoundConfig::FromJson("bad", nlohmann::json::parse(text)), device::SoundException) << text;
}

// Records what the vehicle asks of the haptics service.
class RecordingTapticService final : public device::ITapticService {
 public:
  // Says "on" in all tests, even in those that initialize the player with haptics off, so there
  // the silence comes from the player's own flag.
  bool IsTapticEnabled() const override { return true; }
  void SetTapticEnabled(bool) override {}
  // Stores a copy of the characters, as the view need not stay valid after the call.
  void Play(std::string_view tapticId) override { played.emplace_back(tapticId); }
  void Play(device::HapticKind) override {}
  void SetBlocked(bool) override {}
  std::vector<std::string> played;
};

class VehicleTapticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    object_ = engine::GameObject::Create("Tank");
    player_ = object_->AddComponent<VehicleTapticPlayer>();
    // An entry is an id, whether it has a minimum interval, and that interval in seconds.
    // "tank_explosion" has none.
    player_->taptics = {{"tank_aim", true, 0.3f}, {"tank_move", true, 0.3f}, {"tank_explosion", false, 0.0f}};
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  // The step moves engine time forward, then the update lets the player repeat its started ids and
  // clear the intervals that have run out. The updater is the fixture's own, so the test has to
  // run it by hand, with the same frame length.
  void Frame(double seconds) {
    engine::FrameLoop::Step(seconds);
    updater_->CustomUpdate(static_cast<float>(seconds));
  }
  int Count(const std::string& id) const {
    return static_cast<int>(std::count(service_.played.begin(), service_.played.end(), id));
  }

  RecordingTapticService service_;
  std::shared_ptr<foundation::UpdaterService> updater_ = std::make_shared<foundation::UpdaterService>();
  std::shared_ptr<engine::GameObject> object_;
  std::shared_ptr<VehicleTapticPlayer> player_;
};

TEST_F(VehicleTapticTest, MinimumIntervalLetsTheNextPlayOnlyInTheFrameAfterItRanOut) {
  player_->Initialize(true, &service_, updater_);
  // Frames of 0.125 s, a request in each: 0.3 s after a play have passed at the frame ending at
  // 0.375 s, which clears the interval, so the next play is in the frame after.
  std::vector<int> playedAt;
  for (int frame = 0; frame <= 9; ++frame) {
    const std::size_t before = service_.played.size();
    player_->PlayTaptic("tank_aim");
    if (service_.played.size() > before) playedAt.push_back(frame);
    // Right after a request the interval runs in either case: the request was played and started
    // it, or was held back by it.
    EXPECT_EQ(player_->IsIntervalRunning("tank_aim"), true) << frame;
    Frame(0.125);
  }
  EXPECT_EQ(playedAt, (std::vector<int>{0, 3, 6, 9}));

  // Without an interval every request plays.
  for (int i = 0; i < 3; ++i) player_->PlayTaptic("tank_explosion");
  EXPECT_EQ(Count("tank_explosion"), 3);
}

TEST_F(VehicleTapticTest, EachIntervalRunsOutAfterItsOwnEntrysLength) {
  player_->taptics = {{"tank_aim", true, 0.3f}, {"tank_move", true, 0.6f}, {"tank_explosion", false, 0.0f}};
  player_->Initialize(true, &service_, updater_);
  player_->PlayTaptic("tank_aim");
  player_->PlayTaptic("tank_move");
  player_->PlayTaptic("tank_explosion");
  EXPECT_FALSE(player_->IsIntervalRunning("tank_explosion"));
  // Frames of 0.125 s: 0.3 s have passed at the frame ending at 0.375 s, 0.6 s at 0.625 s.
  std::vector<std::pair<bool, bool>> running;
  for (int frame = 0; frame < 6; ++frame) {
    Frame(0.125);
    running.emplace_back(player_->IsIntervalRunning("tank_aim"), player_->IsIntervalRunning("tank_move"));
  }
  EXPECT_EQ(running, (std::vector<std::pair<bool, bool>>{
                         {true, true}, {true, true}, {false, true}, {false, true}, {false, false}, {false, false}}));
  // A new play starts the interval again, at its own length.
  player_->PlayTaptic("tank_move");
  EXPECT_EQ(Count("tank_move"), 2);
  EXPECT_TRUE(player_->IsIntervalRunning("tank_move"));
  // Four frames make 0.5 s, which is past the 0.3 s of "tank_aim" but short of the 0.6 s of
  // "tank_move". The fifth frame reaches 0.625 s and ends the interval.
  for (int frame = 0; frame < 4; ++frame) Frame(0.125);
  EXPECT_TRUE(player_->IsIntervalRunning("tank_move"));
  Frame(0.125);
  EXPECT_FALSE(player_->IsIntervalRunning("tank_move"));
}

TEST_F(VehicleTapticTest, AutoplayRepeatsAtTheIntervalUntilStopped) {
  player_->Initialize(true, &service_, updater_);
  // Starting plays nothing by itself; the first play comes in the next update, at 0.125 s. Its 0.3
  // s have passed at the frame ending at 0.5 s, and the repeat follows one frame later, at 0.625
  // s. Autoplay thus repeats every fourth frame, and ten frames hold three plays.
  player_->StartTaptic("tank_move");
  for (int frame = 0; frame < 10; ++frame) Frame(0.125);
  EXPECT_EQ(Count("tank_move"), 3);  // 0.125, 0.625, 1.125 s
  player_->StopTaptic("tank_move");
  for (int frame = 0; frame < 10; ++frame) Frame(0.125);
  EXPECT_EQ(Count("tank_move"), 3);

  // The last play is 1.375 s back, so no interval holds "tank_move" any more and one frame would
  // be enough to play it again. The unchanged count therefore shows that Deinitialize ended the
  // autoplay.
  player_->StartTaptic("tank_move");
  player_->Deinitialize();
  for (int frame = 0; frame < 5; ++frame) Frame(0.125);
  EXPECT_EQ(Count("tank_move"), 3);
  EXPECT_FALSE(player_->IsAutoplaying("tank_move"));
}

TEST_F(VehicleTapticTest, UnknownIdsFailExceptPlaysWhileHapticsAreOff) {
  // One call with an id that is not in the list, made with haptics on or off, and whether it must
  // throw. With haptics off a play is dropped without complaint, while a start or stop still
  // checks the id.
  struct Case {
    bool enabled;
    void (*call)(VehicleTapticPlayer&);
    bool fails;
  };
  const Case cases[] = {
      {true, [](VehicleTapticPlayer& p) { p.PlayTaptic("tank_selection"); }, true},
      {false, [](VehicleTapticPlayer& p) { p.PlayTaptic("tank_selection"); }, false},
      {false, [](VehicleTapticPlayer& p) { p.StartTaptic("tank_selection"); }, true},
      {false, [](VehicleTapticPlayer& p) { p.StopTaptic("tank_selection"); }, true},
  };
  for (const Case& c : cases) {
    player_->Initialize(c.enabled, &service_, updater_);
    if (c.fails) {
      // Caught by hand rather than with EXPECT_THROW so that the message, which must name the id,
      // can be checked too.
      try {
        c.call(*player_);
        ADD_FAILURE() << "no failure, haptics " << c.enabled;
      } catch (const TapticException& error) {
        EXPECT_STREQ(error.what(), "tank_selection was not set in tank taptics");
      }
    } else {
      EXPECT_NO_THROW(c.call(*player_));
    }
  }
  // A known id this time: with the flag off it neither throws nor reaches the service.
  player_->Initialize(false, &service_, updater_);
  player_->PlayTaptic("tank_aim");
  EXPECT_TRUE(service_.played.empty());
}

TEST_F(VehicleTapticTest, InitializingAgainTakesTheNewListAndStopsRunningIntervals) {
  player_->Initialize(true, &service_, updater_);
  player_->PlayTaptic("tank_aim");
  player_->PlayTaptic("tank_aim");
  EXPECT_EQ(Count("tank_aim"), 1);

  // The list read now lacks "tank_aim" and gives "tank_move" no interval: the type just played
  // must fail and the old interval's length must not come back.
  player_->taptics = {{"tank_move", false, 0.0f}};
  // Initialized again without Deinitialize in between, so Initialize itself must drop the old
  // entries, the running interval and whatever was kept from the last play.
  player_->Initialize(true, &service_, updater_);
  EXPECT_FALSE(player_->IsIntervalRunning("tank_aim"));
  EXPECT_THROW(player_->PlayTaptic("tank_aim"), TapticException);
  player_->PlayTaptic("tank_move");
  player_->PlayTaptic("tank_move");
  EXPECT_EQ(Count("tank_move"), 2);

  // Back to a list with "tank_aim": its interval starts anew rather than still running.
  player_->taptics = {{"tank_aim", true, 0.3f}};
  player_->Initialize(true, &service_, updater_);
  // No frame is stepped in this test, so the first play's 0.3 s have not passed. Had that interval
  // survived the two new lists, this play would be held back and the count would stay at 1.
  player_->PlayTaptic("tank_aim");
  EXPECT_EQ(Count("tank_aim"), 2);
  EXPECT_TRUE(player_->IsIntervalRunning("tank_aim"));
}

// The vehicle's plays keep their entry apart from the player's own look-ups: any mix of them with
// plays by name, starts, stops, frames and a new list plays, starts intervals and fails exactly as
// the same calls all made by name on a second player. The name is one string changed in place, as
// a caller may reuse its buffer.
TEST_F(VehicleTapticTest, VehiclePlaysMatchPlaysByNameInAnyMix) {
  RecordingTapticService byNameService;
  auto twinObject = engine::GameObject::Create("Twin");
  auto twin = twinObject->AddComponent<VehicleTapticPlayer>();
  twin->taptics = player_->taptics;
  player_->Initialize(true, &service_, updater_);
  // The twin has its own record but shares the updater, so one Frame call advances both players
  // alike.
  twin->Initialize(true, &byNameService, updater_);
  // Play is called through the interface, the way the vehicle does it; the twin gets PlayTaptic
  // for the same id.
  IVehicleTapticPlayer& vehicle = *player_;
  // Its characters change while the object stays the same, so an entry remembered by the string's
  // address alone would be used for the wrong id.
  std::string id;

  enum class Op { VehiclePlay, PlayByName, Start, Stop, Frame, NewList };
  struct Step {
    Op op;
    const char* name;
  };
  const Step steps[] = {
      {Op::VehiclePlay, "tank_aim"},
      {Op::Start, "tank_move"},
      {Op::Frame, ""},
      {Op::VehiclePlay, "tank_aim"},
      {Op::PlayByName, "tank_explosion"},
      {Op::VehiclePlay, "tank_aim"},
      {Op::Frame, ""},
      {Op::Frame, ""},
      {Op::VehiclePlay, "tank_aim"},
      {Op::VehiclePlay, "tank_move"},
      {Op::Frame, ""},
      {Op::VehiclePlay, "tank_explosion"},
      {Op::VehiclePlay, "tank_explosion"},
      {Op::Stop, "tank_move"},
      {Op::Frame, ""},
      {Op::VehiclePlay, "tank_aim"},
      {Op::VehiclePlay, "tank_selection"},
      {Op::Frame, ""},
      {Op::NewList, ""},
      {Op::VehiclePlay, "tank_aim"},
      {Op::VehiclePlay, "tank_move"},
      {Op::VehiclePlay, "tank_move"},
      {Op::Frame, ""},
      {Op::VehiclePlay, "tank_explosion"},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(::testing::Message() << "step " << i << " " << step.name);
    bool failed = false, twinFailed = false;
    // Notes a TapticException instead of letting it end the test, so that both players can be
    // required to fail at the same step. Other exceptions pass through.
    const auto run = [](bool& fails, auto&& call) {
      try {
        call();
      } catch (const TapticException&) {
        fails = true;
      }
    };
    switch (step.op) {
      case Op::VehiclePlay:
        id.assign(step.name);
        run(failed, [&] { vehicle.Play(id); });
        run(twinFailed, [&] { twin->PlayTaptic(step.name); });
        break;
      case Op::PlayByName:
        run(failed, [&] { player_->PlayTaptic(step.name); });
        run(twinFailed, [&] { twin->PlayTaptic(step.name); });
        break;
      // Start and Stop run without the guard because the steps use them only with ids that are in
      // the list at that point; a throw here ends the test.
      case Op::Start:
        player_->StartTaptic(step.name);
        twin->StartTaptic(step.name);
        break;
      case Op::Stop:
        player_->StopTaptic(step.name);
        twin->StopTaptic(step.name);
        break;
      case Op::Frame: Frame(0.125); break;
      case Op::NewList:
        // "tank_aim" goes and "tank_move" loses its interval.
        player_->taptics = twin->taptics = {{"tank_move", false, 0.0f}, {"tank_explosion", true, 0.5f}};
        player_->Initialize(true, &service_, updater_);
        twin->Initialize(true, &byNameService, updater_);
        break;
    }
    // Compared after every step, so the trace names the first step at which the two part.
    // IsIntervalRunning may also be asked about an id the new list has dropped; it then answers
    // false.
    EXPECT_EQ(failed, twinFailed);
    EXPECT_EQ(service_.played, byNameService.played);
    for (const char* name : {"tank_aim", "tank_move", "tank_explosion"})
      EXPECT_EQ(player_->IsIntervalRunning(name), twin->IsIntervalRunning(name)) << name;
  }
  // Makes sure the records compared were not empty. "tank_aim" plays at 0 s and at 0.375 s;
  // "tank_move" plays once by autoplay at 0.125 s and twice in a row after the new list has taken
  // its interval away.
  EXPECT_GE(Count("tank_aim"), 2);
  EXPECT_GE(Count("tank_move"), 3);
}

// Records plays like RecordingTapticService and runs `hook` at the first play of `trigger`.
class HookTapticService final : public device::ITapticService {
 public:
  bool IsTapticEnabled() const override { return true; }
  void SetTapticEnabled(bool) override {}
  void Play(std::string_view tapticId) override {
    played.emplace_back(tapticId);
    // The play is recorded first, so whatever the hook causes comes after it. The exchange empties
    // `hook` before the call: it runs once, even if it makes the trigger play again, and the
    // function being run is not the one a new assignment to `hook` would replace.
    if (hook && tapticId == trigger) std::exchange(hook, nullptr)();
  }
  void Play(device::HapticKind) override {}
  void SetBlocked(bool) override {}
  std::vector<std::string> played;
  std::string trigger;
  std::function<void()> hook;
};

// The frame's walk over the started ids keeps its copy while they stay as they were: through starts,
// stops, a new list and plays that stop, start or re-initialize from inside the walk, it plays and
// runs intervals exactly as a twin that starts nothing and instead gets a play by name of each
// started id at the start of each frame, from a copy of the ids made then.
TEST_F(VehicleTapticTest, StartedIdsPlayAsACopyMadeAfreshEachFrameWould) {
  enum class Op { Start, Stop, Frame, NewList, StopAimFromPlay, StartAimFromPlay, InitializeFromPlay };
  struct Step {
    Op op;
    const char* name;
  };
  const Step steps[] = {
      {Op::Start, "tank_move"}, {Op::Frame, ""},
      {Op::Frame, ""},          {Op::Start, "tank_aim"},
      {Op::Frame, ""},          {Op::Frame, ""},
      {Op::Frame, ""},          {Op::Stop, "tank_move"},
      {Op::Frame, ""},          {Op::Start, "tank_move"},
      // The same count of ids, another set.
      {Op::Frame, ""},          {Op::Stop, "tank_aim"},
      {Op::Start, "tank_explosion"},
      {Op::Frame, ""},          {Op::Frame, ""},
      {Op::Frame, ""},          {Op::Stop, "tank_explosion"},
      {Op::Start, "tank_aim"},  {Op::Frame, ""},
      {Op::Frame, ""},          {Op::Frame, ""},
      {Op::Frame, ""},          {Op::StopAimFromPlay, "tank_move"},
      {Op::Frame, ""},          {Op::Frame, ""},
      {Op::Frame, ""},          {Op::StartAimFromPlay, "tank_move"},
      {Op::Frame, ""},          {Op::Frame, ""},
      {Op::Frame, ""},          {Op::Frame, ""},
      {Op::Frame, ""},          {Op::Frame, ""},
      // Played first of the two, so the new list comes before "tank_move" is played.
      {Op::InitializeFromPlay, "tank_aim"},
      {Op::Frame, ""},          {Op::Frame, ""},
      {Op::Start, "tank_move"}, {Op::Start, "tank_aim"},
      {Op::Frame, ""},          {Op::Frame, ""},
      {Op::NewList, ""},        {Op::Start, "tank_move"},
      {Op::Start, "tank_explosion"},
      {Op::Frame, ""},          {Op::Frame, ""},
      {Op::Frame, ""},          {Op::Frame, ""},
      {Op::Frame, ""},          {Op::Frame, ""},
  };
  HookTapticService kept, fresh;
  auto twinObject = engine::GameObject::Create("Twin");
  auto twin = twinObject->AddComponent<VehicleTapticPlayer>();
  twin->taptics = player_->taptics;
  player_->Initialize(true, &kept, updater_);
  twin->Initialize(true, &fresh, updater_);
  std::set<std::string> started;  // what the player should have started, played by name on the twin
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(::testing::Message() << "step " << i << " " << step.name);
    // From inside a play of `step.name`: `change` on the player, `followed` for the twin.
    const auto fromPlay = [&](std::function<void()> change, std::function<void()> followed) {
      // This only arms the hooks; they run in a later Frame step, at the next play of the id. They
      // may therefore refer to what outlives this round of the loop, such as `started` and the
      // twin, but not to `step`.
      kept.trigger = fresh.trigger = step.name;
      kept.hook = std::move(change);
      fresh.hook = std::move(followed);
    };
    switch (step.op) {
      case Op::Start:
        player_->StartTaptic(step.name);
        started.insert(step.name);
        break;
      case Op::Stop:
        // Stopping an id leaves its interval running. "tank_move" plays in the fifth frame, is
        // stopped, and is started again after the sixth, yet it must wait until the ninth, because
        // the twin never hears of the stop.
        player_->StopTaptic(step.name);
        started.erase(step.name);
        break;
      case Op::Frame: {
        // Frame() is not used because the twin's plays must fall between the two calls. After the
        // update they would come in the same frame in which an interval ran out, one frame sooner
        // than the player's autoplay.
        engine::FrameLoop::Step(0.125);
        // The hooks change `started` in the middle of this loop, which could invalidate its
        // iterators. The copy also fixes who plays this frame: an id added by a hook joins in the
        // next one. The set's sorted order puts "tank_aim" before "tank_move", as the player's
        // walk must.
        const std::vector<std::string> copy(started.begin(), started.end());
        for (const std::string& id : copy) twin->PlayTaptic(id);
        updater_->CustomUpdate(0.125f);
        break;
      }
      case Op::NewList:
        // "tank_aim" goes, "tank_move" loses its interval and "tank_explosion" gets one.
        player_->taptics = twin->taptics = {{"tank_move", false, 0.0f}, {"tank_explosion", true, 0.5f}};
        player_->Initialize(true, &kept, updater_);
        twin->Initialize(true, &fresh, updater_);
        // Initialize also ends all autoplay, so the ids have to be started again; the
        // IsAutoplaying check below depends on this.
        started.clear();
        break;
      case Op::StopAimFromPlay:
        fromPlay([&] { player_->StopTaptic("tank_aim"); }, [&] { started.erase("tank_aim"); });
        break;
      case Op::StartAimFromPlay:
        fromPlay([&] { player_->StartTaptic("tank_aim"); }, [&] { started.insert("tank_aim"); });
        break;
      case Op::InitializeFromPlay:
        // A new list with the same ids in the middle of the walk: the rest plays from the new list.
        fromPlay([&] { player_->Initialize(true, &kept, updater_); },
                 [&] {
                   // Fires in the third frame after it is armed, when "tank_aim" is next due.
                   // "tank_move" is still in that frame's copy and played just one frame before,
                   // but the new list starts with no interval running, so it plays again at once.
                   // After that nothing is started.
                   twin->Initialize(true, &fresh, updater_);
                   started.clear();
                 });
        break;
    }
    EXPECT_EQ(kept.played, fresh.played);
    for (const char* name : {"tank_aim", "tank_move", "tank_explosion"}) {
      EXPECT_EQ(player_->IsIntervalRunning(name), twin->IsIntervalRunning(name)) << name;
      EXPECT_EQ(player_->IsAutoplaying(name), started.contains(name)) << name;
    }
  }
  // The fixture's Count() reads service_, which neither player is given here.
  const auto count = [&](const char* id) { return std::count(kept.played.begin(), kept.played.end(), id); };
  EXPECT_GE(count("tank_move"), 5);
  EXPECT_GE(count("tank_aim"), 3);
  EXPECT_GE(count("tank_explosion"), 2);
}

TEST_F(VehicleTapticTest, DuplicateEntriesFailInitialization) {
  // Repeats an id that SetUp has already listed. Different interval settings do not make it a
  // separate entry, so Initialize must refuse the list.
  player_->taptics.push_back({"tank_aim", false, 0.0f});
  EXPECT_THROW(player_->Initialize(true, &service_, updater_), TapticException);
}

TEST_F(VehicleTapticTest, FeedbackTemplateHoldsTheVehicleHapticIds) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  // Registered before the template is instantiated, as the template holds both the sound and the
  // haptics component.
  RegisterSoundComponents();
  auto feedback = engine::InstantiateTemplate("vehicles/vehicle_feedback");
  auto player = feedback->GetComponent<VehicleTapticPlayer>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(feedback->GetComponent<VehicleSoundPlayer>(), nullptr);
  player->Initialize(true, &service_, updater_);
  for (const char* id : {"tank_aim", "tank_player_start_turn", "tank_move", "tank_explosion"})
    EXPECT_NO_THROW(player->PlayTaptic(id)) << id;
  // Four different ids in a row without a frame between them all get through, since an interval
  // holds back only its own id.
  EXPECT_EQ(service_.played.size(), 4u);
}

}  // namespace
}  // namespace quillmoor::vehicles
