#pragma once
// Whether and when a loader shows during a screen fade: the optional request of every
// cross-fade call, with its three ready-made presets. Immutable.

namespace quillmoor::flow {

class LoaderSettings {
 public:
  constexpr LoaderSettings(bool isLoaderNeeded, float appearLoaderDelay, float appearLoaderDuration) noexcept
      : is_loader_needed_(isLoaderNeeded),
        appear_loader_delay_(appearLoaderDelay),
        appear_loader_duration_(appearLoaderDuration) {}

  constexpr bool IsLoaderNeeded() const noexcept { return is_loader_needed_; }
  constexpr float AppearLoaderDelay() const noexcept { return appear_loader_delay_; }
  constexpr float AppearLoaderDuration() const noexcept { return appear_loader_duration_; }

  static constexpr LoaderSettings Default() noexcept { return {false, 0.0f, 0.0f}; }
  static constexpr LoaderSettings Active() noexcept { return {true, 0.0f, 0.0f}; }
  static constexpr LoaderSettings Fade() noexcept { return {true, 0.1f, 0.1f}; }

 private:
  bool is_loader_needed_;
  float appear_loader_delay_;
  float appear_loader_duration_;
};

}  // namespace quillmoor::flow
