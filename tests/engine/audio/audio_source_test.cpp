#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/async/main_thread_dispatcher.h"
#include "engine/audio/audio_device.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {
namespace {

// Frames of a quarter second keep the clock's sums exact.
constexpr double kFrame = 0.25;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    FrameLoop::ResetAccumulator();
    SetContentRoot(QM_CONTENT_DIR);
    AudioClip::ClearCache();
    source_ = AudioSource::Create();
    source_->AddOnFinished([this](AudioSource&) { ++finished_; });
  }
  void TearDown() override {
    source_.reset();
    AudioDevice::Close();
    Time::SetTimeScale(1.0);
    AudioClip::ClearCache();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) FrameLoop::Step(kFrame);
  }

  std::shared_ptr<AudioSource> source_;
  int finished_ = 0;
};

TEST_F(AudioSourceTest, ClipsComeFromContentWithTheirLength) {
  auto move = AudioClip::Load("tank_move");
  EXPECT_NEAR(move->GetLength(), 1.0, 1e-3);
  EXPECT_NEAR(AudioClip::Load("tank_damage_1")->GetLength(), 0.3, 1e-3);
  EXPECT_EQ(AudioClip::Load("tank_move"), move);
  EXPECT_THROW(AudioClip::Load("no_such_sound"), AudioError);
  EXPECT_THROW(AudioClip::Load("../skeletons/commander"), AudioError);
  EXPECT_THROW(AudioClip::FromFile(std::filesystem::path(QM_CONTENT_DIR) / "skeletons" / "commander.json", "bad"),
               AudioError);
}

TEST_F(AudioSourceTest, SinglePlayFinishesOnceWhenTheClockReachesItsLength) {
  source_->SetClip(AudioClip::CreateSilent("shot", 0.75));
  Step();
  source_->Play();  // between frames: the next frame counts
  EXPECT_TRUE(source_->IsPlaying());
  Step(2);
  EXPECT_EQ(finished_, 0);
  EXPECT_DOUBLE_EQ(source_->GetTime(), 0.5);
  EXPECT_NEAR(source_->GetNormalizedTime(), 2.0 / 3.0, 1e-9);
  Step();
  EXPECT_EQ(finished_, 1);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_DOUBLE_EQ(source_->GetTime(), 0.0);
  Step(8);
  EXPECT_EQ(finished_, 1);
}

TEST_F(AudioSourceTest, PlayStartedInsideAFrameCountsFromTheNextFrame) {
  source_->SetClip(AudioClip::CreateSilent("shot", 0.5));
  const int hook = FrameLoop::AddHook(FramePhase::LateUpdate, 0, [this] {
    if (Time::GetFrameCount() == 1) source_->Play();
  });
  Step(2);
  EXPECT_DOUBLE_EQ(source_->GetTime(), 0.25);
  Step();
  EXPECT_EQ(finished_, 1);
  FrameLoop::RemoveHook(hook);
}

// A pass holds every source it steps: one let go by another's finish is still stepped in that pass
// and freed after it. A pass run from inside a step steps them all again, and the next frame's pass
// runs as usual.
TEST_F(AudioSourceTest, APassHoldsItsSourcesAndMayRunInsideItself) {
  auto other = AudioSource::Create();
  const std::weak_ptr<AudioSource> watch = other;
  int faded = 0, inner = 0;
  other->FadeVolume(0.0f, 0.5, [&] { ++faded; });
  source_->SetClip(AudioClip::CreateSilent("shot", 0.25));
  source_->AddOnFinished([&](AudioSource&) {
    if (inner++ > 0) return;
    other.reset();
    EXPECT_FALSE(watch.expired());
    AudioSource::StepAll(0.25);  // the fade's first half
    EXPECT_FALSE(watch.expired());  // the outer pass holds it still
  });
  source_->Play();
  Step();
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(faded, 1);  // its second half in the outer pass
  EXPECT_TRUE(watch.expired());
  source_->Play();
  Step();
  EXPECT_EQ(finished_, 2);
  EXPECT_EQ(inner, 2);
}

TEST_F(AudioSourceTest, LoopsWrapStopsAndPausesRaiseNoFinish) {
  source_->SetClip(AudioClip::CreateSilent("engine", 1.0));
  source_->SetLoop(true);
  source_->Play();
  Step(7);  // 1.75 s into a 1 s loop
  EXPECT_EQ(finished_, 0);
  EXPECT_DOUBLE_EQ(source_->GetTime(), 0.75);
  source_->Pause();
  Step(4);
  EXPECT_DOUBLE_EQ(source_->GetTime(), 0.75);
  EXPECT_TRUE(source_->IsPlaying());
  source_->UnPause();
  Step();
  EXPECT_DOUBLE_EQ(source_->GetTime(), 0.0);
  source_->Stop();
  Step(8);
  EXPECT_EQ(finished_, 0);
  EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, EdgeClips) {
  // No clip: nothing plays.
  source_->Play();
  EXPECT_FALSE(source_->IsPlaying());
  // A clip of no length still ends, at the first step.
  source_->SetClip(AudioClip::CreateSilent("blip", 0.0));
  source_->Play();
  Step(2);
  EXPECT_EQ(finished_, 1);
  // A new clip stops the play without a finish.
  source_->SetClip(AudioClip::CreateSilent("long", 5.0));
  source_->Play();
  Step();
  source_->SetClip(AudioClip::CreateSilent("other", 5.0));
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(finished_, 1);
}

TEST_F(AudioSourceTest, PausedGameStillTimesSoundsAndFades) {
  Time::SetTimeScale(0.0);
  source_->SetClip(AudioClip::CreateSilent("shot", 0.5));
  source_->Play();
  int faded = 0;
  source_->FadeVolume(0.0f, 1.0, [&] { ++faded; });
  Step();
  EXPECT_FLOAT_EQ(source_->GetVolume(), 0.75f);
  Step(2);
  EXPECT_EQ(finished_, 1);
  EXPECT_FLOAT_EQ(source_->GetVolume(), 0.25f);
  EXPECT_EQ(faded, 0);
  Step();
  EXPECT_FLOAT_EQ(source_->GetVolume(), 0.0f);
  EXPECT_EQ(faded, 1);
  EXPECT_FALSE(source_->IsFading());
}

TEST_F(AudioSourceTest, NewFadeReplacesTheOldOneWithoutItsCallback) {
  int first = 0;
  int second = 0;
  source_->FadeVolume(0.0f, 1.0, [&] { ++first; });
  Step();
  source_->FadeVolume(1.0f, 0.5, [&] { ++second; });
  Step(4);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(source_->GetVolume(), 1.0f);
}

TEST_F(AudioSourceTest, DeviceChannelEndIsQueuedToTheMainThread) {
  if (!AudioDevice::Open()) GTEST_SKIP() << "no sound device here";
  source_->SetClip(AudioClip::Load("tank_explosion"));
  source_->Play();
  const int channel = source_->GetDeviceChannel();
  ASSERT_GE(channel, 0);
  std::thread mixer([channel] { AudioDevice::ChannelFinished(channel); });
  mixer.join();
  EXPECT_EQ(finished_, 0);  // nothing runs on the reporting thread
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(source_->GetDeviceChannel(), -1);

  // A stopped channel's report (the halt raises one) is dropped.
  source_->Play();
  const int again = source_->GetDeviceChannel();
  ASSERT_GE(again, 0);
  source_->Stop();
  AudioDevice::ChannelFinished(again);
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(finished_, 1);

  // Closing the device lets a play go on silently on the clock.
  source_->SetClip(AudioClip::CreateSilent("tail", 0.5));
  source_->Play();
  AudioDevice::Close();
  Step(3);
  EXPECT_EQ(finished_, 2);
}

}  // namespace
}  // namespace quillmoor::engine
