#pragma once
// Events that travel between modules on the global bus (EventDispatcher) without either side
// depending on the other.

#include <string>

#include "framework/events/event_aggregator.h"

namespace quillmoor::framework {

// Raised by the advertising manager (reason "AdvertisingManager"): IsMuted true asks every
// sound and music player to mute while a full-screen advertisement shows, false to resume.
class ChangeSoundStateEvent : public IEvent {
 public:
  ChangeSoundStateEvent(bool isMuted, std::string reason) : IsMuted(isMuted), Reason(std::move(reason)) {}

  const bool IsMuted;
  const std::string Reason;
};

// The privacy manager: the first consent popup can now be shown.
class PrivacyFirstGdprPopupReadyToShow : public IEvent {};

// The privacy manager: the player's personal data was deleted on the privacy server.
class PrivacyPersonalDataDeletingDetected : public IEvent {};

}  // namespace quillmoor::framework
