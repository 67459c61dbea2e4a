#pragma once
// The battle's commentary and look components, by their scene file type names: "PerfectObserver",
// "ExperienceObserver", "GameplayRewardsManager", "AudioAnnouncer", "BackgroundController",
// "RewardAnnouncersManager" and "ParallaxManager". Safe to call more than once.

namespace quillmoor::level {

void RegisterFeedbackComponents();

}  // namespace quillmoor::level
