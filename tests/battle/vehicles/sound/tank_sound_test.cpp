// The duel's tanks as the game plays them: their drive, hits, death and aim are heard in a sound
// manager and felt through the haptics service, all through the controller and the tank flow, on
// the silent back end that still times the clips.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/vehicles/sound/vehicle_sound.h"
#include "battle/vehicles/sound/vehicle_taptic.h"
#include "device/sound/sound_manager.h"
#include "engine/audio/audio_device.h"
#include "engine/platform/haptics.h"
#include "support/duel_scene.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;

class TankSoundTest : public ::testing::Test {
 protected:
  // Loads the duel with this test's sound manager and the content's haptics, recorded without the
  // service's own spacing so that what is recorded is what the vehicle lets through; `change` may
  // set the duel's fields first.
  TankDuel& LoadDuel(void (*change)(TankDuel&) = nullptr) {
    ::quillmoor::testing::DuelSceneOptions options;
    options.change = [change](TankDuel& duel) {
      duel.fuel = 100.0f;
      if (change) change(duel);
    };
    options.soundManager = &manager_;
    options.recordHaptics = true;
    scene_.emplace(options);
    return scene_->Duel();
  }

  static VehicleSoundPlayer& SoundOf(const TankController& tank) {
    auto* player = dynamic_cast<VehicleSoundPlayer*>(tank.soundPlayer.get());
    if (!player) throw std::runtime_error("the tank has no vehicle sound player");
    return *player;
  }
  static VehicleTapticPlayer& TapticOf(const TankController& tank) {
    auto* player = dynamic_cast<VehicleTapticPlayer*>(tank.tapticPlayer.get());
    if (!player) throw std::runtime_error("the tank has no vehicle haptics player");
    return *player;
  }

  // (clip, play id) of every sound the manager holds now.
  // The tanks' sounds playing (the map's permanent zones sound on their own as they are laid).
  std::set<std::pair<std::string, std::string>> Playing() const {
    std::set<std::pair<std::string, std::string>> playing;
    for (const auto& sound : manager_.GetActiveSounds())
      if (const std::string& clip = sound->GetConfig()->GetClipName(); clip.rfind("tank_", 0) == 0)
        playing.emplace(clip, sound->GetId());
    return playing;
  }
  bool IsPlaying(const std::string& clip) const {
    const auto playing = Playing();
    return std::any_of(playing.begin(), playing.end(), [&](const auto& entry) { return entry.first == clip; });
  }
  static std::vector<double> HapticTimes(const std::string& id) {
    std::vector<double> times;
    for (const auto& record : engine::Haptics::GetRecorded())
      if (record.id == id) times.push_back(record.time);
    return times;
  }
  static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }

  device::SoundManager manager_;
  // After the manager: the scene goes first.
  std::optional<DuelScene> scene_;
};

TEST_F(TankSoundTest, EachTankPlaysTheContentSoundsUnderItsOwnCallerId) {
  TankDuel& duel = LoadDuel();
  ASSERT_FALSE(engine::AudioDevice::IsOpen()) << "tests play on the silent back end";
  const VehicleSoundPlayer& left = SoundOf(*duel.Tank(0));
  const VehicleSoundPlayer& right = SoundOf(*duel.Tank(1));
  EXPECT_EQ(left.CallerId(), std::to_string(left.GetInstanceId()));
  EXPECT_NE(left.CallerId(), right.CallerId());
  for (const VehicleSoundPlayer* player : {&left, &right}) {
    const VehicleSoundData& data = player->SoundData();
    ASSERT_NE(data.Movement, nullptr);
    EXPECT_EQ(data.Movement->GetClipName(), "tank_move");
    ASSERT_NE(data.Explosion, nullptr);
    EXPECT_EQ(data.Explosion->GetClipName(), "tank_explosion");
    EXPECT_EQ(data.Damage.size(), 2u);
  }
  EXPECT_TRUE(Playing().empty()) << "nothing sounds before anyone acts";
}

TEST_F(TankSoundTest, ADriveLoopsTheEngineSoundAndRepeatsItsHapticUntilTheBrake) {
  TankDuel& duel = LoadDuel();
  TankController& tank = *duel.Tank(0);
  VehicleSoundPlayer& sound = SoundOf(tank);
  ASSERT_TRUE(tank.TryToStartMove(1.0f));
  ASSERT_NE(sound.MoveSound(), nullptr);
  const auto drive = sound.MoveSound();
  EXPECT_TRUE(drive->GetLoop());
  EXPECT_TRUE(EndsWith(drive->GetId(), sound.CallerId()));
  EXPECT_TRUE(TapticOf(tank).IsAutoplaying("tank_move"));

  // Two seconds of driving: longer than the clip, which loops on the same play.
  engine::FrameLoop::StepFrames(120);
  ASSERT_EQ(tank.TypedFlow()->CurrentStateAlias(), "move_state") << "the drive went on";
  EXPECT_EQ(sound.MoveSound(), drive);
  EXPECT_TRUE(drive->IsValid());
  EXPECT_GT(drive->GetNormalizedTime(), 0.0f) << "the silent back end times the clip";
  // "tank_move" repeats at its entry's 0.3 s, never sooner.
  const auto times = HapticTimes("tank_move");
  ASSERT_GE(times.size(), 4u);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.3 - 1e-6) << i;

  tank.FinishMove();
  EXPECT_EQ(sound.MoveSound(), nullptr);
  EXPECT_FALSE(TapticOf(tank).IsAutoplaying("tank_move"));
  engine::FrameLoop::StepFrames(1);
  EXPECT_FALSE(IsPlaying("tank_move"));
  EXPECT_FALSE(drive->IsValid());
  const std::size_t felt = HapticTimes("tank_move").size();
  engine::FrameLoop::StepFrames(60);
  EXPECT_EQ(HapticTimes("tank_move").size(), felt);
}

TEST_F(TankSoundTest, AimingIsFeltAtMostOncePerItsMinimumInterval) {
  LoadDuel();
  engine::Haptics::ClearRecorded();
  // The acting tank follows the mouse every frame; the entry spaces "tank_aim" by 0.1 s, and the
  // next play comes in the frame after the interval ran out at the latest.
  engine::FrameLoop::StepFrames(90);
  const auto times = HapticTimes("tank_aim");
  ASSERT_GE(times.size(), 5u);
  const double frame = 1.0 / engine::Time::GetTargetFrameRate();
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 0.1 - 1e-6) << i;
    EXPECT_LE(times[i] - times[i - 1], 0.1 + 2.0 * frame) << i;
  }
}

TEST_F(TankSoundTest, ATankThatIsHitAndKilledSoundsItsDamageThenItsExplosion) {
  TankDuel& duel = LoadDuel([](TankDuel& d) { d.health = 5; });
  TankController& target = *duel.Tank(1);
  const std::string caller = SoundOf(target).CallerId();
  const engine::Vector3 seat = target.GetTransform().GetPosition();
  ASSERT_TRUE(duel.FireAt({seat.x, seat.y}));

  std::set<std::pair<std::string, std::string>> heard;
  for (int i = 0; i < 900 && !(target.IsDead() && IsPlaying("tank_explosion")); ++i) {
    engine::FrameLoop::StepFrames(1);
    const auto now = Playing();
    heard.insert(now.begin(), now.end());
  }
  ASSERT_TRUE(target.IsDead());
  const auto damage = std::find_if(heard.begin(), heard.end(), [&](const auto& entry) {
    return (entry.first == "tank_damage_1" || entry.first == "tank_damage_2") && EndsWith(entry.second, caller);
  });
  EXPECT_NE(damage, heard.end()) << "the hit tank's damage sound";
  EXPECT_TRUE(IsPlaying("tank_explosion"));
  EXPECT_EQ(HapticTimes("tank_explosion").size(), 1u);
  // The explosion belongs to no caller: it plays out after the tank is gone.
  for (const auto& [clip, id] : Playing()) {
    if (clip == "tank_explosion") {
      EXPECT_FALSE(EndsWith(id, caller));
    }
  }
}

TEST_F(TankSoundTest, TeardownStopsDrivingAndDamageSoundsAndTheHaptics) {
  TankDuel& duel = LoadDuel();
  TankController& tank = *duel.Tank(0);
  VehicleSoundPlayer& sound = SoundOf(tank);
  ASSERT_TRUE(tank.TryToStartMove(1.0f));
  tank.ApplyDamage(std::make_shared<weapons::DamageData>("test", nullptr, 1, 1));
  ASSERT_NE(sound.MoveSound(), nullptr);
  ASSERT_NE(sound.DamageSound(), nullptr);
  // Quick hits add no second damage sound.
  tank.ApplyDamage(std::make_shared<weapons::DamageData>("test", nullptr, 1, 1));
  engine::FrameLoop::StepFrames(1);
  const auto playing = Playing();
  EXPECT_EQ(std::count_if(playing.begin(), playing.end(),
                          [](const auto& entry) { return entry.first.rfind("tank_damage_", 0) == 0; }),
            1);

  tank.Deinitialize();
  EXPECT_EQ(sound.MoveSound(), nullptr);
  EXPECT_EQ(sound.DamageSound(), nullptr);
  EXPECT_FALSE(TapticOf(tank).IsAutoplaying("tank_move"));
  engine::FrameLoop::StepFrames(1);
  EXPECT_TRUE(Playing().empty());
  const std::size_t felt = engine::Haptics::GetRecorded().size();
  engine::FrameLoop::StepFrames(60);
  EXPECT_EQ(engine::Haptics::GetRecorded().size(), felt) << "the right tank does not act, the left is gone";
}

}  // namespace
}  // namespace quillmoor::vehicles
